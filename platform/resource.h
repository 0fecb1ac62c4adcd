// Resources of a loaded module, raw data (RT_RCDATA) above all. Win32: FindResourceW, SizeofResource,
// LoadResource; the resource is never unlocked or freed. POSIX has no executable resources, so
// blocks linked into a test are registered in a table instead.
#pragma once
#include <cstdint>

namespace platform {

struct ResourceData {
    const void* base = nullptr;
    uint32_t size = 0;
};

// Finds the RT_RCDATA resource `name` (a zero-terminated name, or an integer identifier below
// 0x10000 passed in its place) of the module `module`, where 0 is the program itself. Returns
// false when it cannot be found or loaded.
bool findDataResource(uintptr_t module, const char* name, ResourceData& found);

// Finds a resource of any numeric type (2 for a bitmap, say) the same way.
bool findResource(uintptr_t module, uint32_t type, const char* name, ResourceData& found);

// Makes `data` findable as the resource `name` of `module` (POSIX builds only, for tests).
void addDataResource(uintptr_t module, const char* name, ResourceData data);
void addResource(uintptr_t module, uint32_t type, const char* name, ResourceData data);

}  // namespace platform
