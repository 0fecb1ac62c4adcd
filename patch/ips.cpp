/*
 * Decodes the head of an IPS record from a byte source, which is either a file read through a 64
 * KB block or bytes in memory. readRecord takes the fields through readField, which turns a short
 * read into Truncated and a failed one into Failed. It stops before a data record's bytes, so the
 * caller has to read or skip record.size bytes before asking for the next record.
 */
#include "patch/ips.h"

#include <algorithm>
#include <cstring>

namespace patch {

namespace {

constexpr uint32_t blockSize = 1u << 16;

// Reads the n bytes of one field: Record when all arrived.
Next readField(ByteSource& source, uint8_t* field, uint32_t n) {
    int64_t got = source.read(field, n);
    if (got < 0) return Next::Failed;
    return got == n ? Next::Record : Next::Truncated;
}

}  // namespace

FileSource::FileSource(platform::File& file) : file_(file), block_(blockSize) {}

int64_t FileSource::read(void* destination, uint32_t n) {
    auto* out = static_cast<uint8_t*>(destination);
    if (n <= end_ - next_) {  // the usual case: a field or record within the block
        std::memcpy(out, block_.data() + next_, n);
        next_ += n;
        return n;
    }
    uint32_t done = 0;
    while (done < n) {
        if (next_ == end_) {
            // Large reads bypass the block; small ones refill it.
            if (n - done >= blockSize) {
                int64_t got = file_.read(out + done, n - done);
                if (got < 0) return -1;
                return done + got;
            }
            int64_t got = file_.read(block_.data(), blockSize);
            if (got < 0) return -1;
            next_ = 0;
            end_ = static_cast<uint32_t>(got);
            // End of the file: the bytes copied so far are returned, fewer than n.
            if (got == 0) break;
        }
        uint32_t take = std::min(n - done, end_ - next_);
        std::memcpy(out + done, block_.data() + next_, take);
        next_ += take;
        done += take;
    }
    return done;
}

bool FileSource::skip(uint32_t n) {
    uint32_t held = end_ - next_;
    if (n <= held) {
        next_ += n;
        return true;
    }
    next_ = end_ = 0;
    // The file's position is already past the whole block, so only the part beyond the held bytes
    // is skipped: with 10 held, skip(100) seeks 90 on.
    return file_.seek(n - held, platform::File::From::Current);
}

int64_t MemorySource::read(void* destination, uint32_t n) {
    size_t available = position_ < size_ ? size_ - position_ : 0;
    size_t take = std::min<size_t>(n, available);
    if (take != 0) std::memcpy(destination, data_ + position_, take);
    position_ += take;
    return static_cast<int64_t>(take);
}

bool MemorySource::skip(uint32_t n) {
    // May pass the end; read then finds 0 bytes available.
    position_ += n;
    return true;
}

Next readRecord(ByteSource& source, Record& record) {
    uint8_t field[3];
    Next next = readField(source, field, 3);
    if (next != Next::Record) return next;
    record = Record{};
    record.offset = uint32_t{field[0]} << 16 | uint32_t{field[1]} << 8 | field[2];
    // Tested before the size is read, because only these three bytes are sure to be there at the
    // stream's end.
    if (record.offset == endOffset) return Next::End;

    if ((next = readField(source, field, 2)) != Next::Record) return next;
    record.size = static_cast<uint16_t>(field[0] << 8 | field[1]);
    if (record.isRle()) {
        if ((next = readField(source, field, 3)) != Next::Record) return next;
        record.runLength = static_cast<uint16_t>(field[0] << 8 | field[1]);
        record.fill = field[2];
    }
    return Next::Record;
}

}  // namespace patch
