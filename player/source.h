// The byte sources a module is loaded from. The loader reads only through the ModuleReader in
// `source.reader`, so it does not know which source is in use. A caller picks one with
// UseSource, then calls source.reader.open() (the load must not go on when it fails),
// LoadModule, and source.reader.close():
//   memory:   UseSource(MemorySource, address, length in bytes)
//   file:     UseSource(FileSource, zero-terminated file name, 0)      (the length is not used)
//   resource: UseSource(ResourceSource, name or integer identifier, module handle)
#pragma once
#include <cstdint>

#include "platform/file.h"

namespace player {

struct ModuleReader {
    // Prepares the source; false when the file or resource cannot be opened, and the load must
    // not go on.
    bool (*open)();
    // Reads up to `count` bytes into `destination`. Bytes the source cannot deliver leave the
    // destination as it was; the read never reports how many arrived.
    void (*read)(void* destination, uint32_t count);
    // Moves the read position to `offset`, or by `offset` when `relative`.
    void (*seek)(int32_t offset, bool relative);
    void (*close)();
};

// A memory block. The read copies what lies between the cursor and the end and then advances
// the cursor by the full count; a seek beyond the end or below 0 is ignored.
extern const ModuleReader MemorySource;
// A file opened for shared reading, read with the platform's file reading.
extern const ModuleReader FileSource;
// An RT_RCDATA resource of a loaded module; read and seek as for memory. The resource is neither
// unlocked nor freed.
extern const ModuleReader ResourceSource;

struct SourceState {
    // Byte count of the memory block or resource; for the resource source the module handle
    // until open replaces it by the resource size.
    uintptr_t size;
    // Read position of the memory and resource sources. 64 bits: it advances by the full count
    // past the end and must never wrap round into a position before the block.
    int64_t cursor;
    const void* base;  // the memory block, the loaded resource, or the file name
    ModuleReader reader;
    platform::File file;  // the file source's file, open during loading only
};

extern SourceState source;

// Selects the reader and sets base, size and cursor (0) for the next load.
void UseSource(const ModuleReader& reader, const void* base, uintptr_t size);

}  // namespace player
