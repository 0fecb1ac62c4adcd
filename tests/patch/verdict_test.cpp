// Files told apart by a patch's check data, and summed to be read back after patching.
#include "patch/verdict.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>

#include "patch/file_sum.h"
#include "support/ips_bytes.h"

namespace {

using testing_ips::Bytes;

TEST(Verdict, TellsOriginalPatchedAndOtherFiles) {
    const Bytes original = testing_ips::filled(3 << 20, 0x11);  // several read blocks
    Bytes modified = original;
    modified[12345] = 0x22;
    Bytes longer = original;
    longer.push_back(0);
    const Bytes sameSizeOther = Bytes(original.size(), 0x33);

    testing_ips::TempFile o(original), m(modified);
    patch::CheckData data;
    ASSERT_TRUE(patch::sumFile(o.path(), data.original).ok());
    ASSERT_TRUE(patch::sumFile(m.path(), data.modified).ok());
    EXPECT_EQ(data.original.size, original.size());
    EXPECT_EQ(data.original.crc, ::crc32(0, original.data(), static_cast<uInt>(original.size())));

    const struct {
        Bytes content;
        patch::Verdict::Kind kind;
    } cases[] = {{original, patch::Verdict::Kind::Original},
                 {modified, patch::Verdict::Kind::Patched},
                 {longer, patch::Verdict::Kind::Other},
                 {sameSizeOther, patch::Verdict::Kind::Other},
                 {Bytes{}, patch::Verdict::Kind::Other}};
    for (const auto& c : cases) {
        testing_ips::TempFile t(c.content);
        patch::Verdict verdict{patch::Verdict::Kind::Unchecked, 1};
        ASSERT_TRUE(patch::judgeTarget(t.path(), data, verdict).ok());
        EXPECT_EQ(verdict.kind, c.kind) << c.content.size();
        EXPECT_EQ(verdict.size, c.content.size());
        // Without check data nothing is known, and the file is not read.
        ASSERT_TRUE(patch::judgeTarget(t.path(), std::nullopt, verdict).ok());
        EXPECT_EQ(verdict.kind, patch::Verdict::Kind::Unchecked);
    }
}

TEST(FileSum, AMissingFileIsAnErrorNamingIt) {
    testing_ips::TempFile t(Bytes{1});
    const std::string missing = t.directory() + "/missing.bin";
    patch::FileSum sum;
    patch::Status status = patch::sumFile(missing, sum);
    EXPECT_EQ(status.kind, patch::Status::Kind::FileError);
    EXPECT_EQ(status.error.action, patch::FileAction::Open);
    EXPECT_EQ(status.error.path, missing);
    patch::Verdict verdict;
    status = patch::judgeTarget(missing, patch::CheckData{}, verdict);
    EXPECT_EQ(status.kind, patch::Status::Kind::FileError);
    EXPECT_EQ(status.error.path, missing);
}

}  // namespace
