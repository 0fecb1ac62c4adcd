#include "platform/resource.h"

#include <string>
#include <vector>

namespace platform {

namespace {
struct Entry {
    uintptr_t module;
    uint32_t type;
    uintptr_t id;      // integer identifier, or 0 for a named resource
    std::string name;  // the name of a named resource
    ResourceData data;
};

std::vector<Entry>& table() {
    static std::vector<Entry> entries;
    return entries;
}

// Integer identifiers travel in the place of the name pointer, as on Windows.
bool isIdentifier(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

bool matches(const Entry& entry, uintptr_t module, uint32_t type, const char* name) {
    if (entry.module != module || entry.type != type) return false;
    if (isIdentifier(name)) return entry.id == reinterpret_cast<uintptr_t>(name);
    return entry.id == 0 && entry.name == name;
}
}  // namespace

bool findDataResource(uintptr_t module, const char* name, ResourceData& found) {
    return findResource(module, 10, name, found);
}

bool findResource(uintptr_t module, uint32_t type, const char* name, ResourceData& found) {
    for (const Entry& entry : table()) {
        if (matches(entry, module, type, name)) {
            found = entry.data;
            return true;
        }
    }
    return false;
}

void addDataResource(uintptr_t module, const char* name, ResourceData data) { addResource(module, 10, name, data); }

void addResource(uintptr_t module, uint32_t type, const char* name, ResourceData data) {
    for (Entry& entry : table()) {
        if (matches(entry, module, type, name)) {
            entry.data = data;
            return;
        }
    }
    if (isIdentifier(name))
        table().push_back({module, type, reinterpret_cast<uintptr_t>(name), std::string(), data});
    else
        table().push_back({module, type, 0, std::string(name), data});
}

}  // namespace platform
