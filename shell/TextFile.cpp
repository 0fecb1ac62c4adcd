#include "shell/TextFile.h"

#include <cstring>

#include "platform/file.h"

std::string TextFileContent(const char* path) {
    platform::File file;
    if (!file.open(path, platform::File::Mode::ReadShared)) return {};
    int64_t size = file.size();
    if (size <= 0 || size > UINT32_MAX) return {};
    std::string text(static_cast<size_t>(size), '\0');
    if (file.read(&text[0], static_cast<uint32_t>(size)) != size) return {};
    text.resize(std::strlen(text.c_str()));
    return text;
}
