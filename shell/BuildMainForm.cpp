#include <memory>

#include "gui/application.h"
#include "gui/font.h"
#include "shell/CentreForm.h"
#include "shell/Unit1.h"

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
