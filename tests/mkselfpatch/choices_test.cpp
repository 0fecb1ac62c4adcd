// The window's choices become the command line that the tool parses: the same options, the same
// checks and the same messages as when an author types them.
#include <gtest/gtest.h>

#include "tools/mkselfpatch/options.h"
#include "tools/mkselfpatch/window/choices.h"

namespace mkselfpatch {
namespace {

TEST(WindowChoices, AreParsedAsTheCommandLine) {
    struct Case {
        const char* name;
        Choices choices;
        const char* problem;  // null: parsed to the choices themselves
    };
    const Case cases[] = {
        {"every file", {"a.bin", "b.bin", "info.txt", "song.xm", "top.png", "fix.ico", "fix.exe"}, nullptr},
        {"no optional files", {"a.bin", "b.bin", "", "", "", "", "fix.exe"}, nullptr},
        {"names that look like options", {"-a", "--help", "-t.txt", "--xm", "--icon", "-i.ico", "-o.exe"}, nullptr},
        {"no MODIFIED", {"a.bin", "", "info.txt", "", "", "", "fix.exe"}, "expected ORIGINAL, MODIFIED and OUTPUT"},
        {"nothing", {}, "expected ORIGINAL, MODIFIED and OUTPUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        std::string problem;
        const Parsed parsed = parseOptions(commandLineOf(c.choices), options, problem);
        if (c.problem) {
            EXPECT_EQ(parsed, Parsed::Wrong);
            EXPECT_EQ(problem, c.problem);
            continue;
        }
        ASSERT_EQ(parsed, Parsed::Run) << problem;
        EXPECT_EQ(options.original, c.choices.original);
        EXPECT_EQ(options.modified, c.choices.modified);
        EXPECT_EQ(options.txt, c.choices.txt);
        EXPECT_EQ(options.xm, c.choices.xm);
        EXPECT_EQ(options.picture, c.choices.picture);
        EXPECT_EQ(options.icon, c.choices.icon);
        EXPECT_TRUE(options.txtBeside.empty());
        EXPECT_TRUE(options.xmBeside.empty());
        EXPECT_EQ(options.output, c.choices.output);
        EXPECT_TRUE(options.stub.empty());
        EXPECT_FALSE(options.ipsOnly);
    }
}

}  // namespace
}  // namespace mkselfpatch
