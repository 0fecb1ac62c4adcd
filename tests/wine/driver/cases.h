// The end-to-end cases of the window, each run on a freshly started program.
#pragma once
#include <string>

struct CaseArguments {
    std::string program;         // Windows path of the program file
    const char* startDirectory;  // null: the driver's own
    std::string caption;         // the window's expected caption
    std::string extra;           // case-specific, may be empty
};

void layoutCase(const CaseArguments& arguments);
void memoCase(const CaseArguments& arguments);  // extra: file with the expected text, or empty
void fadeInCase(const CaseArguments& arguments);
// extra: a file made once the window is opaque; the window is closed once the caller removes it
void closeAfterFadeInCase(const CaseArguments& arguments);
void closeTwiceCase(const CaseArguments& arguments);
void closeDuringFadeInCase(const CaseArguments& arguments);
void closeAtStartCase(const CaseArguments& arguments);
void aboutCase(const CaseArguments& arguments);  // extra: a file made once the box is drawn
void closeDuringAboutCase(const CaseArguments& arguments);
void resizeCase(const CaseArguments& arguments);
void systemMenuCase(const CaseArguments& arguments);  // extra: a file made once the menu is drawn
void showCase(const CaseArguments& arguments);  // extra: a file made once the window is drawn
void minimiseCase(const CaseArguments& arguments);
void keyboardOrderCase(const CaseArguments& arguments);
void keyboardKeysCase(const CaseArguments& arguments);
void altF4Case(const CaseArguments& arguments);
// extra: the prefix of the files made when the music should be heard, have stopped and be heard
// again; the driver goes on once the caller removes each
void musicItemCase(const CaseArguments& arguments);
void noMusicItemCase(const CaseArguments& arguments);
