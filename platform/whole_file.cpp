#include "platform/whole_file.h"

#include "platform/file.h"

namespace platform {

namespace {

// Reads the file into the memory that place(size) gives for its size (null: none to be had). A
// file's close after a failure leaves lastError() as the failure set it.
template <class Place>
WholeFile readInto(const char* path, uint64_t maxSize, Place place) {
    File file;
    if (!file.open(path, File::Mode::ReadShared)) return WholeFile::Failed;
    const int64_t measured = file.size();
    if (measured < 0) return WholeFile::Failed;
    const uint64_t size = static_cast<uint64_t>(measured);
    // One more than the size must fit a size_t, for the text's zero byte.
    if (size > maxSize || size >= SIZE_MAX) return WholeFile::TooLarge;
    if (size == 0) return WholeFile::Read;
    uint8_t* destination = place(static_cast<size_t>(size));
    if (!destination) return WholeFile::NoMemory;
    // In pieces of at most 1 GB, which every read call takes.
    const uint64_t piece = uint64_t{1} << 30;
    for (uint64_t done = 0; done < size;) {
        const uint64_t left = size - done;
        const int64_t got = file.read(destination + done, static_cast<uint32_t>(left < piece ? left : piece));
        if (got < 0) return WholeFile::Failed;
        if (got == 0) return WholeFile::Changed;
        done += static_cast<uint64_t>(got);
    }
    return WholeFile::Read;
}

}  // namespace

WholeFile readWholeFile(const char* path, FileContent& content, uint64_t maxSize) {
    content.bytes_.reset();
    content.size_ = 0;
    FileContent read;
    WholeFile outcome = readInto(path, maxSize, [&read](size_t size) {
        read.bytes_.reset(static_cast<uint8_t*>(std::malloc(size + 1)));
        if (read.bytes_) read.bytes_.get()[size] = 0;
        read.size_ = size;
        return read.bytes_.get();
    });
    if (outcome == WholeFile::Read) content = std::move(read);
    return outcome;
}

WholeFile readWholeFile(const char* path, std::vector<uint8_t>& bytes, uint64_t maxSize) {
    bytes.clear();
    WholeFile outcome = readInto(path, maxSize, [&bytes](size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (outcome != WholeFile::Read) bytes.clear();
    return outcome;
}

std::string readFailureText(WholeFile outcome) {
    switch (outcome) {
        case WholeFile::Read: break;
        case WholeFile::Failed: return errorText(lastError());
        case WholeFile::TooLarge: return "it is too large to be read whole";
        case WholeFile::NoMemory: return "there is not enough memory to read it";
        case WholeFile::Changed: return "it changed size while being read";
    }
    return std::string();
}

}  // namespace platform
