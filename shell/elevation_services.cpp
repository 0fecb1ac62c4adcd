// The system's own ways for the window to learn about administrator rights and to get them.
#include "gui/application.h"
#include "gui/form.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "shell/Unit1.h"

namespace {

bool askYesNo(const std::string& question) { return gui::askYesNo(question.c_str()); }

void tell(const std::string& message) { gui::showMessage(message.c_str()); }

// Starts the program again in the start directory, where the new instance finds BaseName.txt and
// BaseName.xm too.
platform::Start restart(const std::string& parameters, std::string& reason) {
    gui::Form* window = gui::mainWindow();
    platform::Start started = platform::startAsAdministrator(
        platform::programPath(), parameters, StartDirectory,
        window ? reinterpret_cast<uintptr_t>(window->handle()) : 0);
    if (started == platform::Start::Failed) reason = platform::errorText(platform::lastError());
    return started;
}

}  // namespace

const ElevationServices SystemElevation = {platform::administratorRights, askYesNo, tell, restart};
