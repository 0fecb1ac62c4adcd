// Files as the patch engine, the shell and the module reader use them: existing files only, opened
// by path, positioned by absolute or relative byte offsets. One class with a Win32 side (the
// product) and a POSIX side (tests and tools). Paths are UTF-8 on both sides (platform/unicode.h).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Returns the last error of the calling thread's file operation (GetLastError / errno).
int lastError();
// Returns the system's text for an error code, without a trailing line break or full stop.
std::string errorText(int code);
// Returns true when the system refused `path` (to be opened, written or created in its folder) for
// want of rights, with the error `code`: someone with administrator rights could do it. Returns
// false for a file marked read-only or a folder, which the system refuses with the same code on
// Windows.
bool refusedForRights(int code, const char* path);
// Returns true when `code` says the system refuses writing there at all (no rights, a read-only or
// protected file or folder, read-only media), rather than that the file is busy or missing.
bool refusedWriting(int code);

class File {
public:
    enum class Mode {
        ReadShared,       // read only, others may read; sequential scan
        ReadFullyShared,  // read only, others may read, write and delete (a HeldFile, say)
        ReadWriteShared,  // read and write, others may read and write
    };
    enum class From { Begin, Current };

    File() = default;
    ~File() { close(); }
    File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = invalid; }
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = invalid;
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file; never creates one. False on failure (see lastError).
    bool open(const char* path, Mode mode);
    bool isOpen() const { return handle_ != invalid; }

    // Reads up to n bytes at the current position. Returns the count delivered (short at the end
    // of the file), or -1 on error. Bytes not delivered leave the destination unchanged.
    int64_t read(void* destination, uint32_t n);
    // Writes all n bytes at the current position, or returns false.
    bool write(const void* source, uint32_t n);
    // Moves the position; a position beyond the end is allowed (a write there grows the file).
    bool seek(int64_t offset, From from = From::Begin);
    // Returns the size in bytes, or -1 on error.
    int64_t size();
    // Closes the file and reports whether the system accepted the close.
    bool close();

private:
    static constexpr intptr_t invalid = -1;
    intptr_t handle_ = invalid;
};

// These helpers answer questions about directory entries with false or -1 instead of failing.
bool isRegularFile(const char* path);  // exists and is not a directory
int64_t fileSize(const char* path);
// Copies a file onto a path, replacing a file that is there.
bool copyFile(const char* from, const char* to);
bool deleteFile(const char* path);

}  // namespace platform
