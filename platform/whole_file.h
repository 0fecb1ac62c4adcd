// Reads a file whole into memory, in one place for the program and the tools.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class WholeFile {
    Read,      // all of it
    Failed,    // the system refused to open, measure or read it: lastError() says why
    TooLarge,  // above the caller's limit, or more than this process can address
    NoMemory,  // the memory for it could not be had
    Changed,   // it ended before its size while being read
};

// A file's content in memory of its own. One zero byte follows it, so that the content serves
// as a zero-terminated text. Empty (size 0, text "") until a read succeeds.
class FileContent {
public:
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    // The content as single-byte text: up to its first zero byte, if it has one.
    const char* text() const { return bytes_ ? reinterpret_cast<const char*>(bytes_.get()) : ""; }

private:
    friend WholeFile readWholeFile(const char* path, FileContent& content, uint64_t maxSize);
    struct Free {
        void operator()(uint8_t* block) const { std::free(block); }
    };
    std::unique_ptr<uint8_t, Free> bytes_;
    size_t size_ = 0;
};

// Reads the whole existing file at `path`, if it holds at most maxSize bytes. Whatever the
// outcome, `content` holds nothing but what was read: a file too big for the memory left is
// NoMemory and an empty content, never the end of the program.
WholeFile readWholeFile(const char* path, FileContent& content, uint64_t maxSize = UINT64_MAX);

// Reads the same into a vector, for the tools. There, as for any vector, memory that cannot be had
// ends the program.
WholeFile readWholeFile(const char* path, std::vector<uint8_t>& bytes, uint64_t maxSize = UINT64_MAX);

// Says why a file was not read, for a message after its name: the system's text for Failed (taken
// from lastError(), so ask at once), a plain reason for the others.
std::string readFailureText(WholeFile outcome);

}  // namespace platform
