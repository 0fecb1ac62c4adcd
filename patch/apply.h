// Checks a record stream to its end and applies it to a target: the one walk that the window's
// two buttons, ipsapply and mkselfpatch's self-check all make.
#pragma once
#include <cstdint>
#include <string>

#include "patch/file_error.h"
#include "patch/ips.h"
#include "patch/record_reader.h"
#include "patch/target.h"

namespace patch {

// Learns about each record as the stream is checked, in stream order; `number` counts from 1.
class RecordSink {
public:
    // Takes the record. Returns false to stop the walk there: the step then fails as a read of
    // the patch file, with stopReason() as the reason.
    virtual bool record(uint32_t number, const Record& record) = 0;
    // Says why record() returned false ("There is not enough memory", say). A sink that takes
    // every record keeps this one, which is never asked.
    virtual std::string stopReason() const { return {}; }

protected:
    ~RecordSink() = default;
};

// Reads every record to "EOF" without writing anything, telling `sink` (if any) about each. A
// stream that ends before "EOF" is a read error of the patch, and so is a sink that stops.
Status checkRecords(RecordReader& reader, RecordSink* sink);

// Checks the whole stream as checkRecords does, so that a damaged patch leaves the target as it
// was, then reads it again, writing every record into `target` in stream order, and flushes the
// target. A failure while writing leaves what was written before it.
Status applyRecords(RecordReader& reader, Target& target, RecordSink* sink);

}  // namespace patch
