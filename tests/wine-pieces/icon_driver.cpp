// icon_driver PROGRAM OUT.ico: reads the icon group MAINICON and its images from PROGRAM's
// resources as the system does (the file loaded as data), checks that the system makes an icon
// of each image, and writes them as an .ico file: the directory, then the images in the group's
// order. Exit code 0 when every step worked; otherwise 1, with the reason on stdout.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/tool_main.h"
#include "platform/unicode.h"

namespace {

int fail(const char* why) {
    std::printf("failed: %s\n", why);
    return 1;
}

std::vector<BYTE> resource(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (!loaded) return {};
    const BYTE* data = static_cast<const BYTE*>(LockResource(loaded));
    return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

}  // namespace

int toolMain(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3) return fail("usage: icon_driver PROGRAM OUT.ico");
    HMODULE module = LoadLibraryExW(platform::toUtf16(arguments[1]).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return fail("cannot load the program as data");
    const std::vector<BYTE> group = resource(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (group.size() < 6) return fail("no icon group MAINICON");
    const size_t count = group[4] | group[5] << 8;
    if (group.size() < 6 + 14 * count) return fail("the icon group is cut short");
    if (LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group.data()), TRUE, 32, 32, 0) == 0)
        return fail("the system finds no image of 32 pixels in the group");

    std::vector<BYTE> directory(group.begin(), group.begin() + 6), images;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* entry = group.data() + 6 + 14 * i;
        const WORD id = static_cast<WORD>(entry[12] | entry[13] << 8);
        std::vector<BYTE> image = resource(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
        if (image.empty()) return fail("an image of the group is missing");
        const int size = entry[0] ? entry[0] : 256;
        HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                              size, size, 0);
        if (!icon) return fail("the system cannot make an icon of an image");
        DestroyIcon(icon);
        const DWORD offset = static_cast<DWORD>(6 + 16 * count + images.size());
        directory.insert(directory.end(), entry, entry + 12);
        for (int b = 0; b < 4; ++b) directory.push_back(static_cast<BYTE>(offset >> (8 * b)));
        images.insert(images.end(), image.begin(), image.end());
    }
    FreeLibrary(module);
    std::FILE* out = _wfopen(platform::toUtf16(arguments[2]).c_str(), L"wb");
    if (!out) return fail("cannot write the .ico file");
    std::fwrite(directory.data(), 1, directory.size(), out);
    std::fwrite(images.data(), 1, images.size(), out);
    std::fclose(out);
    std::printf("icon: %u images\n", static_cast<unsigned>(count));
    return 0;
}
