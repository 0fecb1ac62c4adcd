// What "Select file" makes of the verdict on the target (patch/verdict.h), and what "Patch!" then
// does with it: the questions on a file that is not simply the right one, undoing a patch from
// its backup, and the plan for patching that the two handlers share.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "patch/check_data.h"
#include "patch/record_table.h"

// How "Patch!" patches the selected target: where the records land (moved past a copier header
// or back over a missing one) and what the target must then be, so that the result can be read
// back.
struct PatchPlan {
    int64_t shift = 0;
    std::optional<patch::FileSum> expected;
    bool pastHeader = false;  // the target keeps a copier header that the patch's file lacks
    bool anyway = false;      // not the file the patch was made for: the user chose to patch it
};

// Acts on the verdict on the target of an IPS patch whose records are listed in `records`, or of a
// BPS patch (`records` null): the right file is selected, and so is any file of a patch without
// check data; that file after a copier header it lacks only if the user says so, and for IPS
// also that file without the header it has, and any other file (a BPS patch cannot make its file
// from another: those are refused); a file already patched is not, but its unpatched backup may be
// put back. Returns false when the target is not selected; `plan` says how to patch one that is.
bool AcceptTarget(const std::string& target, const std::optional<patch::CheckData>& check,
                  const patch::RecordTable* records, PatchPlan& plan);

// Asks before a target marked read-only is made writable. Returns false when it stays read-only.
bool AcceptReadOnly(const std::string& target);
