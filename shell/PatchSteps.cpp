#include "shell/PatchSteps.h"

#include "gui/application.h"
#include "patch/listing.h"
#include "patch/texts.h"
#include "platform/file.h"
#include "platform/path.h"
#include "shell/ProgramFile.h"
#include "shell/Unit1.h"

void MakeSelfCopy() {
    SetCurrentDirectoryA(StartDirectory);
    std::string program = platform::programPath();
    if (!platform::copyFile(program.c_str(), SelfCopyPath().c_str()))
        gui::showMessage(patch::selfCopyNotCreatedText(program).c_str());
}

RecordTable::RecordTable(gui::StringGrid& grid) : grid_(grid) {
    grid_.setRowCount(1);
    for (int column = 0; column < 4; ++column) grid_.setCell(column, 0, "");
}

void RecordTable::record(uint32_t number, const patch::Record& record) {
    int row = static_cast<int>(number) - 1;
    if (grid_.rowCount() <= row) grid_.setRowCount(row + 1);
    patch::ListingRow texts = patch::listingRow(number, record);
    grid_.setCell(0, row, texts.number);
    grid_.setCell(1, row, texts.offset);
    grid_.setCell(2, row, texts.last);
    grid_.setCell(3, row, texts.action);
}

void ReportFailure(const patch::Status& status) {
    if (status.kind == patch::Status::Kind::WrongHeader) {
        gui::showMessage(patch::wrongIpsText);
        FileSelected = 0;
    } else {
        gui::showMessage(patch::errorMessage(status.error).c_str());
    }
}
