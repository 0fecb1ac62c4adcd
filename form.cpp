// The program entry: the rest is the main window's (RunProgram), with the system's own ways to
// learn about and get administrator rights.
#include "platform/system_library.h"
#include "shell/Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything can load a DLL: none from the folder the program was downloaded to.
    platform::loadDllsFromSystemFolderOnly();
    return RunProgram(SystemElevation);
}
