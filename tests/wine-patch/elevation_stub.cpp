// The patch program for the tests of the administrator question under Wine, where no program
// lacks administrator rights: the program in all but that it never has them and that the system
// can always give them. Its restart first appends the parameters it was given, one line each, to
// PROGRAM.restarts beside itself, then starts the program again as the program would.
#include <windows.h>

#include "platform/path.h"
#include "platform/system_library.h"
#include "platform/unicode.h"
#include "shell/Unit1.h"

namespace {

platform::AdministratorRights withoutRights() { return {false, true}; }

platform::Start recordedRestart(const std::string& parameters, std::string& reason) {
    const platform::Utf16 record = platform::toUtf16(platform::programPath() + ".restarts");
    HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const std::string line = parameters + "\n";
        DWORD written = 0;
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
    }
    return SystemElevation.restart(parameters, reason);
}

const ElevationServices elevation = {withoutRights, SystemElevation.askYesNo, SystemElevation.tell, recordedRestart};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    platform::loadDllsFromSystemFolderOnly();
    return RunProgram(elevation);
}
