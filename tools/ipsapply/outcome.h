// What ipsapply tells the user, for IPS and BPS patches alike: the check data, why a step failed
// (and how to get administrator rights where they would help), and the verdict on the target with
// what is then done to it.
#pragma once
#include <optional>
#include <string>

#include "patch/check_data.h"
#include "patch/container.h"
#include "patch/file_error.h"
#include "patch/verdict.h"

namespace ipsapply {

// What the command line asks for besides the paths.
struct Options {
    bool list = false, backup = false, replaceBackup = false, force = false, restore = false;
    bool afterHeader = false, withoutHeader = false;
};

// Prints the check data's sums, then the files with a copier header that it also knows as
// ORIGINAL.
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

// Acts on the verdict on the target of a patch in `format`: refuses a file already patched or
// another file unless forced, and the file the patch was made for after a copier header it lacks
// (or, for IPS, without the one it has) unless the option for that is given. A BPS patch cannot
// make its file from another, so --force does not help it, and it reads its file's bytes
// anywhere, so of the copier headers only one in front of the whole file can work. Returns -1 to
// go on, `plan` saying how (a BPS patch keeps the header before its result where `pastHeader`),
// or the exit status.
int checkTarget(const std::string& target, const std::optional<patch::CheckData>& check, patch::PatchFormat format,
                const Options& options, patch::PatchPlan& plan);

}  // namespace ipsapply
