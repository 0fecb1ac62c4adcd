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
void closeAfterFadeInCase(const CaseArguments& arguments);
void closeTwiceCase(const CaseArguments& arguments);
void closeDuringFadeInCase(const CaseArguments& arguments);
void closeAtStartCase(const CaseArguments& arguments);  // extra: the self copy's path
void aboutCase(const CaseArguments& arguments);
void closeDuringAboutCase(const CaseArguments& arguments);
void resizeCase(const CaseArguments& arguments);
void systemMenuCase(const CaseArguments& arguments);
void showCase(const CaseArguments& arguments);  // extra: a file to create once the window is shown
void minimiseCase(const CaseArguments& arguments);
