// Writes records into the target with few system calls: records that land close together are
// gathered in one buffer holding a stretch of the target, and the stretch is written at once. The
// gaps between them are first read from the target (read as zero beyond its end, which is what a
// later write there leaves), so the result equals writing each record in turn, overlaps and
// growth included. Only bytes up to the last one a record wrote are written back, so the target
// never grows past what the records reach.
#pragma once
#include <cstdint>
#include <vector>

#include "patch/file_error.h"
#include "platform/file.h"

namespace patch {

class TargetWriter {
public:
    TargetWriter(platform::File& target, const std::string& path);

    // Space for the `length` bytes a record writes at `offset`, in *space; it stays valid until
    // the next call. May write earlier records first. False with `error` set on a file error.
    bool reserve(uint32_t offset, uint32_t length, uint8_t** space);
    // The first `length` bytes of the last reserved space now hold record bytes.
    void commit(uint32_t length);
    // Writes what is gathered. False with `error` set on a file error.
    bool flush();

    FileError error;

private:
    bool readAhead(int64_t until);

    platform::File& target_;
    const std::string& path_;
    std::vector<uint8_t> buffer_;
    bool active_ = false;
    int64_t start_ = 0;     // target position of buffer_[0]
    int64_t valid_ = 0;     // [start_, valid_) holds the target's bytes as they are to be
    int64_t written_ = 0;   // end of the last record byte placed; [start_, written_) is written
    int64_t reserved_ = 0;  // target position of the last reserved space
};

}  // namespace patch
