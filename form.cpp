// The program entry: build the main window, run it until it closes. No command line is read.
#include "gui/application.h"
#include "platform/system_library.h"
#include "shell/Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything can load a DLL: none from the folder the program was downloaded to.
    platform::loadDllsFromSystemFolderOnly();
    BuildMainForm(MainFormInstance);
    gui::run();
    return 0;
}
