// The platform layer's Windows side where it differs from the POSIX side, run under Wine: file
// names ("\", "/" and a drive's ":" separate folders), the program's own path, names outside the
// system code page through every file operation, the current directory and the text of the system
// code page, file identity (which the system answers by volume and file index), full paths, the
// temporary folder, which refusals want administrator rights, and a HeldFile. Prints
// one line per check; exit code 0 when all pass.
#include <windows.h>

#include <cstdio>
#include <string>

#include "path_cases.h"
#include "platform/code_page.h"
#include "platform/file.h"
#include "platform/file_identity.h"
#include "platform/held_file.h"
#include "platform/path.h"
#include "platform/unicode.h"

namespace {

// Raised by both check() overloads and turned into the exit code by main(); a failed check does
// not stop the run.
int failures = 0;

// Compares two texts and prints the call with its result; the last three arguments are empty on a
// pass and otherwise add the expected text.
void check(const std::string& got, const std::string& expected, const char* what, const char* path) {
    bool ok = got == expected;
    std::printf("%s: %s(%s) = \"%s\"%s%s%s\n", ok ? "ok" : "FAIL", what, path, got.c_str(),
                ok ? "" : " (expected \"", ok ? "" : expected.c_str(), ok ? "" : "\")");
    if (!ok) ++failures;
}

// For conditions with no text to compare: `what` alone has to tell which check failed.
void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// The system's own UTF-8, apart from the code under test.
std::string systemUtf8(const std::wstring& text) {
    // The first call has no buffer and returns the size needed. As the text's length is passed
    // explicitly, no terminator is counted and the result has exactly n bytes.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// True for folders as well as files.
bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool makeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
    // CloseHandle stands first so that the handle is closed even when the write failed; an open
    // handle with share mode 0 would block every later open.
    return CloseHandle(file) && ok;
}

// Every file operation on a folder and a file whose names lie outside the system code page, made
// and checked with the system's wide functions directly.
void namesOutsideTheCodePage() {
    wchar_t temporary[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temporary);
    // GetTempPathW returns the length without the terminator when the path fits, and the size it
    // needs when it does not, hence the upper bound.
    check(n > 0 && n <= MAX_PATH, "the system's temporary folder");
    // U+1F600 needs two UTF-16 units and four UTF-8 bytes, so the folder name also tests surrogate
    // pairs.
    const std::wstring folderWide = std::wstring(temporary, n) + L"U\u017Cytkownik-\u65E5\u672C-\U0001F600";
    const std::wstring fileWide = folderWide + L"\\\u0141\u00F3d\u017A-\u65E5\u672C.bin";
    const std::string folder = systemUtf8(folderWide);
    // The file name's UTF-8 is written out by hand, so it must be kept in step with the wide name
    // above.
    const std::string file = folder + "\\\xC5\x81\xC3\xB3" "d\xC5\xBA-\xE6\x97\xA5\xE6\x9C\xAC.bin";  // Łódź-日本.bin
    check(CreateDirectoryW(folderWide.c_str(), nullptr) != 0, "the folder made");
    check(makeFile(fileWide, "0123456789"), "the file made");

    check(platform::isRegularFile(file.c_str()), "isRegularFile finds the file");
    check(!platform::isRegularFile(folder.c_str()), "isRegularFile: the folder is no file");
    check(std::to_string(platform::fileSize(file.c_str())), "10", "fileSize", "Łódź-日本.bin");
    platform::File opened;
    // Sixteen zeroed bytes for a ten-byte file: the read must report 10, and the zeros left over
    // end the string compared below.
    char bytes[16] = {};
    check(opened.open(file.c_str(), platform::File::Mode::ReadWriteShared) && opened.read(bytes, sizeof bytes) == 10,
          "File opens and reads the file");
    check(std::string(bytes), "0123456789", "File::read", "Łódź-日本.bin");
    check(opened.close(), "File closes the file");

    const std::string copy = file + "_backup";
    // The wide function looks for the copy by its real name; a name garbled the same way on
    // writing and reading would get past the platform layer's own lookup.
    check(platform::copyFile(file.c_str(), copy.c_str()) && exists(fileWide + L"_backup"),
          "copyFile makes the copy under its own name");
    check(platform::deleteFile(copy.c_str()) && !exists(fileWide + L"_backup"), "deleteFile removes it");

    const std::string missing = folder + "\\\xE6\x9C\xAC-missing.bin";  // 本-missing.bin
    // The folder exists, so only the last part is missing and the system reports "file not found".
    // The && makes sure that the error is read after the open has failed.
    check(!opened.open(missing.c_str(), platform::File::Mode::ReadShared) &&
              platform::lastError() == ERROR_FILE_NOT_FOUND,
          "a missing file is not found, not an invalid name");

    const std::string before = platform::currentDirectory();
    check(platform::setCurrentDirectory(folder), "setCurrentDirectory to the folder");
    check(platform::currentDirectory(), folder, "currentDirectory", "after setCurrentDirectory");
    check(platform::isRegularFile("\xC5\x81\xC3\xB3" "d\xC5\xBA-\xE6\x97\xA5\xE6\x9C\xAC.bin"),
          "a relative name is found in the current directory");
    // Has to happen before the cleanup: Windows does not remove a folder that is a process's
    // current directory.
    check(platform::setCurrentDirectory(before) && platform::currentDirectory() == before,
          "the directory before is current again");
    check(!platform::setCurrentDirectory(missing), "setCurrentDirectory refuses a missing folder");

    // The file goes first, because RemoveDirectoryW takes only an empty folder.
    DeleteFileW(fileWide.c_str());
    RemoveDirectoryW(folderWide.c_str());
}

// A path longer than MAX_PATH: nothing on the way cuts it short.
void longPath() {
    wchar_t temporary[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temporary);
    std::wstring folder(temporary, n);
    std::wstring made[4];
    // CreateDirectoryW makes one level at a time, so each is made in turn and remembered. Four
    // levels of 90 characters and a separator add 4 * 91 = 364, already beyond MAX_PATH (260),
    // while each single name stays below the usual limit of 255.
    for (std::wstring& level : made) {
        folder += std::wstring(90, L'\u0141') + L"\\";
        level = folder;
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    const std::wstring fileWide = folder + L"long.bin";
    check(makeFile(fileWide, "xyz"), "a file more than MAX_PATH characters down");
    const std::string file = systemUtf8(fileWide);
    check(fileWide.size() > MAX_PATH && platform::isRegularFile(file.c_str()) && platform::fileSize(file.c_str()) == 3,
          "isRegularFile and fileSize take a path of " + std::to_string(fileWide.size()) + " characters");
    // currentDirectory() is expected without a trailing separator, so one is added to match
    // `folder`.
    check(platform::setCurrentDirectory(systemUtf8(folder)) &&
              platform::currentDirectory() + "\\" == systemUtf8(folder),
          "the current directory set and read back whole");
    // Leaves the deep folder so that it can be removed.
    platform::setCurrentDirectory(systemUtf8(std::wstring(temporary, n)));
    DeleteFileW(fileWide.c_str());
    // Deepest first, since each level must be empty before it goes.
    for (int i = 3; i >= 0; --i) RemoveDirectoryW(made[i].c_str());
}

// BaseName.txt is single-byte text in the system code page.
void systemCodePage() {
    const UINT codePage = GetACP();
    check(codePage == 1252, "the prefix's system code page is 1252 (it is " + std::to_string(codePage) + ")");
    // The expected bytes below hold only for code page 1252, so under another one the single
    // failure above is enough.
    if (codePage != 1252) return;
    // Byte 0x80 tells 1252 from Latin-1: it is the euro sign, E2 82 AC in UTF-8, and not a control
    // character.
    check(platform::fromSystemCodePage("Caf\xE9 \x80 \xFF\r\n"), "Caf\xC3\xA9 \xE2\x82\xAC \xC3\xBF\r\n",
          "fromSystemCodePage", "Caf\\xE9 \\x80 \\xFF");
    check(platform::fromSystemCodePage(""), "", "fromSystemCodePage", "\"\"");
}

// The printed prefix states the expected relation, not the one found; "ok" or "FAIL" tells whether
// it held.
void checkSame(const std::string& a, const std::string& b, bool expected, const std::string& what) {
    check(platform::sameFile(a.c_str(), b.c_str()) == expected, (expected ? "one file: " : "two files: ") + what);
}

// CharUpperBuffW changes the text in place, so it works on the by-value copy and the caller's
// string stays as it was.
std::wstring upperCase(std::wstring text) {
    CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The names a user can give one file on Windows, and files that only look alike; the names lie
// outside the system code page.
void fileIdentity() {
    wchar_t temporary[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temporary);
    // The process id keeps the folder apart from those of other runs going on at the same time.
    const std::wstring folder =
        std::wstring(temporary, n) + L"identity-\u0142\u00F3d\u017A." + std::to_wstring(GetCurrentProcessId());
    // Too long for the 8.3 form and with spaces in it, so its short name has to differ from the
    // long one.
    const std::wstring file = folder + L"\\long name \u65E5\u672C \u0142.bin_backup";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    check(makeFile(file, "same bytes") && makeFile(folder + L"\\copy.bin", "same bytes"), "the files made");
    wchar_t shortName[MAX_PATH + 1] = {};
    DWORD shortLength = GetShortPathNameW(file.c_str(), shortName, MAX_PATH + 1);
    // Where no short name exists, GetShortPathNameW can hand back the long one; comparing the two
    // shows that the later check really uses an alias.
    check(shortLength > 0 && shortLength <= MAX_PATH && file != shortName, "the file has a short name");
    check(CreateHardLinkW((folder + L"\\hard link.bin").c_str(), file.c_str(), nullptr) != 0, "a hard link made");

    const std::string name = systemUtf8(file);
    checkSame(name, name, true, "the same path");
    // Windows file names ignore case by default, so the upper-case path leads to the same file,
    // its non-ASCII letters included.
    checkSame(name, systemUtf8(upperCase(file)), true, "another case");
    checkSame(name, systemUtf8(folder + L"\\sub\\..\\.\\long name \u65E5\u672C \u0142.bin_backup"), true,
              "a route through other folders");
    checkSame(name, systemUtf8(folder + L"/long name \u65E5\u672C \u0142.bin_backup"), true, "forward slashes");
    checkSame(name, systemUtf8(shortName), true, "its short 8.3 name");
    checkSame(name, systemUtf8(folder + L"\\hard link.bin"), true, "a hard link");
    checkSame(name, systemUtf8(folder + L"\\copy.bin"), false, "a copy");
    checkSame(name, systemUtf8(folder + L"\\sub"), false, "its folder");
    checkSame(name, systemUtf8(folder + L"\\missing"), false, "a name for nothing");
    // The running program's file, which the system holds open for running it.
    std::string program = platform::programPath();
    checkSame(program, systemUtf8(upperCase(platform::toUtf16(program))), true, "the running program's file");

    // A hard link is a name of its own: the data stays and the folder is not empty until both
    // names are deleted.
    for (const wchar_t* each : {L"\\long name \u65E5\u672C \u0142.bin_backup", L"\\copy.bin", L"\\hard link.bin"})
        DeleteFileW((folder + each).c_str());
    RemoveDirectoryW((folder + L"\\sub").c_str());
    RemoveDirectoryW(folder.c_str());
}

// Full paths from the current directory, and the temporary folder.
void fullPathsAndTheTemporaryFolder() {
    std::string here = platform::currentDirectory();
    // A drive's root already ends in "\", as in "C:\"; other folders do not.
    if (here.back() != '\\') here += '\\';
    check(platform::fullPath("data.bin"), here + "data.bin", "fullPath", "data.bin");
    // Nothing here creates C:\a: the ".." is expected to be resolved from the text of the path
    // alone.
    check(platform::fullPath("C:\\a\\..\\b.bin"), "C:\\b.bin", "fullPath", "C:\\a\\..\\b.bin");
    const std::string temporary = platform::temporaryFolder();
    check(temporary.substr(temporary.size() - 1), "\\", "last character of", "temporaryFolder()");
    DWORD attributes = GetFileAttributesW(platform::toUtf16(temporary).c_str());
    check(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY), "temporaryFolder() is a folder");
}

// Access denied on a file with rights to it that the program lacks: rights would help. Not on a
// file marked read-only or a folder, which the system refuses with the same code.
void refusals() {
    const std::string temporary = platform::temporaryFolder();
    const std::string file = temporary + "rights.bin", readOnly = temporary + "read-only.bin";
    check(makeFile(platform::toUtf16(file), "x") && makeFile(platform::toUtf16(readOnly), "x"), "the files made");
    // Set only after the file was written, as the attribute would refuse an open for writing.
    SetFileAttributesW(platform::toUtf16(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
    // The error codes are handed in rather than provoked, so the same code can be paired with
    // different paths: ERROR_ACCESS_DENIED is "yes" for an ordinary file but "no" for a read-only
    // one or a folder.
    const struct {
        int code;
        std::string path;
        const char* expected;
    } cases[] = {
        {ERROR_ACCESS_DENIED, file, "yes"},
        {ERROR_ACCESS_DENIED, temporary + "missing.bin", "yes"},  // the folder refused it
        {ERROR_ACCESS_DENIED, readOnly, "no"},
        {ERROR_ACCESS_DENIED, temporary, "no"},
        {ERROR_SHARING_VIOLATION, file, "no"},
        {ERROR_FILE_NOT_FOUND, temporary + "missing.bin", "no"},
    };
    for (const auto& c : cases)
        check(platform::refusedForRights(c.code, c.path.c_str()) ? "yes" : "no", c.expected,
              ("refusedForRights " + std::to_string(c.code)).c_str(), c.path.c_str());
    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
    SetFileAttributesW(platform::toUtf16(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(platform::toUtf16(readOnly).c_str());
    DeleteFileW(platform::toUtf16(file).c_str());
    // refusedWriting() judges by the code alone: access denied and write protection count, while a
    // sharing conflict, a missing file or a full disk do not.
    for (int code : {ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT})
        check(platform::refusedWriting(code) ? "yes" : "no", "yes", "refusedWriting", std::to_string(code).c_str());
    for (int code : {ERROR_SHARING_VIOLATION, ERROR_FILE_NOT_FOUND, ERROR_DISK_FULL})
        check(platform::refusedWriting(code) ? "yes" : "no", "no", "refusedWriting", std::to_string(code).c_str());
}

// A HeldFile: no second one is made over it, others may read it but no other open
// writes or deletes it, and it is gone once let go of.
void ownFiles() {
    const std::string path = platform::temporaryFolder() + "own.bin";
    platform::HeldFile own, second;
    check(own.create(path.c_str()) && own.write("0123456789", 10) && own.path() == path, "an own file made");
    check(!second.create(path.c_str()) && platform::lastError() == ERROR_FILE_EXISTS,
          "no second own file under its name");
    platform::File other;
    char bytes[16] = {};
    check(other.open(path.c_str(), platform::File::Mode::ReadFullyShared) && other.read(bytes, sizeof bytes) == 10 &&
              std::string(bytes) == "0123456789" && other.close(),
          "another open reads it");
    for (platform::File::Mode mode : {platform::File::Mode::ReadWriteShared, platform::File::Mode::ReadShared})
        check(!other.open(path.c_str(), mode) && platform::lastError() == ERROR_SHARING_VIOLATION,
              "an open that would write it or not share its deletion is refused");
    check(!platform::deleteFile(path.c_str()) && exists(platform::toUtf16(path)), "no one else deletes it");
    own.release();
    check(!exists(platform::toUtf16(path)) && own.path().empty(), "it is gone once let go of");
}

}  // namespace

int main() {
    for (const PathCase& c : windowsCases) {
        check(platform::fileNameOf(c.path), c.name, "fileNameOf", c.path);
        check(platform::folderOf(c.path), c.folder, "folderOf", c.path);
        check(platform::withoutExtension(c.path), c.withoutExtension, "withoutExtension", c.path);
    }

    std::string program = platform::programPath();
    check(platform::fileNameOf(program), "windows_driver.exe", "fileNameOf", "programPath()");
    check(program.substr(1, 2), ":\\", "drive of", "programPath()");

    namesOutsideTheCodePage();
    longPath();
    systemCodePage();
    fileIdentity();
    fullPathsAndTheTemporaryFolder();
    refusals();
    ownFiles();
    return failures == 0 ? 0 : 1;
}
