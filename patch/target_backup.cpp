#include "patch/target_backup.h"

#include <cstring>

#include "patch/backup_path.h"
#include "platform/file.h"

namespace patch {
namespace {

constexpr uint32_t block = 1u << 15;  // on the stack, twice

// Returns true when both files can be read to their ends and hold the same bytes.
bool sameContent(const std::string& a, const std::string& b) {
    platform::File first, second;
    if (!first.open(a.c_str(), platform::File::Mode::ReadShared) ||
        !second.open(b.c_str(), platform::File::Mode::ReadShared))
        return false;
    int64_t size = first.size();
    if (size < 0 || size != second.size()) return false;
    // A file of 70000 bytes takes three rounds: 32768, 32768 and 4464. Two empty files take none
    // and are the same.
    uint8_t one[block], other[block];
    for (int64_t left = size; left > 0;) {
        uint32_t n = left < block ? static_cast<uint32_t>(left) : block;
        // A short count means an error or a file that shrank since its size was taken; neither
        // proves equality.
        if (first.read(one, n) != n || second.read(other, n) != n) return false;
        if (std::memcmp(one, other, n) != 0) return false;
        left -= n;
    }
    return true;
}

}  // namespace

ExistingBackup existingBackup(const std::string& targetPath) {
    std::string backup = backupPathOf(targetPath);
    if (!platform::isRegularFile(backup.c_str())) return ExistingBackup::None;
    return sameContent(targetPath, backup) ? ExistingBackup::Same : ExistingBackup::Different;
}

}  // namespace patch
