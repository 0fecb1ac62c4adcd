#include "shell/self_copy.h"

#include "patch/backup_path.h"
#include "platform/file.h"
#include "platform/held_file.h"
#include "platform/path.h"

namespace {

platform::HeldFile held;

// Copies the program file into the new, empty self copy. Returns false on a failed read or write.
bool copyProgram(const std::string& program, platform::HeldFile& copy) {
    platform::File in;
    if (!in.open(program.c_str(), platform::File::Mode::ReadShared)) return false;
    uint8_t block[1 << 15];
    for (;;) {
        const int64_t got = in.read(block, sizeof block);
        if (got <= 0) return got == 0;
        if (!copy.write(block, static_cast<uint32_t>(got))) return false;
    }
}

}  // namespace

SelfCopyPlaces SelfCopyPlacesOf(const std::string& program) {
    SelfCopyPlaces places;
    places.beside = patch::backupPathOf(program);
    const std::string folder = platform::temporaryFolder();
    if (!folder.empty()) places.temporary = folder + platform::fileNameOf(places.beside);
    places.held = held.path();
    return places;
}

std::vector<std::string> SelfCopyNames(const std::string& program, uint32_t instance) {
    const SelfCopyPlaces places = SelfCopyPlacesOf(program);
    const std::string own = "-" + std::to_string(instance);
    std::vector<std::string> names = {places.beside, places.beside + own};
    if (!places.temporary.empty()) names.insert(names.end(), {places.temporary, places.temporary + own});
    return names;
}

bool MakeSelfCopy(const std::string& program, uint32_t instance) {
    held.release();
    // Whatever stops one name (a file there, a folder that refuses it, a full disk) may not stop
    // the next.
    for (const std::string& name : SelfCopyNames(program, instance)) {
        if (!held.create(name.c_str())) continue;
        if (copyProgram(program, held)) return true;
        held.release();
    }
    return false;
}

std::string SelfCopyPath() { return held.path(); }

void ReleaseSelfCopy() { held.release(); }
