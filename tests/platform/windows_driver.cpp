// The platform layer's Windows side where it differs from the POSIX side, run under Wine: file
// names ("\", "/" and a drive's ":" separate folders) and the program's own path. Prints one line
// per check; exit code 0 when all pass.
#include <windows.h>

#include <cstdio>
#include <string>

#include "path_cases.h"
#include "platform/path.h"

namespace {

int failures = 0;

void check(const std::string& got, const std::string& expected, const char* what, const char* path) {
    bool ok = got == expected;
    std::printf("%s: %s(%s) = \"%s\"%s%s%s\n", ok ? "ok" : "FAIL", what, path, got.c_str(),
                ok ? "" : " (expected \"", ok ? "" : expected.c_str(), ok ? "" : "\")");
    if (!ok) ++failures;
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
    return failures == 0 ? 0 : 1;
}
