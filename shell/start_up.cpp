// Start-up: BuildMainForm makes the window and its components and ends with Form1Create, which
// fills them in, starts the fade-in and hands the music to the player.
#include <memory>

#include "gui/application.h"
#include "gui/font.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/whole_file.h"
#include "shell/Unit1.h"
#include "shell/centring.h"
#include "shell/info_text.h"
#include "shell/music_hand_off.h"
#include "shell/program_file.h"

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
char StartDirectory[MAX_PATH + 1] = {};
uint32_t FileSelected = 0;

void BuildMainForm(MainForm*& instance) {
    auto* record = new MainForm;
    instance = record;

    auto owner = std::make_unique<gui::Form>("Form1", 182, 132);
    gui::Form& form = *owner;
    record->Form1 = &form;
    gui::setMainWindow(std::move(owner));
    form.own(std::unique_ptr<gui::Object>(record));
    form.setClientSize(337, 393);
    form.onClose = gui::closeQuery<&MainForm::Form1Close>(record);

    record->FadeInTimer = &form.make<gui::Timer>(form, 1u);
    record->FadeInTimer->onTick = gui::notify<&MainForm::FadeInTimerTick>(record);
    record->OpenDialog = &form.make<gui::OpenDialog>(form);
    record->FadeOutTimer = &form.make<gui::Timer>(form, 1u);
    record->FadeOutTimer->onTick = gui::notify<&MainForm::FadeOutTimerTick>(record);

    // Positions inside the panel are relative to its client area, inside the raised edge.
    const gui::Font& font = form.make<gui::Font>("MS Sans Serif", 11);
    gui::Panel& panel = form.make<gui::Panel>(form, 0, 0, 337, 393);
    record->BackgroundPanel = &panel;
    record->Label1 = &form.make<gui::Label>(panel, 194, 366, 132, 22, "Label1");
    record->Label1->setFont(font);
    record->Memo1 = &form.make<gui::Memo>(panel, 5, 237, 320, 89, "Memo1\r\n");
    record->Memo1->setFont(font);
    record->SelectButton = &form.make<gui::Button>(panel, 5, 335, 105, 22, "Select file");
    record->SelectButton->setFont(font);
    record->PatchButton = &form.make<gui::Button>(panel, 110, 335, 110, 22, "Patch!");
    record->PatchButton->setFont(font);
    record->AboutButton = &form.make<gui::Button>(panel, 220, 335, 105, 22, "About...");
    record->AboutButton->setFont(font);
    record->BackupCheckBox = &form.make<gui::CheckBox>(panel, 4, 362, 190, 22, "Create a backup copy of the file");
    record->BackupCheckBox->setFont(font);
    record->ImageShow1 = &form.make<gui::Picture>(panel, 5, 5, 320, 224, "FORM1_IMAGESHOW1_BRUSH_BMP");
    record->RecordGrid = &form.make<gui::StringGrid>(panel, 77, 85, 5, 5);
    record->RecordGrid->setVisible(false);

    record->Memo1->setBackground(GetSysColor(COLOR_BTNFACE));
    record->SelectButton->onClick = gui::notify<&MainForm::SelectButtonClick>(record);
    record->PatchButton->onClick = gui::notify<&MainForm::PatchButtonClick>(record);
    record->AboutButton->onClick = gui::notify<&MainForm::AboutButtonClick>(record);

    CentreForm(form);
    // Greys the system menu's Size command before the window is first shown.
    form.makeNonResizable();
    SendMessageA(form.handle(), WM_INITMENU, 0, 0);

    record->Form1Create(*record);
}

void MainForm::Form1Create(gui::Object&) {
    // Left empty when the directory does not fit; switching to it later then does nothing.
    GetCurrentDirectoryA(sizeof StartDirectory, StartDirectory);
    FileSelected = 0;
    Memo1->clear();

    // The optional files are looked up by relative name, so in the start directory.
    std::string program = platform::programPath();
    std::string baseName = BaseName(program);
    std::string textFile = baseName + ".txt";
    if (platform::isRegularFile(textFile.c_str())) {
        // Shown up to its first zero byte. Whatever stops the reading (no access, too big for the
        // memory left) leaves the memo empty.
        platform::FileContent text;
        platform::readWholeFile(textFile.c_str(), text);
        Memo1->setText(text.text());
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
    MusicHandOff(baseName);
}
