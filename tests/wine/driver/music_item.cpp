// The system menu's "Music" item, read inside the program by the probe (probe.h), since a menu
// cannot be read from another process: there and ticked while music plays, chosen (by its
// command, as the menu sends it, and in the menu with the keyboard) to pause and resume the
// music; absent where no music plays. The
// sound itself is checked at the sink by the calling script, which the driver hands over to at
// each step.
#include <cwchar>

#include "cases.h"
#include "program_form.h"
#include "inject.h"
#include "probe.h"
#include "support.h"

using namespace driver;

namespace {

// The system menu's item "Music"; found is 0 when the menu has none, and when it cannot be read.
probe::MenuQuery musicItem(probe::Injected& probe) {
    probe::MenuQuery query = {};
    std::wcscpy(query.text, L"Music");
    check(probe.call(probe::findMenuItem, &query, sizeof query) == 1, "the probe could not read the system menu");
    return query;
}

void choose(HWND form, UINT id) {
    DWORD_PTR result = 0;
    check(SendMessageTimeoutA(form, WM_SYSCOMMAND, id, 0, SMTO_NORMAL, Patience, &result) != 0,
          "the program does not answer");
}

}  // namespace

void musicItemCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;
    probe::Injected probe(program.process(), probe::besideDriver());
    check(probe.loaded(), "the probe could not be loaded into the program");
    if (!probe.loaded()) return;

    probe::MenuQuery item = musicItem(probe);
    check(item.found == 1, "the system menu has no item \"Music\"");
    if (!item.found) return;
    check(item.id < 0xF000 && (item.id & 0xF) == 0, "the item's command 0x%X is not one of a program's own", item.id);
    check(item.state & MF_CHECKED, "\"Music\" is not ticked while the music plays");
    check(handOver(arguments.extra + ".playing", Patience), "the music was not heard");

    choose(form, item.id);
    check(!(musicItem(probe).state & MF_CHECKED), "\"Music\" is still ticked after it was chosen");
    check(handOver(arguments.extra + ".paused", Patience), "the music did not stop");

    // The second time from the menu itself, with the keyboard: Alt+Space opens it on its first
    // item, Up goes round to the last, "Music", and Enter chooses it.
    press(VK_SPACE, VK_MENU);
    HWND menu = waitForWindow(program.thread(), "#32768", nullptr, Patience);
    check(menu && waitDrawn(menu, Patience), "Alt+Space did not open the system menu");
    if (!menu) return;
    press(VK_UP);
    press(VK_RETURN);
    check(waitGone(menu, Patience), "Enter did not close the system menu");
    double end = nowMs() + Patience;
    while (!(musicItem(probe).state & MF_CHECKED) && nowMs() < end) Sleep(20);
    check(musicItem(probe).state & MF_CHECKED, "\"Music\" is not ticked again after it was chosen twice");
    check(handOver(arguments.extra + ".resumed", Patience), "the music did not start again");

    PostMessageA(form, WM_CLOSE, 0, 0);
    DWORD code = 1;
    check(program.waitExit(Patience, code) && code == 0, "the program did not end cleanly (exit code %lu)", code);
}

void noMusicItemCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;
    probe::Injected probe(program.process(), probe::besideDriver());
    check(probe.loaded(), "the probe could not be loaded into the program");
    if (!probe.loaded()) return;
    check(musicItem(probe).found == 0, "the system menu has an item \"Music\" without music");
}
