// Putting a file in another's place on the Windows side, run under Wine: the result takes the
// replaced file's name and attributes, the replaced file can stay as a backup (replacing a file of
// that name), names may be relative to the current folder, and a file another handle holds open
// without sharing it for deletion is refused and left as it was; creating a file empties one
// already there. Prints one line per check; exit code
// 0 when all pass.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/path.h"
#include "platform/replace_file.h"
#include "platform/unicode.h"

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    if (!ok) ++failures;
}

bool makeFile(const std::string& path, const std::string& bytes) {
    platform::File file;
    return file.create(path.c_str()) && file.write(bytes.data(), static_cast<uint32_t>(bytes.size())) && file.close();
}

std::string content(const std::string& path) {
    platform::File file;
    if (!file.open(path.c_str(), platform::File::Mode::ReadShared)) return "(missing)";
    char buffer[256];
    const int64_t got = file.read(buffer, sizeof buffer);
    return got < 0 ? "(unreadable)" : std::string(buffer, static_cast<size_t>(got));
}

DWORD attributes(const std::string& path) { return GetFileAttributesW(platform::toUtf16(path).c_str()); }

}  // namespace

int main() {
    wchar_t folderWide[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, folderWide);
    check(n > 0 && n <= MAX_PATH, "the system's temporary folder");
    const std::string folder = platform::toUtf8(std::wstring(folderWide, n)) + "replace-\u0141\u00f3d\u017a\\";
    CreateDirectoryW(platform::toUtf16(folder).c_str(), nullptr);
    const std::string target = folder + "data.bin", result = folder + "data.bin.new",
                      backup = folder + "data.bin_backup";

    check(makeFile(target, "original") && makeFile(result, "result"), "files made");
    check(makeFile(result, "result"), "creating a file again empties it");
    check(content(result) == "result", "the file made again holds only the new bytes");
    SetFileAttributesW(platform::toUtf16(target).c_str(), FILE_ATTRIBUTE_HIDDEN);
    check(platform::replaceFile(target.c_str(), result.c_str()), "replaced");
    check(content(target) == "result", "the target holds the result");
    check(attributes(result) == INVALID_FILE_ATTRIBUTES, "the result's own name is gone");
    check((attributes(target) & FILE_ATTRIBUTE_HIDDEN) != 0, "the target keeps its attributes");
    SetFileAttributesW(platform::toUtf16(target).c_str(), FILE_ATTRIBUTE_NORMAL);

    check(makeFile(backup, "an older backup") && makeFile(result, "second"), "files made again");
    check(platform::replaceFile(target.c_str(), result.c_str(), backup.c_str()), "replaced with a backup");
    check(content(target) == "second", "the target holds the second result");
    check(content(backup) == "result", "the backup holds the replaced file");

    // Another handle holds the target open, sharing it for reading and writing but not deletion.
    check(makeFile(result, "third"), "a third result made");
    HANDLE held = CreateFileW(platform::toUtf16(target).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    check(held != INVALID_HANDLE_VALUE, "the target held open");
    check(!platform::replaceFile(target.c_str(), result.c_str(), backup.c_str()), "a held target is refused");
    std::printf("info: the refusal: %s\n", platform::errorText(platform::lastError()).c_str());
    CloseHandle(held);
    check(content(target) == "second", "the held target is as it was");
    check(content(result) == "third", "the result is still there");
    check(content(backup) == "result", "the backup is as it was");

    // Names relative to the current folder, without and with a backup.
    check(platform::setCurrentDirectory(folder), "the folder made current");
    check(makeFile("relative.new", "relative result") && makeFile("relative.bin", "relative original"),
          "files made by relative names");
    check(platform::replaceFile("relative.bin", "relative.new"), "replaced by relative names");
    check(content(folder + "relative.bin") == "relative result", "the relative target holds the result");
    check(makeFile("relative.new", "again"), "a result made again by its relative name");
    check(platform::replaceFile("relative.bin", "relative.new", "relative.bin_backup"),
          "replaced by relative names with a backup");
    check(content(folder + "relative.bin_backup") == "relative result", "the relative backup holds the replaced file");
    DeleteFileW(platform::toUtf16(folder + "relative.bin").c_str());
    DeleteFileW(platform::toUtf16(folder + "relative.bin_backup").c_str());
    SetCurrentDirectoryW(L"C:\\");

    DeleteFileW(platform::toUtf16(target).c_str());
    DeleteFileW(platform::toUtf16(result).c_str());
    DeleteFileW(platform::toUtf16(backup).c_str());
    RemoveDirectoryW(platform::toUtf16(folder).c_str());
    std::printf("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
