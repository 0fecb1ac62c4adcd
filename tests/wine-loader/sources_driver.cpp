// Windows side of the module sources and the private heap: the module built into this program
// as a resource loads through ResourceSource (by name and by identifier), MemorySource and
// FileSource into identical records. Prints one line per check; exit code 0 when all pass.
//   sources_driver.exe COPY_PATH     (where the file source's copy of the module is written)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "player/heap.h"
#include "player/loader.h"
#include "player/records.h"
#include "player/source.h"
#include "support/song_snapshot.h"

namespace {

int failures = 0;

// Counts a failure and goes on, so that one run prints a line for every check it reaches.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

// What base and size mean depends on the reader: a resource name or number and the module handle,
// the bytes and their count, or a path and 0. If the source does not open, snapshot stays as the
// caller gave it.
bool load(const player::ModuleReader& reader, const void* base, uintptr_t size,
          std::vector<uint8_t>& snapshot) {
    if (!player::CreatePlayerHeap()) return false;
    player::UseSource(reader, base, size);
    if (!player::source.reader.open()) return false;
    const bool loaded = player::LoadModule();
    player::source.reader.close();
    snapshot = xmtest::snapshotSong();
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: sources_driver COPY_PATH\n");
        return 2;
    }
    const uintptr_t self = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));

    std::vector<uint8_t> byName, byNumber, fromMemory, fromFile;
    check(load(player::ResourceSource, "MUSIC", self, byName), "resource by name loads");
    // Taken from player::source right after the first load, because the next UseSource sets
    // another base and size. The copy then feeds both the memory source and the file.
    const std::vector<uint8_t> bytes(
        static_cast<const uint8_t*>(player::source.base),
        static_cast<const uint8_t*>(player::source.base) + player::source.size);
    check(bytes.size() > 336, "resource size replaces the module handle");
    check(load(player::ResourceSource, MAKEINTRESOURCEA(7), self, byNumber),
          "resource by identifier loads");
    check(load(player::MemorySource, bytes.data(), bytes.size(), fromMemory), "memory loads");
    std::printf("heap footprint: %u bytes\n", unsigned(player::PlayerHeapFootprint()));
    check(player::PlayerHeapFootprint() >= fromMemory.size() / 2, "heap holds the song");

    // The file must be closed before FileSource reads it, since bytes may still wait in the
    // stream's buffer until then.
    FILE* copy = std::fopen(argv[1], "wb");
    check(copy != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), copy) == bytes.size(),
          "file copy written");
    if (copy != nullptr) std::fclose(copy);
    check(load(player::FileSource, argv[1], 0, fromFile), "file loads");

    // All three are compared with the memory snapshot, which makes them equal to each other as
    // well. Snapshots left empty by failed loads would also agree, but the load checks above have
    // counted those failures.
    check(byName == fromMemory, "resource by name gives the memory records");
    check(byNumber == fromMemory, "resource by identifier gives the memory records");
    check(fromFile == fromMemory, "file gives the memory records");

    // Only open is called for these two, so neither a load nor a close follows.
    player::UseSource(player::ResourceSource, "NOSUCHMUSIC", self);
    check(!player::source.reader.open(), "a missing resource does not open");
    player::UseSource(player::FileSource, "Z:\\nonexistent\\music.xm", 0);
    check(!player::source.reader.open(), "a missing file does not open");

    player::DestroyPlayerHeap();
    check(player::AllocZeroed(16) == nullptr, "no allocation after the heap is gone");
    std::printf("%s\n", failures == 0 ? "sources agree" : "sources disagree");
    return failures == 0 ? 0 : 1;
}
