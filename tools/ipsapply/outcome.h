// What ipsapply tells the user, for IPS and BPS patches alike: the check data, why a step failed
// (and how to get administrator rights where they would help), and the verdict on the target.
#pragma once
#include <optional>
#include <string>

#include "patch/check_data.h"
#include "patch/file_error.h"
#include "patch/verdict.h"

namespace ipsapply {

void printCheckData(const std::optional<patch::CheckData>& check);

// Prints the message; the exit status 1.
int fail(const std::string& message);

// Tells, after the system refused `path` with `code`, how to get the rights it wants, if that is
// why.
void adviseAdministrator(int code, const std::string& path);

// Prints why the engine stopped, and where the system refused a file for want of rights, how to
// get them; the exit status.
int report(const patch::Status& status);

// Refuses to replace a backup beside the target that differs from it (most likely the original,
// from an earlier run) unless `replaceBackup`. Returns -1 to go on, or the exit status.
int checkBackup(const std::string& target, bool replaceBackup);

// How a target that is not the patch's own file is met.
enum class Forcing {
    Allowed,  // --force patches it anyway (IPS writes its records into any file)
    Useless,  // the patch cannot make its file from another (BPS): refused even with --force
};

// Acts on the verdict on the target: refuses a file already patched or another file unless
// forced where that can work. Returns -1 to go on, or the exit status.
int checkTarget(const std::string& target, const std::optional<patch::CheckData>& check, bool force, Forcing forcing,
                patch::Verdict& verdict);

}  // namespace ipsapply
