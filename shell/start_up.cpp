// Start-up: RunProgram reads the command line and runs the window; BuildMainForm makes the window
// and its components and ends with Form1Create, which fills them in, starts the fade-in and hands
// the music to the player.
#include <memory>
#include <optional>

#include "gui/application.h"
#include "gui/font.h"
#include "patch/pieces.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/whole_file.h"
#include "shell/Unit1.h"
#include "shell/carried_pieces.h"
#include "shell/centring.h"
#include "shell/info_text.h"
#include "shell/music_hand_off.h"
#include "shell/program_file.h"
#include "shell/text_decoding.h"

namespace {

// Collects each monitor's full rectangle (not its work area).
BOOL CALLBACK collectMonitor(HMONITOR, HDC, LPRECT area, LPARAM list) {
    reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back(
        {area->left, area->top, area->right, area->bottom});
    return TRUE;
}

// Centres the form on the monitor under the mouse pointer.
void CentreForm(gui::Form& form) {
    POINT pointer = {};
    GetCursorPos(&pointer);
    std::vector<ScreenRect> monitors;
    if (!EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&monitors))) {
        monitors.clear();
    }
    ScreenRect primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ScreenRect monitor = MonitorUnderPointer(monitors, {pointer.x, pointer.y}, primary);
    RECT outer = form.bounds();
    ScreenPoint origin = CentredOrigin(monitor, outer.right - outer.left, outer.bottom - outer.top);
    form.setPosition(origin.x, origin.y);
}

}  // namespace

MainForm* MainFormInstance = nullptr;
std::string StartDirectory;
uint32_t FileSelected = 0;
StartArguments Arguments;
const ElevationServices* Elevation = nullptr;

int RunProgram(const ElevationServices& elevation) {
    Elevation = &elevation;
    Arguments = ReadStartArguments(SplitCommandLine(platform::commandLine()));
    // One window of the patch at a time, and the self copy's first name free for this one. Should
    // the earlier one never end, this one starts all the same after two minutes.
    if (Arguments.restarted) platform::waitForProcessEnd(Arguments.earlier, 120000);
    if (!BuildMainForm(MainFormInstance)) {
        // Out of window resources, say: without its window the program can do nothing.
        gui::showMessage("The program's window could not be created.");
        return 1;
    }
    gui::run();
    return 0;
}

bool BuildMainForm(MainForm*& instance) {
    auto* record = new MainForm;
    instance = record;

    auto owner = std::make_unique<gui::Form>(gui::Form::Settings{.text = "Form1", .x = 182, .y = 132});
    gui::Form& form = *owner;
    record->Form1 = &form;
    gui::setMainWindow(std::move(owner));
    form.own(std::unique_ptr<gui::Object>(record));
    if (!form.exists()) return false;
    form.setClientSize(337, 393);
    form.onClose = gui::closeQuery<&MainForm::Form1Close>(record);
    form.onShown = gui::notify<&MainForm::Form1Show>(record);
    form.onSignal = gui::notify<&MainForm::TargetSearchDone>(record);

    record->FadeInTimer = &form.make<gui::Timer>(form, 1u);
    record->FadeInTimer->onTick = gui::notify<&MainForm::FadeInTimerTick>(record);
    record->OpenDialog = &form.make<gui::OpenDialog>(form);
    record->FadeOutTimer = &form.make<gui::Timer>(form, 1u);
    record->FadeOutTimer->onTick = gui::notify<&MainForm::FadeOutTimerTick>(record);

    // Positions inside the panel are relative to its client area, inside the raised edge.
    const gui::Font* font = &form.make<gui::Font>("MS Sans Serif", 11);
    record->BackgroundPanel = form.add<gui::Panel>(form, {.x = 0, .y = 0, .width = 337, .height = 393});
    if (!record->BackgroundPanel) return false;
    gui::Panel& panel = *record->BackgroundPanel;
    record->Label1 = form.add<gui::Label>(
        panel, {.x = 194, .y = 366, .width = 132, .height = 22, .text = "Label1", .font = font});
    record->Memo1 = form.add<gui::Memo>(
        panel, {.x = 5, .y = 237, .width = 320, .height = 89, .text = "Memo1\r\n", .font = font});
    record->SelectButton = form.add<gui::Button>(
        panel, {.x = 5, .y = 335, .width = 105, .height = 22, .text = "Select file", .font = font});
    record->PatchButton = form.add<gui::Button>(
        panel, {.x = 110, .y = 335, .width = 110, .height = 22, .text = "Patch!", .font = font});
    record->AboutButton = form.add<gui::Button>(
        panel, {.x = 220, .y = 335, .width = 105, .height = 22, .text = "About...", .font = font});
    record->BackupCheckBox = form.add<gui::CheckBox>(panel, {.x = 4, .y = 362, .width = 190, .height = 22,
                                                             .text = "Create a backup copy of the file",
                                                             .font = font});
    record->ImageShow1 = form.add<gui::Picture>(
        panel, {.x = 5, .y = 5, .width = 320, .height = 224,
                .bitmapResource = CarriedPictureIsWhole(patch::pictureResource) ? patch::pictureResource : ""});
    record->RecordGrid = form.add<gui::StringGrid>(panel, {.x = 77, .y = 85, .columns = 5, .rows = 5});
    // The handlers rely on every control; a window the system could not make ends the start here.
    if (!record->Label1 || !record->Memo1 || !record->SelectButton || !record->PatchButton ||
        !record->AboutButton || !record->BackupCheckBox || !record->ImageShow1 || !record->RecordGrid)
        return false;
    record->RecordGrid->setVisible(false);

    record->Memo1->setBackground(GetSysColor(COLOR_BTNFACE));
    record->SelectButton->onClick = gui::notify<&MainForm::SelectButtonClick>(record);
    record->PatchButton->onClick = gui::notify<&MainForm::PatchButtonClick>(record);
    record->AboutButton->onClick = gui::notify<&MainForm::AboutButtonClick>(record);
    form.onDrop = gui::fileDrop<&MainForm::Form1DropFiles>(record);
    // Run as administrator, the window still takes the files that the desktop drops on it.
    form.acceptDroppedFiles(Elevation->rights().elevated);
    form.setFocus(*record->SelectButton);

    CentreForm(form);
    // Greys the system menu's Size command before the window is first shown.
    form.makeNonResizable();
    SendMessageW(form.handle(), WM_INITMENU, 0, 0);

    record->Form1Create(*record);
    return true;
}

void MainForm::Form1Create(gui::Object&) {
    // Left empty when the system cannot tell; switching to it later then does nothing.
    StartDirectory = platform::currentDirectory();
    FileSelected = 0;
    Memo1->clear();

    // BaseName.txt beside the program (in the start directory, else in the program's folder)
    // takes precedence over the text the program carries.
    std::string program = platform::programPath();
    std::string baseName = BaseName(program);
    // Whatever stops the reading (no access, too big for the memory left, more than 512 KB)
    // leaves the memo empty. The limit bounds what showing it takes (its conversions to UTF-8
    // and on to UTF-16 come to at most about eight times its size), so that the runtime's reserve
    // can still give that when memory runs short (cxx_runtime/no_exceptions.cpp). The carried
    // text has the same limit.
    constexpr uint64_t textLimit = 512 * 1024;
    std::string textFile = BesideFile(program, baseName + ".txt");
    if (!textFile.empty()) {
        // Shown up to its first zero character, decoded as UTF-8, UTF-16 or the system code page.
        platform::FileContent text;
        platform::readWholeFile(textFile.c_str(), text, textLimit);
        Memo1->setText(DecodeText({reinterpret_cast<const char*>(text.data()), text.size()}).c_str());
    } else if (std::optional<std::string> carried = CarriedText(textLimit)) {
        Memo1->setText(carried->c_str());
    } else {
        // A size the system cannot tell reads as 0, like every failed look-up here.
        int64_t size = platform::fileSize(program.c_str());
        Memo1->append(DefaultMemoText(baseName, size < 0 ? 0 : size).c_str());
    }

    Label1->setText("     Status: waiting...");
    Form1->setText(baseName.c_str());
    // Still hidden: the window is first shown fully transparent.
    FadeInTimer->start();
    Form1->setOpacity(0);
    if (MusicHandOff(program, baseName)) {
        MusicItem = &Form1->make<gui::SystemMenuItem>(*Form1, "Music");
        MusicItem->setChecked(true);
        MusicItem->onChoose = gui::notify<&MainForm::MusicItemChoose>(this);
    }
}
