// Files told apart by a patch's check data, and summed to be read back after patching.
#include "patch/verdict.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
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

namespace {

patch::FileSum sumOf(const Bytes& bytes) {
    return {bytes.size(), static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())))};
}

Bytes headerThen(uint8_t fill, const Bytes& data) {
    Bytes out(512 + data.size(), fill);
    std::copy(data.begin(), data.end(), out.begin() + 512);
    return out;
}

Bytes from512(const Bytes& bytes) { return Bytes(bytes.begin() + 512, bytes.end()); }

// The verdicts as a table, for a patch made for a file without a copier header and for one made
// for a headered dump: a header's own bytes never count, a file of another header size or with
// other data is another file, and a patched file with the unpatched file as its backup can be
// restored.
TEST(Verdict, TellsTheFileWithAndWithoutACopierHeaderAndARestorableBackup) {
    const Bytes plain = testing_ips::filled(2048, 0x21), plainPatched = testing_ips::filled(2100, 0x22);
    const patch::CheckData forPlain{sumOf(plain), sumOf(plainPatched), {}};
    const Bytes dump = headerThen(0xAA, testing_ips::filled(2048, 0x31));  // 2560 bytes
    const Bytes dumpPatched = headerThen(0xAA, testing_ips::filled(2048, 0x32));
    const patch::CheckData forDump{sumOf(dump), sumOf(dumpPatched),
                                   patch::AfterHeader{sumOf(from512(dump)).crc, sumOf(from512(dumpPatched)).crc}};
    Bytes otherData = headerThen(0x01, plain);
    otherData.back() ^= 1;
    Bytes shortHeader(plain);
    shortHeader.insert(shortHeader.begin(), 256, 0);
    const Bytes sameSize(plain.size(), 0x77);
    using K = patch::Verdict::Kind;
    const struct {
        const char* name;
        const patch::CheckData* check;
        Bytes content;
        std::optional<Bytes> backup;
        K kind;
        int64_t shift;
    } cases[] = {
        {"the plain file", &forPlain, plain, {}, K::Original, 0},
        {"the plain file patched", &forPlain, plainPatched, {}, K::Patched, 0},
        {"patched, the backup unpatched", &forPlain, plainPatched, plain, K::Restorable, 0},
        {"patched, the backup patched too", &forPlain, plainPatched, plainPatched, K::Patched, 0},
        {"patched, another backup", &forPlain, plainPatched, sameSize, K::Patched, 0},
        {"a header, then the plain file", &forPlain, headerThen(0x01, plain), {}, K::OriginalAfterHeader, 512},
        {"another header, then the plain file", &forPlain, headerThen(0xFF, plain), {}, K::OriginalAfterHeader, 512},
        {"a header, then the plain file patched", &forPlain, headerThen(0x01, plainPatched), {},
         K::PatchedAfterHeader, 512},
        {"a header, then other data", &forPlain, otherData, {}, K::Other, 0},
        {"a 256-byte header", &forPlain, shortHeader, {}, K::Other, 0},
        {"the plain file without 512 bytes", &forPlain, from512(plain), {}, K::Other, 0},
        {"another file of the plain file's size", &forPlain, sameSize, {}, K::Other, 0},
        {"the dump", &forDump, dump, {}, K::Original, 0},
        {"the dump with another header", &forDump, headerThen(0x00, from512(dump)), {}, K::OriginalOtherHeader, 0},
        {"the patched dump with another header", &forDump, headerThen(0x00, from512(dumpPatched)), {},
         K::PatchedOtherHeader, 0},
        {"the dump without its header", &forDump, from512(dump), {}, K::OriginalWithoutHeader, -512},
        {"the patched dump without its header", &forDump, from512(dumpPatched), {}, K::PatchedWithoutHeader, -512},
        {"the dump patched", &forDump, dumpPatched, {}, K::Patched, 0},
        {"another file of the dump's data size", &forDump, testing_ips::filled(2048, 0x33), {}, K::Other, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_ips::TempFile t(c.content, "data.bin");
        if (c.backup) testing_ips::writeAll(t.path() + "_backup", *c.backup);
        patch::Verdict verdict;
        ASSERT_TRUE(patch::judgeTarget(t.path(), *c.check, verdict).ok());
        EXPECT_EQ(verdict.kind, c.kind);
        EXPECT_EQ(patch::headerShift(verdict.kind), c.shift);
        EXPECT_TRUE((patch::FileSum{verdict.size, verdict.crc}) == sumOf(c.content));
    }
    EXPECT_TRUE(patch::afterHeaderOf(forDump) == sumOf(from512(dumpPatched)));
}

// What a target of each verdict, accepted as it is, is patched with: where the records land and
// what is read back afterwards.
TEST(Verdict, PlansThePatchingOfEachKind) {
    patch::CheckData check;
    check.original = {2560, 0x11111111};
    check.modified = {2560, 0x22222222};
    check.afterHeader = patch::AfterHeader{0x33333333, 0x44444444};
    const patch::FileSum modified = check.modified, modifiedPastHeader = {2048, 0x44444444};
    using K = patch::Verdict::Kind;
    const struct {
        K kind;
        int64_t shift;
        std::optional<patch::FileSum> expected;
        bool pastHeader, anyway;
    } cases[] = {
        {K::Unchecked, 0, {}, false, false},
        {K::Original, 0, modified, false, false},
        {K::OriginalOtherHeader, 0, modifiedPastHeader, true, false},
        {K::OriginalAfterHeader, 512, modified, true, false},
        {K::OriginalWithoutHeader, -512, modifiedPastHeader, false, false},
        {K::Other, 0, modified, false, true},
        {K::Patched, 0, {}, false, false},
        {K::Restorable, 0, {}, false, false},
        {K::PatchedAfterHeader, 0, {}, false, false},
        {K::PatchedWithoutHeader, 0, {}, false, false},
        {K::PatchedOtherHeader, 0, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const patch::PatchPlan plan = patch::planFor(c.kind, check);
        EXPECT_EQ(plan.shift, c.shift);
        EXPECT_EQ(plan.expected.has_value(), c.expected.has_value());
        if (plan.expected && c.expected) {
            EXPECT_TRUE(*plan.expected == *c.expected);
        }
        EXPECT_EQ(plan.pastHeader, c.pastHeader);
        EXPECT_EQ(plan.anyway, c.anyway);
    }
}

// Reading back: the whole file, or everything after a header that the patch's file lacks.
TEST(FileSum, ReadsBackPastAHeader) {
    const Bytes made = testing_ips::filled(3000, 0x44);
    testing_ips::TempFile whole(made), afterHeader(headerThen(0x99, made));
    const struct {
        const testing_ips::TempFile* file;
        bool pastHeader;
        bool asMade;
    } cases[] = {{&whole, false, true}, {&afterHeader, true, true}, {&afterHeader, false, false}, {&whole, true, false}};
    for (const auto& c : cases) {
        bool asMade = !c.asMade;
        ASSERT_TRUE(patch::readBack(c.file->path(), sumOf(made), asMade, c.pastHeader).ok());
        EXPECT_EQ(asMade, c.asMade) << c.file->path() << " " << c.pastHeader;
    }
}

}  // namespace
