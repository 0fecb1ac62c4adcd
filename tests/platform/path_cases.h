// File names split by each side's rules: POSIX, where only "/" separates folders (path_test.cpp),
// and Windows, where "\", "/" and a drive's ":" do (windows_driver.cpp, under Wine).
#pragma once

struct PathCase {
    const char* path;
    const char* name;              // fileNameOf
    const char* folder;            // folderOf
    const char* withoutExtension;  // withoutExtension
};

const PathCase posixCases[] = {
    {"/games/patch.exe", "patch.exe", "/games/", "/games/patch"},
    {"/games/my.game.fix.exe", "my.game.fix.exe", "/games/", "/games/my.game.fix"},
    {"patch", "patch", "", "patch"},
    {"/dotted.dir/patch", "patch", "/dotted.dir/", "/dotted.dir/patch"},  // a folder's dot
    {"/srv/share/.hidden", ".hidden", "/srv/share/", "/srv/share/"},       // all before the dot
    {"/games/patch.", "patch.", "/games/", "/games/patch"},
    {"/games/", "", "/games/", "/games/"},
    {"", "", "", ""},
    {"C:\\games\\fix.v1.exe", "C:\\games\\fix.v1.exe", "", "C:\\games\\fix.v1"},  // one name here
    {"a:b\\c.d", "a:b\\c.d", "", "a:b\\c"},
};

const PathCase windowsCases[] = {
    {"C:\\games\\patch.exe", "patch.exe", "C:\\games\\", "C:\\games\\patch"},
    {"C:\\games\\my.game.fix.exe", "my.game.fix.exe", "C:\\games\\", "C:\\games\\my.game.fix"},
    {"D:\\fix.com", "fix.com", "D:\\", "D:\\fix"},
    {"C:fix.final.exe", "fix.final.exe", "C:", "C:fix.final"},  // drive-relative
    {"Z:/tmp/run/fix.exe", "fix.exe", "Z:/tmp/run/", "Z:/tmp/run/fix"},
    {"C:\\dotted.dir\\patch", "patch", "C:\\dotted.dir\\", "C:\\dotted.dir\\patch"},
    {"\\\\server\\share\\.hidden", ".hidden", "\\\\server\\share\\", "\\\\server\\share\\"},
    {"C:\\games\\patch.", "patch.", "C:\\games\\", "C:\\games\\patch"},
    {"out\\fix.v2.exe", "fix.v2.exe", "out\\", "out\\fix.v2"},
    {"patch", "patch", "", "patch"},
};
