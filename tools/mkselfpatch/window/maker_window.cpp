#include "tools/mkselfpatch/window/maker_window.h"

#include <memory>
#include <string>

#include "gui/application.h"
#include "gui/controls.h"
#include "gui/edit.h"
#include "gui/font.h"
#include "gui/form.h"
#include "gui/open_dialog.h"
#include "platform/console.h"
#include "tools/mkselfpatch/make.h"
#include "tools/mkselfpatch/options.h"
#include "tools/mkselfpatch/window/choices.h"

namespace mkselfpatch {

namespace {

// One file to choose: the line above its field, its button, what its dialog offers, and where
// its name goes. The save field's dialog is the save dialog, for programs.
struct Field {
    const char* label;
    const char* button;
    const char* filter;
    std::string Choices::*choice;
    bool save;
};

const Field fields[] = {
    {"ORIGINAL: the file as your users have it", "Original...", "All files|*.*", &Choices::original, false},
    {"MODIFIED: your changed copy of it", "Modified...", "All files|*.*", &Choices::modified, false},
    {"Text shown in the patch program's window (optional)", "Text...", "Text files|*.txt|All files|*.*",
     &Choices::txt, false},
    {"Music played by the patch program (optional)", "Music...", "XM modules|*.xm|All files|*.*", &Choices::xm,
     false},
    {"Picture at the top of its window (optional)", "Picture...", "Pictures|*.png;*.bmp|All files|*.*",
     &Choices::picture, false},
    {"Icon of the patch program (optional)", "Icon...", "Icons|*.ico;*.png|All files|*.*", &Choices::icon, false},
    {"Save the patch program as", "Save as...", "Programs|*.exe|All files|*.*", &Choices::output, true},
};
constexpr int fieldCount = sizeof fields / sizeof fields[0];

constexpr int margin = 10, rowHeight = 50, width = 540, buttonWidth = 90;

// The form's record: its controls and their handlers.
struct MakerWindow : gui::Object {
    gui::OpenDialog* dialog = nullptr;
    gui::Edit* edits[fieldCount] = {};
    gui::Button* browse[fieldCount] = {};

    void BrowseClick(gui::Object& sender);
    void MakeClick(gui::Object& sender);
};

void MakerWindow::BrowseClick(gui::Object& sender) {
    for (int i = 0; i < fieldCount; ++i) {
        if (&sender != browse[i]) continue;
        dialog->setTitle(fields[i].label);
        dialog->setFilter(fields[i].filter);
        dialog->setSaving(fields[i].save ? "exe" : "");
        switch (dialog->execute()) {
        case gui::OpenDialog::Outcome::Chosen: edits[i]->setText(dialog->fileName().c_str()); break;
        case gui::OpenDialog::Outcome::Cancelled: break;
        case gui::OpenDialog::Outcome::Failed: gui::showMessage(dialog->failure().c_str()); break;
        }
    }
}

void MakerWindow::MakeClick(gui::Object&) {
    Choices choices;
    for (int i = 0; i < fieldCount; ++i) choices.*fields[i].choice = edits[i]->text();
    Options options;
    std::string problem;
    if (parseOptions(commandLineOf(choices), options, problem) != Parsed::Run) {
        gui::showMessage(("mkselfpatch: " + problem).c_str());
        return;
    }
    // What the tool wrote says what it made or why it made nothing, as on the console.
    std::string said;
    {
        platform::ConsoleCapture capture;
        makeSelfPatch(options);
        said = capture.text();
    }
    while (!said.empty() && said.back() == '\n') said.pop_back();
    gui::showMessage(said.c_str());
}

std::unique_ptr<gui::Form> buildMakerWindow() {
    auto form = std::make_unique<gui::Form>(gui::Form::Settings{.text = "mkselfpatch", .x = CW_USEDEFAULT, .y = 0});
    if (!form->exists()) return nullptr;
    MakerWindow& window = form->make<MakerWindow>();
    window.dialog = &form->make<gui::OpenDialog>(*form);
    const gui::Font* font = &form->make<gui::Font>("MS Sans Serif", 11);
    const int fieldWidth = width - 2 * margin - buttonWidth - 5;
    for (int i = 0; i < fieldCount; ++i) {
        const int y = margin + i * rowHeight;
        form->add<gui::Label>(*form, {.x = margin, .y = y, .width = width - 2 * margin, .height = 16,
                                      .text = fields[i].label, .font = font});
        window.edits[i] = form->add<gui::Edit>(*form, {.x = margin, .y = y + 18, .width = fieldWidth, .height = 22,
                                                       .text = "", .font = font});
        window.browse[i] = form->add<gui::Button>(*form, {.x = width - margin - buttonWidth, .y = y + 18,
                                                          .width = buttonWidth, .height = 22,
                                                          .text = fields[i].button, .font = font});
        if (!window.edits[i] || !window.browse[i]) return nullptr;
        window.browse[i]->onClick = gui::notify<&MakerWindow::BrowseClick>(&window);
    }
    const int bottom = margin + fieldCount * rowHeight;
    gui::Button* make = form->add<gui::Button>(*form, {.x = width - margin - 160, .y = bottom, .width = 160,
                                                       .height = 26, .text = "Make patch program", .font = font});
    if (!make) return nullptr;
    make->onClick = gui::notify<&MakerWindow::MakeClick>(&window);
    form->setClientSize(width, bottom + 26 + margin);
    form->makeNonResizable();
    return form;
}

}  // namespace

int runMakerWindow() {
    std::unique_ptr<gui::Form> form = buildMakerWindow();
    if (!form) return 1;
    gui::setMainWindow(std::move(form));
    return gui::run();
}

}  // namespace mkselfpatch
