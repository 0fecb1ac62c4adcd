// Looking for the file this patch was made for once the window is shown, on a thread of its own
// so that the window keeps answering (shell/target_search.h says where and how it looks). Its
// result comes back through Form1's signal (MainForm::TargetSearchDone).
#pragma once

struct MainForm;

// Starts the search where the program carries check data or a BPS patch, whose header and footer
// the search's thread then reads; nothing otherwise.
void StartTargetSearch(MainForm& self);

// Asks a running search to stop and waits for it; its result, if any, is ignored. On the first
// close request: before Form1 is released.
void StopTargetSearch();
