#include "tools/mkselfpatch/host.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/path.h"

namespace mkselfpatch {

namespace {

// A temporary file that is removed unless it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string name) : name_(std::move(name)) {
        // mkstemp overwrites the X's in place, so name_ then holds the real name for rename and
        // unlink.
        fd_ = mkstemp(&name_[0]);
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (created_ && !committed_) unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return created_; }
    bool write(const std::vector<uint8_t>& bytes) {
        // mkstemp creates the file for its owner only; give it the usual permissions.
        mode_t mask = umask(0);
        // The mask can only be read by setting it, so it is put back at once. With 022 the file
        // gets 0644.
        umask(mask);
        if (fchmod(fd_, 0666 & ~mask) != 0) return false;
        for (size_t done = 0; done < bytes.size();) {
            ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (put < 0 && errno != EINTR) return false;
            if (put > 0) done += static_cast<size_t>(put);
        }
        // The data must reach the disk before the rename makes it visible under the final name.
        return fsync(fd_) == 0;
    }
    bool closeAndRename(const std::string& path) {
        int fd = fd_;
        // Cleared first so that the destructor cannot close the descriptor again, even when close
        // fails.
        fd_ = -1;
        if (::close(fd) != 0 || rename(name_.c_str(), path.c_str()) != 0) return false;
        committed_ = true;
        return true;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

}  // namespace

patch::Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    TemporaryFile temporary(path + ".XXXXXX");
    if (!temporary.created() || !temporary.write(bytes) || !temporary.closeAndRename(path)) {
        const int code = errno;  // before the temporary file's removal can change it
        return patch::failure({patch::FileAction::Write, path, platform::errorText(code), code});
    }
    return {};
}

}  // namespace mkselfpatch
