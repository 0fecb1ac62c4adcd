/*
 * Wraps a Win32 handle stored as an integer, turning UTF-8 paths into UTF-16 just before the
 * system sees them. An open mode becomes a set of access, sharing and scan flags, and the sharing
 * must suit the handles others already have on the file, or the open fails. Failures come back as
 * false or -1, with the reason in the thread's last error until another call replaces it.
 */
#include "platform/file.h"

#include <windows.h>

#include "platform/unicode.h"
#include "platform/write_all.h"

namespace platform {

namespace {
HANDLE toHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace

int lastError() { return static_cast<int>(GetLastError()); }

std::string errorText(int code) {
    // The system allocates this buffer, which is why the pointer's own address is passed below and
    // LocalFree gives the text back. Inserts are ignored because no arguments are there to fill
    // them.
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, static_cast<DWORD>(code), 0,
                             reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result;
    if (n != 0 && text != nullptr) {
        result = toUtf8(Utf16View(text, n));
        LocalFree(text);
    }
    // The system ends its texts with a full stop and CR LF; callers add their own punctuation.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == ' ' || result.back() == '.'))
        result.pop_back();
    // A code the system has no text for still gives something to show: 99999 becomes "error
    // 99999".
    if (result.empty()) result = "error " + std::to_string(code);
    return result;
}

// The code is passed in, not asked for here, because the attribute query below may itself change
// the last error.
bool refusedForRights(int code, const char* path) {
    if (code != ERROR_ACCESS_DENIED) return false;
    // A missing file counts: the refusal was its folder's.
    DWORD attributes = GetFileAttributesW(toUtf16(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ||
           !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

bool refusedWriting(int code) { return code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT; }

bool File::open(const char* path, Mode mode) {
    close();
    const Utf16 name = toUtf16(path);
    DWORD access = GENERIC_READ, share = FILE_SHARE_READ, flags = FILE_ATTRIBUTE_NORMAL;
    switch (mode) {
    case Mode::ReadShared:
        flags |= FILE_FLAG_SEQUENTIAL_SCAN;
        break;
    case Mode::ReadFullyShared:
        // A handle that writes and may delete, as a HeldFile's does, lets another open succeed
        // only if that one shares writing and deletion.
        share |= FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        break;
    case Mode::ReadWriteShared:
        access |= GENERIC_WRITE;
        share |= FILE_SHARE_WRITE;
        break;
    }
    HANDLE h = CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<intptr_t>(h);
    return true;
}

bool File::create(const char* path) {
    close();
    HANDLE h = CreateFileW(toUtf16(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<intptr_t>(h);
    return true;
}

int64_t File::read(void* destination, uint32_t n) {
    DWORD got = 0;
    // At the end of a file ReadFile succeeds with a short count or 0, so only its failure becomes
    // -1.
    if (!ReadFile(toHandle(handle_), destination, n, &got, nullptr)) return -1;
    return got;
}

bool File::write(const void* source, uint32_t n) { return writeAll(handle_, source, n); }

bool File::seek(int64_t offset, From from) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(toHandle(handle_), distance, nullptr,
                            from == From::Begin ? FILE_BEGIN : FILE_CURRENT) != 0;
}

int64_t File::size() {
    LARGE_INTEGER s;
    if (!GetFileSizeEx(toHandle(handle_), &s)) return -1;
    return s.QuadPart;
}

// SetEndOfFile cuts or extends the file at the current position, so the seek must come first; the
// position stays at the new end.
bool File::truncate(int64_t size) { return seek(size) && SetEndOfFile(toHandle(handle_)) != 0; }

bool File::close() {
    if (handle_ == invalid) return true;
    HANDLE h = toHandle(handle_);
    // Given up before the close, so that a later close, or the destructor, does nothing even if
    // this one fails.
    handle_ = invalid;
    return CloseHandle(h) != 0;
}

bool isRegularFile(const char* path) {
    DWORD a = GetFileAttributesW(toUtf16(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

int64_t fileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(toUtf16(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    // The size comes in two 32-bit halves: high 1 and low 0 give 4294967296. The high half is
    // widened before the shift, which 32 bits could not hold.
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool copyFile(const char* from, const char* to) {
    return CopyFileW(toUtf16(from).c_str(), toUtf16(to).c_str(), FALSE) != 0;
}

bool deleteFile(const char* path) { return DeleteFileW(toUtf16(path).c_str()) != 0; }

}  // namespace platform
