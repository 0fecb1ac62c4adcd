// Files dropped on a window (WM_DROPFILES): what the drop carries, and letting a program with
// administrator rights take drops from the desktop's programs, which have fewer.
#pragma once
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

namespace gui {

// Returns the files of a drop in the order given, in UTF-8, and releases the drop. Returns none,
// and leaves the handle alone, when it holds no files or is no drop (another program can post
// anything), or when the system cannot read it.
std::vector<std::string> takeDroppedFiles(HDROP drop);

// Lets the messages of a drop reach window from programs with fewer rights than this one (the
// desktop's, when this one runs as administrator): WM_DROPFILES, WM_COPYDATA and
// WM_COPYGLOBALDATA (0x0049). Where the system has no such filter (before Vista) every message
// reaches it anyway.
void admitDropsFromLesserPrograms(HWND window);

}  // namespace gui
