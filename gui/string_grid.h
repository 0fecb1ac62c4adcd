// A string grid: a child window holding a table of text cells. The program keeps it hidden and
// uses it as the table of the patch's records, so it draws nothing of its own. Its rows are kept
// by the program in whatever form suits them (GridRows) and a cell's text is made when it is
// asked for, so that a grid of millions of rows costs no more than what the rows need.
#pragma once
#include <memory>
#include <string>

#include "gui/window.h"

namespace gui {

// The rows of a grid.
class GridRows {
public:
    virtual ~GridRows() = default;
    virtual int rowCount() const = 0;
    // Returns a cell of a row below rowCount(); empty for a column the rows do not fill.
    virtual std::string cell(int column, int row) const = 0;
};

class StringGrid : public Window {
public:
    struct Settings {
        int x = 0, y = 0;  // in the parent's client coordinates
        int columns = 0, rows = 0;  // the grid starts with `rows` empty rows
    };
    // Makes a grid of 64 x 64 pixels with both scroll bars and no border.
    StringGrid(Window& parent, const Settings& settings);

    int columnCount() const { return columns_; }
    // Returns the number of rows, never below one: a grid whose rows are none has one empty row.
    int rowCount() const;
    // Shows `rows` from now on and releases the rows the grid had.
    void setRows(std::unique_ptr<GridRows> rows);
    // Returns the cell's text; empty for a cell outside the table.
    std::string cell(int column, int row) const;

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    int columns_;
    int emptyRows_;  // before the first setRows
    std::unique_ptr<GridRows> rows_;
};

}  // namespace gui
