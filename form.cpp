// The program entry: build the main window, run it until it closes. No command line is read.
#include "gui/application.h"
#include "shell/Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    BuildMainForm(MainFormInstance);
    gui::run();
    return 0;
}
