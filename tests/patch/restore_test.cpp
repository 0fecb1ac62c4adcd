// Putting the unpatched file back from the target backup.
#include "patch/restore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "patch/crc32.h"
#include "patch/replacement.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

patch::FileSum sumOf(const Bytes& bytes) { return {bytes.size(), patch::crc32(0, bytes.data(), bytes.size())}; }

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

const Bytes original = text("the unpatched file");
const Bytes modified = text("the patched file, longer");
const patch::CheckData check{sumOf(original), sumOf(modified), {}};

TEST(Restore, PutsTheBackupInTheTargetsPlaceAndKeepsIt) {
    TempFile target(modified, "data.bin");
    writeAll(target.path() + "_backup", original);
    ASSERT_TRUE(patch::restoreBackup(target.path(), check.original).ok());
    EXPECT_EQ(target.content(), original);
    EXPECT_EQ(readAll(target.path() + "_backup"), original);
    EXPECT_FALSE(exists(patch::temporaryPathOf(target.path())));
}

// A backup that is not (or no longer) the unpatched file, or none: the target stays as it is and
// no temporary file is left.
TEST(Restore, FailuresLeaveTheTargetAsItWas) {
    const struct {
        const char* name;
        const Bytes* backup;
        patch::FileAction action;
        const char* reason;  // null: the system's
    } cases[] = {
        {"the backup changed", &modified, patch::FileAction::Read, "The copy is not the file this patch was made for"},
        {"no backup", nullptr, patch::FileAction::Write, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile target(modified, "data.bin");
        if (c.backup) writeAll(target.path() + "_backup", *c.backup);
        const patch::Status status = patch::restoreBackup(target.path(), check.original);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error.action, c.action);
        EXPECT_EQ(status.error.path, patch::temporaryPathOf(target.path()));
        if (c.reason) {
            EXPECT_EQ(status.error.reason, c.reason);
        }
        EXPECT_EQ(target.content(), modified);
        EXPECT_FALSE(exists(patch::temporaryPathOf(target.path())));
    }
}

}  // namespace
