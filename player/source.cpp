/*
 * Serves module bytes from memory, a resource or a file through interchangeable tables of
 * functions. UseSource fills the one shared state, open makes it ready, and read and seek then
 * work on it until close. Memory and resources move the shared cursor, while the file functions
 * leave it alone and go through the file object.
 */
#include "player/source.h"

#include <cstring>

#include "platform/resource.h"

namespace player {

SourceState source;

void UseSource(const ModuleReader& reader, const void* base, uintptr_t size) {
    source.reader = reader;
    source.base = base;
    source.size = size;
    source.cursor = 0;
}

namespace {

// Memory and resource sources share read and seek: both work on base, size and cursor.
void readBlock(void* destination, uint32_t count) {
    // Signed, so a cursor past the end copies nothing. With size 10, cursor 8 and count 4, two
    // bytes are copied and the cursor becomes 12; the next read finds -2 available.
    int64_t available = int64_t(source.size) - source.cursor;
    int64_t n = available < int64_t(count) ? available : int64_t(count);
    if (n > 0) {
        const uint8_t* from = static_cast<const uint8_t*>(source.base) + source.cursor;
        if (n == 1)  // pattern data comes a byte at a time
            *static_cast<uint8_t*>(destination) = *from;
        else
            std::memcpy(destination, from, size_t(n));
    }
    source.cursor += count;
}

void seekBlock(int32_t offset, bool relative) {
    int64_t position = relative ? source.cursor + offset : int64_t(offset);
    if (position >= 0 && position <= int64_t(source.size)) source.cursor = position;
}

bool openMemory() { return true; }
void closeNothing() {}

bool openResource() {
    platform::ResourceData found;
    if (!platform::findDataResource(source.size, static_cast<const char*>(source.base), found))
        return false;
    // Replaces the module handle and resource name that the lookup has just used, so opening again
    // needs a new UseSource first.
    source.size = found.size;
    source.base = found.base;
    source.cursor = 0;
    return true;
}

bool openFile() {
    return source.file.open(static_cast<const char*>(source.base), platform::File::Mode::ReadShared);
}

void readFile(void* destination, uint32_t count) { source.file.read(destination, count); }

void seekFile(int32_t offset, bool relative) {
    source.file.seek(offset, relative ? platform::File::From::Current : platform::File::From::Begin);
}

void closeFile() { source.file.close(); }

}  // namespace

const ModuleReader MemorySource = {openMemory, readBlock, seekBlock, closeNothing};
const ModuleReader ResourceSource = {openResource, readBlock, seekBlock, closeNothing};
const ModuleReader FileSource = {openFile, readFile, seekFile, closeFile};

}  // namespace player
