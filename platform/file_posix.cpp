/*
 * Wraps a POSIX descriptor, kept as an integer, so that opening first closes what was held before
 * and a read is repeated until its count is met or the file ends. Failures come back as false or
 * -1 with the reason in errno, so a caller asks lastError before another system call can replace
 * it.
 */
#include "platform/file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/write_all.h"

namespace platform {

int lastError() { return errno; }

std::string errorText(int code) { return std::strerror(code); }

// Only EACCES: the permission bits, which root is not held to. EPERM (an immutable file, say)
// stops root too.
bool refusedForRights(int code, const char*) { return code == EACCES; }

bool refusedWriting(int code) { return code == EACCES || code == EPERM || code == EROFS; }

bool File::open(const char* path, Mode mode) {
    close();
    int fd = ::open(path, mode == Mode::ReadWriteShared ? O_RDWR : O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    // A folder can be opened for reading on POSIX, so folders are turned away here, with EISDIR as
    // the reason.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        // Closing may overwrite errno, so the reason is put back afterwards for lastError.
        errno = err;
        return false;
    }
    handle_ = fd;
    return true;
}

bool File::create(const char* path) {
    close();
    int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    handle_ = fd;
    return true;
}

int64_t File::read(void* destination, uint32_t n) {
    auto* out = static_cast<unsigned char*>(destination);
    uint32_t done = 0;
    // One system read may deliver less than asked: when a request for 100 bytes gets 60, the next
    // turn asks for 40 more at out + 60. An interrupted read is tried again.
    while (done < n) {
        ssize_t got = ::read(static_cast<int>(handle_), out + done, n - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

bool File::write(const void* source, uint32_t n) { return writeAll(handle_, source, n); }

bool File::seek(int64_t offset, From from) {
    return lseek(static_cast<int>(handle_), offset, from == From::Begin ? SEEK_SET : SEEK_CUR) >= 0;
}

int64_t File::size() {
    struct stat st;
    if (fstat(static_cast<int>(handle_), &st) != 0) return -1;
    return st.st_size;
}

bool File::truncate(int64_t size) { return ftruncate(static_cast<int>(handle_), size) == 0; }

bool File::close() {
    if (handle_ == invalid) return true;
    int fd = static_cast<int>(handle_);
    // Cleared before the close, so that a failed close is not repeated on a descriptor number the
    // system may have given out again.
    handle_ = invalid;
    return ::close(fd) == 0;
}

bool isRegularFile(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

int64_t fileSize(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return st.st_size;
}

bool copyFile(const char* from, const char* to) {
    File in;
    if (!in.open(from, File::Mode::ReadShared)) return false;
    int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return false;
    static thread_local unsigned char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        int64_t got = in.read(buffer, sizeof buffer);
        if (got <= 0) {
            // A count of 0 is the end of the source and so success; -1 is a read error.
            ok = got == 0;
            break;
        }
        ok = writeAll(out, buffer, static_cast<uint32_t>(got));
        if (!ok) break;
    }
    int err = errno;
    if (::close(out) != 0) ok = false;
    if (!ok) errno = err;
    return ok;
}

bool deleteFile(const char* path) { return unlink(path) == 0; }

}  // namespace platform
