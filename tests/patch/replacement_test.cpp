// A result written under the temporary name beside its file and then put in the file's place.
#include "patch/replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(TemporaryPath, OnePatternRecognisedInAnyCase) {
    EXPECT_EQ(patch::temporaryPathOf("/games/data.bin"), "/games/data.bin.selfpatch-temp");
    const struct {
        const char* path;
        bool temporary;
    } cases[] = {
        {"/games/data.bin.selfpatch-temp", true},
        {"C:\\Games\\DATA.BIN.SELFPATCH-TEMP", true},
        {".selfpatch-temp", true},
        {"/games/data.bin", false},
        {"/games/data.bin.selfpatch-temp.bin", false},
        {"/games/data.bin.selfpatch-tem", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(patch::isTemporaryPath(c.path), c.temporary) << c.path;
    EXPECT_TRUE(patch::isTemporaryPath(patch::temporaryPathOf("x")));
}

TEST(Replacement, PutsTheTemporaryFileInTheTargetsPlace) {
    TempFile target(text("old"), "data.bin");
    {
        patch::Replacement replacement(target.path());
        writeAll(replacement.temporaryPath(), text("new content"));
        ASSERT_TRUE(replacement.replaceTarget().ok());
    }
    EXPECT_EQ(target.content(), text("new content"));
    EXPECT_FALSE(exists(patch::temporaryPathOf(target.path())));
}

TEST(Replacement, AFailureLeavesTheTargetAndRemovesTheTemporaryFile) {
    TempFile target(text("old"), "data.bin");
    {
        patch::Replacement replacement(target.path());
        writeAll(replacement.temporaryPath(), text("new content"));
        // Not replaced: the result did not pass its check, say.
    }
    EXPECT_EQ(target.content(), text("old"));
    EXPECT_FALSE(exists(patch::temporaryPathOf(target.path())));

    // The target is gone: nothing is put in its place, and the error names it.
    const std::string missing = target.directory() + "/gone.bin";
    patch::Replacement replacement(missing);
    writeAll(replacement.temporaryPath(), text("new content"));
    const patch::Status status = replacement.replaceTarget();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error.action, patch::FileAction::Replace);
    EXPECT_EQ(patch::errorMessage(status.error).rfind("Cannot replace " + missing + ": ", 0), 0u);
    EXPECT_FALSE(exists(missing));
}

}  // namespace
