// A file that belongs to the object that made it: made new under a name no file has, written
// through the object, and deleted by the system as soon as the object lets go of it, also when
// the process ends any other way (killed, crashed). While it is held, others may only read it:
// nobody else writes, replaces, renames or deletes it. Opened again by path, it is opened with
// File::Mode::ReadFullyShared, which shares the deletion it is waiting for.
// On POSIX (tests and tools) the object deletes the file itself, so a killed process leaves it,
// and others are not kept from it.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Makes the file at `path`, letting go of a file held before. Returns false (see lastError)
    // when a file or folder of that name is there already, or the system refuses.
    bool create(const char* path);
    // Returns the path it was made under; empty while none is held.
    const std::string& path() const { return path_; }
    // Writes all n bytes at the end of what was written, or returns false.
    bool write(const void* source, uint32_t n);
    // Lets go of the file, which the system deletes.
    void release();

private:
    static constexpr intptr_t invalid = -1;
    intptr_t handle_ = invalid;
    std::string path_;
};

}  // namespace platform
