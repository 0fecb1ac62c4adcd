#include "tools/mkselfpatch/host.h"

#include <windows.h>

#include "platform/file.h"
#include "platform/path.h"
#include "platform/unicode.h"

namespace mkselfpatch {

namespace {

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    bool close() {
        if (!valid()) return true;
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

// A temporary file made by GetTempFileNameW, removed unless it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) {
        created_ = GetTempFileNameW(platform::toUtf16(folder).c_str(), L"msp", 0, name_) != 0;
        if (!created_) error_ = GetLastError();
    }
    ~TemporaryFile() {
        if (created_ && !committed_) DeleteFileW(name_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return created_; }
    bool fill(const std::vector<uint8_t>& bytes) {
        // Creates the file should it not be there: Wine's GetTempFileNameW answers with a name
        // also where the folder refuses new files, and creating it here gives the real reason.
        Handle file(CreateFileW(name_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return failed();
        for (size_t done = 0; done < bytes.size();) {
            DWORD put = 0;
            if (!WriteFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                           &put, nullptr))
                return failed();
            done += put;
        }
        if (!FlushFileBuffers(file.get()) || !file.close()) return failed();
        return true;
    }
    bool renameTo(const std::string& path) {
        committed_ = MoveFileExW(name_, platform::toUtf16(path).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        return committed_ || failed();
    }
    // The reason for the first failure, kept before clean-up calls can replace it.
    DWORD error() const { return error_; }

private:
    bool failed() {
        error_ = GetLastError();
        return false;
    }

    wchar_t name_[MAX_PATH] = {};
    bool created_ = false;
    bool committed_ = false;
    DWORD error_ = 0;
};

}  // namespace

patch::Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string folder = platform::folderOf(path);
    TemporaryFile temporary(folder.empty() ? std::string(".") : folder);
    if (!temporary.created() || !temporary.fill(bytes) || !temporary.renameTo(path)) {
        const int code = static_cast<int>(temporary.error());
        return patch::failure({patch::FileAction::Write, path, platform::errorText(code), code});
    }
    return {};
}

}  // namespace mkselfpatch
