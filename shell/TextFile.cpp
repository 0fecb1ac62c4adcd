#include "shell/TextFile.h"

#include "platform/file.h"

TextBuffer TextFileContent(const char* path) {
    platform::File file;
    if (!file.open(path, platform::File::Mode::ReadShared)) return {};
    int64_t size = file.size();
    if (size <= 0 || size >= UINT32_MAX) return {};
    // Allocated without ending the program when the memory is short.
    TextBuffer text(static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1)));
    if (!text || file.read(text.get(), static_cast<uint32_t>(size)) != size) return {};
    text.get()[size] = '\0';
    return text;
}
