#include "gui/string_grid.h"

namespace gui {
namespace {
const char* const className = "SelfpatchStringGrid";
const int defaultSize = 64;
}  // namespace

StringGrid::StringGrid(Window& parent, const Settings& settings)
    : columns_(settings.columns), rows_(settings.rows), cells_(static_cast<size_t>(columns_ * rows_)) {
    registerClass(className, procedure, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    create(className, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, "", settings.x, settings.y,
           defaultSize, defaultSize, parent.handle());
}

void StringGrid::setRowCount(int rows) {
    if (rows < 0) rows = 0;
    rows_ = rows;
    cells_.resize(static_cast<size_t>(columns_ * rows_));
}

std::string StringGrid::cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return {};
    return cells_[static_cast<size_t>(row * columns_ + column)];
}

void StringGrid::setCell(int column, int row, const std::string& text) {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return;
    cells_[static_cast<size_t>(row * columns_ + column)] = text;
}

LRESULT CALLBACK StringGrid::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    forMessage(handle, message);
    return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace gui
