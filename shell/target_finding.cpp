// The search for the file this patch was made for, on a thread of its own, and what the window
// does with its result.
#include "shell/target_finding.h"

#include <atomic>
#include <optional>
#include <string>

#include "gui/application.h"
#include "patch/bps_check.h"
#include "patch/bps_engine.h"
#include "platform/path.h"
#include "platform/thread.h"
#include "shell/Unit1.h"
#include "shell/carried_pieces.h"
#include "shell/shortening.h"
#include "shell/target_search.h"

namespace {

// Shared with the search's thread: set before it starts, read by it, and its result read only
// once `done` says it is there.
struct Search {
    SearchPlaces places;
    std::optional<patch::CheckData> check;  // empty: the search reads the program's BPS patch
    gui::Form* form = nullptr;
    SearchResult result;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    platform::Thread thread;
};
Search Running;

// What the header and footer of the program's BPS patch say; empty where the patch cannot be read.
std::optional<patch::CheckData> BpsCheckData(const std::string& program) {
    patch::BpsHeader header;
    if (!patch::checkBpsPatch(program, nullptr, header).ok()) return std::nullopt;
    return patch::checkDataOf(header);
}

// Finds nothing where the program's patch cannot be read.
void RunSearch() {
    if (!Running.check) Running.check = BpsCheckData(Running.places.program);
    if (Running.check) Running.result = SearchForTarget(Running.places, *Running.check, Running.stop);
    Running.done = true;
    Running.form->signal();
}

// A folder as a search place: ending in a folder separator.
std::string asFolder(std::string folder) {
    if (folder.empty()) return folder;
    const char last = folder.back();
    for (const char* s = platform::folderSeparators; *s; ++s)
        if (*s == last) return folder;
    return folder + '\\';
}

// The status line: `start` and the file's name, shortened to fit.
void ShowInStatus(MainForm& self, const std::string& start, const std::string& path) {
    const std::string name = ShortenedToFit(platform::fileNameOf(path), [&](const std::string& shown) {
        return self.Label1->fitsOneLine(start + shown);
    });
    self.Label1->setText((start + name).c_str());
}

}  // namespace

void StartTargetSearch(MainForm& self) {
    if (Running.thread.exists()) return;
    const std::string program = platform::programPath();
    Running.check = CarriedCheckData();
    // Locating the patch reads the program's image only; its IPS patch tells nothing of the file.
    patch::PatchFormat format = patch::PatchFormat::Ips;
    if (!Running.check && (!patch::patchFormatOf(program, format).ok() || format != patch::PatchFormat::Bps)) return;
    Running.places = {{platform::folderOf(program), asFolder(StartDirectory)}, program};
    Running.form = self.Form1;
    if (Running.thread.start(RunSearch)) self.Label1->setText("     Status: looking for the file...");
}

void StopTargetSearch() {
    Running.stop = true;
    Running.thread.join();
}

// The search's result: a file found is selected as "Select file" selects it (its checks and
// questions included), unless the user has already chosen a file or is busy with a dialog or a
// message; the dialog then at least opens in its folder.
void MainForm::TargetSearchDone(gui::Object&) {
    // After a close request the window only fades out.
    if (!Running.done.exchange(false) || Running.stop) return;
    Running.thread.join();
    MainForm& self = *MainFormInstance;
    const SearchResult& result = Running.result;
    if (result.kind == SearchResult::Kind::Found)
        self.OpenDialog->setInitialFolder(platform::folderOf(result.path));
    if (gui::handlerRunning() || FileSelected || !self.OpenDialog->fileName().empty()) {
        if (!FileSelected) self.Label1->setText("     Status: waiting...");
        return;
    }
    gui::HandlerScope running;
    self.Label1->setText("     Status: waiting...");
    switch (result.kind) {
    case SearchResult::Kind::Found:
        SelectGivenFile(self, result.path);
        if (FileSelected) ShowInStatus(self, "     Status: found ", result.path);
        break;
    case SearchResult::Kind::AlreadyPatched:
        ShowInStatus(self, "     Status: patched: ", result.path);
        break;
    case SearchResult::Kind::Nothing:
    case SearchResult::Kind::Stopped:
        break;
    }
}
