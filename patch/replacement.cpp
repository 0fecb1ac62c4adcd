#include "patch/replacement.h"

#include <utility>

#include "platform/file.h"
#include "platform/replace_file.h"

namespace patch {
namespace {

constexpr char suffix[] = ".selfpatch-temp";
constexpr size_t suffixSize = sizeof suffix - 1;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string temporaryPathOf(const std::string& path) { return path + suffix; }

bool isTemporaryPath(const std::string& path) {
    if (path.size() < suffixSize) return false;
    const size_t at = path.size() - suffixSize;
    for (size_t i = 0; i < suffixSize; ++i)
        if (lower(path[at + i]) != suffix[i]) return false;
    return true;
}

Replacement::Replacement(std::string target) : target_(std::move(target)), temporary_(temporaryPathOf(target_)) {}

Replacement::~Replacement() {
    if (!replaced_) platform::deleteFile(temporary_.c_str());
}

Status Replacement::replaceTarget() {
    if (!platform::replaceFile(target_.c_str(), temporary_.c_str()))
        return failure(systemError(FileAction::Replace, target_));
    replaced_ = true;
    return {};
}

}  // namespace patch
