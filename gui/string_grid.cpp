/*
 * Answers row counts and cell texts from the GridRows object it owns, or from a fixed number of
 * empty rows until one is set; the window itself gets only default handling.
 */
#include "gui/string_grid.h"

namespace gui {
namespace {
const char* const className = "SelfpatchStringGrid";
const int defaultSize = 64;
}  // namespace

StringGrid::StringGrid(Window& parent, const Settings& settings)
    : columns_(settings.columns), emptyRows_(settings.rows < 1 ? 1 : settings.rows) {
    registerClass(className, procedure, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    create(className, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, "", settings.x, settings.y,
           defaultSize, defaultSize, parent.handle());
}

int StringGrid::rowCount() const {
    if (!rows_) return emptyRows_;
    const int count = rows_->rowCount();
    return count < 1 ? 1 : count;
}

void StringGrid::setRows(std::unique_ptr<GridRows> rows) { rows_ = std::move(rows); }

std::string StringGrid::cell(int column, int row) const {
    // Tested against the rows' own count, not rowCount(): with no rows, rowCount() says 1, yet row
    // 0 must give an empty text and not reach rows_->cell.
    if (!rows_ || column < 0 || column >= columns_ || row < 0 || row >= rows_->rowCount()) return {};
    return rows_->cell(column, row);
}

LRESULT CALLBACK StringGrid::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    forMessage(handle, message);
    return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace gui
