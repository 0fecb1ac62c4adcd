// What the two patch handlers share: the self copy, the record table they fill, and how an engine
// step that failed is shown to the user.
#pragma once
#include "gui/string_grid.h"
#include "patch/engine.h"

// MakeSelfCopy: copies the running program to its self copy, from which the patch is read (the
// running file itself is never opened). Says so when the copy fails and returns either way: an
// older self copy may still be there to read.
void MakeSelfCopy();

// Fills RecordGrid as the engine walks the records: row r holds record r + 1 (number, offset,
// last position covered, "Execute"), and the row count follows the records. It starts from one
// empty row, which a patch without records leaves empty.
class RecordTable final : public patch::RecordSink {
public:
    explicit RecordTable(gui::StringGrid& grid);
    void record(uint32_t number, const patch::Record& record) override;

private:
    gui::StringGrid& grid_;
};

// Shows why an engine step failed: "Wrong IPS file!" (which also clears FileSelected) or the
// file error with the file's full path and the system's reason.
void ReportFailure(const patch::Status& status);
