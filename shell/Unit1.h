// The main window: the MainForm record with its components and event handlers, and the
// program-wide variables that the handlers share. Everything here runs on the GUI thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/open_dialog.h"
#include "gui/panel.h"
#include "gui/picture.h"
#include "gui/string_grid.h"
#include "gui/system_menu_item.h"
#include "gui/timer.h"
#include "shell/command_line.h"
#include "shell/elevation.h"

// One per run, owned by Form1 and released with it. The fields only refer to components; Form1
// (or the control's parent window) owns them.
struct MainForm : gui::Object {
    gui::Form* Form1 = nullptr;
    gui::Panel* BackgroundPanel = nullptr;
    gui::Memo* Memo1 = nullptr;
    gui::Button* SelectButton = nullptr;
    gui::Button* PatchButton = nullptr;
    gui::Button* AboutButton = nullptr;
    gui::CheckBox* BackupCheckBox = nullptr;
    gui::Label* Label1 = nullptr;  // the status line
    gui::Picture* ImageShow1 = nullptr;
    gui::OpenDialog* OpenDialog = nullptr;
    gui::Timer* FadeInTimer = nullptr;
    gui::Timer* FadeOutTimer = nullptr;
    gui::StringGrid* RecordGrid = nullptr;  // hidden table of the patch's records
    gui::SystemMenuItem* MusicItem = nullptr;  // "Music" in the system menu, while music plays

    void Form1Create(gui::Object& sender);
    void Form1Show(gui::Object& sender);
    void FadeInTimerTick(gui::Object& sender);
    void FadeOutTimerTick(gui::Object& sender);
    void Form1Close(gui::Object& sender, bool& accept);
    void SelectButtonClick(gui::Object& sender);
    void PatchButtonClick(gui::Object& sender);
    void AboutButtonClick(gui::Object& sender);
    void Form1DropFiles(gui::Object& sender, const std::vector<std::string>& files);
    void MusicItemChoose(gui::Object& sender);
    void TargetSearchDone(gui::Object& sender);
};

// Selects a file given from outside the open dialog (named on the command line, dropped on the
// program's icon or on its window, found beside it), as "Select file" selects the file chosen in
// the dialog.
void SelectGivenFile(MainForm& self, const std::string& path);

extern MainForm* MainFormInstance;
// The current directory at start-up (UTF-8, however long), made current again before files are
// copied.
extern std::string StartDirectory;
// 1 once "Select file" has opened a target that "Patch!" may write.
extern uint32_t FileSelected;
// What the command line asked for: a file that Form1Show selects once the window is shown.
extern StartArguments Arguments;
// How the handlers learn about administrator rights and get them (set by RunProgram).
extern const ElevationServices* Elevation;
// The system's own, for the program.
extern const ElevationServices SystemElevation;

// Creates MainForm (stored in instance at once), Form1 as the main window with every component,
// centres the hidden window, and ends by calling Form1Create. False, before Form1Create, when the
// system could not create Form1's window or one of its controls.
bool BuildMainForm(MainForm*& instance);

// Runs the program after its entry: reads the command line, waits for the earlier instance that
// started it again as administrator to end, builds the main form and runs it until it closes.
// Returns the exit code.
int RunProgram(const ElevationServices& elevation);
