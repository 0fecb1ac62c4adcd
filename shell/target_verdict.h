// What "Select file" makes of the verdict on the target (patch/verdict.h), and what "Patch!" then
// does with it: the questions on a file that is not simply the right one, undoing a patch from
// its backup, and the plan for patching that the two handlers share.
#pragma once
#include <optional>
#include <string>

#include "patch/check_data.h"
#include "patch/record_table.h"
#include "patch/verdict.h"

// Acts on the verdict on the target of an IPS patch whose records are listed in `records`, or of a
// BPS patch (`records` null): the right file is selected, and so is any file of a patch without
// check data; that file after a copier header it lacks only if the user says so, and for IPS
// also that file without the header it has, and any other file (a BPS patch cannot make its file
// from another: those are refused); a file already patched is not, but its unpatched backup may be
// put back. Returns false when the target is not selected; `plan` says how to patch one that is.
bool AcceptTarget(const std::string& target, const std::optional<patch::CheckData>& check,
                  const patch::RecordTable* records, patch::PatchPlan& plan);

// Asks before a target marked read-only is made writable. Returns false when it stays read-only.
bool AcceptReadOnly(const std::string& target);
