// Writing a result under a temporary name beside the file it is for, then putting it in that
// file's place with one system operation (platform/replace_file.h), so that the file is either as
// it was or whole. The temporary name is the file's full path + ".selfpatch-temp"; a file of that
// form is never a target.
#pragma once
#include <string>

#include "patch/file_error.h"

namespace patch {

// Returns the temporary name beside `path`.
std::string temporaryPathOf(const std::string& path);
// Returns whether the file name of `path` ends in ".selfpatch-temp", in any case.
bool isTemporaryPath(const std::string& path);

// The temporary file of one result for `target`. The caller writes it at temporaryPath(), checks
// it, then calls replaceTarget(); until that has worked, the destructor deletes it.
class Replacement {
public:
    explicit Replacement(std::string target);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }
    // Puts the temporary file in the target's place. On failure (FileAction::Replace, naming the
    // target) the target is as it was.
    Status replaceTarget();

private:
    std::string target_;
    std::string temporary_;
    bool replaced_ = false;
};

}  // namespace patch
