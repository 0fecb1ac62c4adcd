// Checking a record stream to its end and applying it to a target: the one walk that the window's
// two buttons, ipsapply and mkselfpatch's self-check all make.
#pragma once
#include <cstdint>

#include "patch/file_error.h"
#include "patch/ips.h"
#include "patch/record_reader.h"
#include "patch/target.h"

namespace patch {

// Told about each record as the stream is checked, in stream order; `number` counts from 1.
class RecordSink {
public:
    // False when the sink could not have the memory to keep the record: the walk stops there and
    // the step fails with notEnoughMemoryText, naming the patch file.
    virtual bool record(uint32_t number, const Record& record) = 0;

protected:
    ~RecordSink() = default;
};

// Reads every record to "EOF" without writing anything, telling `sink` (if any) about each. A
// stream that ends before "EOF" is a read error of the patch, and so is a sink without memory.
Status checkRecords(RecordReader& reader, RecordSink* sink);

// Checks the whole stream as checkRecords does, so that a damaged patch leaves the target as it
// was, then reads it again, writing every record into `target` in stream order, and flushes the
// target. A failure while writing leaves what was written before it.
Status applyRecords(RecordReader& reader, Target& target, RecordSink* sink);

// The second half of applyRecords: after checkRecords, back to the first record and every record
// written into `target`, `shift` bytes from where it says (which no record may write before), and
// the target is then flushed.
Status writeRecords(RecordReader& reader, Target& target, int64_t shift = 0);

}  // namespace patch
