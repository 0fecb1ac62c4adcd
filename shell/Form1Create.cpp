#include "platform/file.h"
#include "platform/path.h"
#include "platform/whole_file.h"
#include "shell/BaseName.h"
#include "shell/DefaultMemoText.h"
#include "shell/MusicHandOff.h"
#include "shell/Unit1.h"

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
