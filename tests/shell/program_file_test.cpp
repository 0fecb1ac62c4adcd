#include "shell/program_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/platform/temp_folder.h"

// The folder goes by the system's separators (tests/platform checks both sides'); the last
// extension goes whatever it is.
TEST(BaseName, DropsFolderAndLastExtension) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/games/patch.exe", "patch"},
        {"/games/my.game.fix.exe", "my.game.fix"},
        {"patch", "patch"},
        {"/fix.com", "fix"},
        {"/dotted.dir/patch", "patch"},  // the dot of a folder is no extension
        {"/srv/share/.hidden", ""},      // everything before the last dot
        {"/games/patch.", "patch"},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseName(c.path), c.expected) << c.path;
}

namespace {

// A folder with a program, its self copy and a target, and other names for them.
class OwnFileRefusalTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"fix.exe", "fix.exe_backup", "fix.exe_backup-77", "data.bin"})
            folder_.write(name, "the same bytes in each");
        temporary_.write("fix.exe_backup", "the same bytes in each");
        ASSERT_EQ(link(path("fix.exe").c_str(), path("program link").c_str()), 0);
        ASSERT_EQ(link(path("fix.exe_backup").c_str(), path("self copy link").c_str()), 0);
    }

    std::string path(const std::string& name) const { return folder_.path(name); }
    // The self copy may be beside the program or in the temporary folder, under the first name
    // there or a name of its own; fix.exe_backup-77 is the one held. The message, or "" for a
    // file that is none of the program's own.
    std::string refusal(const std::string& target) const {
        const OwnFile own = OwnFileOf(target, path("fix.exe"),
                                      {path("fix.exe_backup"), temporary_.path("fix.exe_backup"),
                                       path("fix.exe_backup-77")});
        return own == OwnFile::None ? "" : OwnFileRefusal(target, own);
    }

    TempFolder folder_{"ownfile"};
    TempFolder temporary_{"ownfile-temporary"};
};

TEST_F(OwnFileRefusalTest, RefusesTheProgramUnderAnyName) {
    for (const char* name : {"fix.exe", "./fix.exe", "program link"})
        EXPECT_EQ(refusal(path(name)),
                  path(name) + " is this patch program itself: it cannot be patched. Please choose the file to patch.")
            << name;
}

TEST_F(OwnFileRefusalTest, RefusesTheSelfCopyUnderAnyNameInEitherPlace) {
    for (const std::string& self : {path("fix.exe_backup"), path("./fix.exe_backup"), path("self copy link"),
                                    temporary_.path("fix.exe_backup"), temporary_.path("./fix.exe_backup"),
                                    path("fix.exe_backup-77"), path("./fix.exe_backup-77")})
        EXPECT_EQ(refusal(self), self + " is the copy of this patch program that the patch is read from: "
                                        "it cannot be patched. Please choose the file to patch.")
            << self;
}

TEST_F(OwnFileRefusalTest, AcceptsEveryOtherFile) {
    // The same content is no reason: only the file itself counts.
    EXPECT_EQ(refusal(path("data.bin")), "");
    // Without a self copy (none made yet) the program is still refused and other files accepted.
    std::remove(path("self copy link").c_str());
    std::remove(path("fix.exe_backup").c_str());
    std::remove(path("fix.exe_backup-77").c_str());
    std::remove(temporary_.path("fix.exe_backup").c_str());
    EXPECT_EQ(refusal(path("data.bin")), "");
    EXPECT_NE(refusal(path("fix.exe")), "");
}

}  // namespace
