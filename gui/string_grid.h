// A string grid: a child window holding a table of text cells. The program keeps it hidden and
// uses it as the table of the patch's records, so it draws nothing of its own.
#pragma once
#include <string>
#include <vector>

#include "gui/window.h"

namespace gui {

class StringGrid : public Window {
public:
    struct Settings {
        int x = 0, y = 0;  // in the parent's client coordinates
        int columns = 0, rows = 0;
    };
    // 64 x 64 pixels, both scroll bars, no border.
    StringGrid(Window& parent, const Settings& settings);

    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }
    // Growing keeps every cell; shrinking drops the rows beyond the new count.
    void setRowCount(int rows);
    // Empty for a cell outside the table.
    std::string cell(int column, int row) const;
    // Ignored for a cell outside the table.
    void setCell(int column, int row, const std::string& text);

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    int columns_;
    int rows_;
    std::vector<std::string> cells_;
};

}  // namespace gui
