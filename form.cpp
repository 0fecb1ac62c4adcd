// The program entry: build the main window, run it until it closes. No command line is read.
#include "gui/application.h"
#include "platform/system_library.h"
#include "shell/Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything can load a DLL: none from the folder the program was downloaded to.
    platform::loadDllsFromSystemFolderOnly();
    if (!BuildMainForm(MainFormInstance)) {
        // Out of window resources, say: without its window the program can do nothing.
        gui::showMessage("The program's window could not be created.");
        return 1;
    }
    gui::run();
    return 0;
}
