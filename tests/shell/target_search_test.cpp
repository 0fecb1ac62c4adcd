// Finding the file the patch was made for: which files are read (a table), and the search over
// real folders: one right file, two, one in the start directory only, one already patched, too
// many files of the right size, a folder named twice, a stop request.
#include "shell/target_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "patch/crc32.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

patch::FileSum sumOf(const Bytes& bytes) { return {bytes.size(), patch::crc32(0, bytes.data(), bytes.size())}; }

TEST(TargetSearch, CandidatesAreFilesOfEitherSizeThatAreNotTheProgramsOwn) {
    const patch::CheckData check{{1000, 1}, {1200, 2}, {}};
    const std::vector<platform::FolderFile> files = {
        {"game.bin", 1000},       {"other.bin", 999},       {"patched.bin", 1200},
        {"fix.exe", 1000},        {"FIX.EXE_backup", 1000}, {"fix.exe_backup-7", 1200},
        {"fix.txt", 1000},        {"Fix.XM", 1200},         {"fix.sfc", 1000},
        {"fix.exe.txt", 1},       {"headered.smc", 1512},   {"unheadered.bin", 488}};
    const std::vector<std::string> expected = {"/d/game.bin", "/d/patched.bin", "/d/fix.sfc", "/d/headered.smc"};
    EXPECT_EQ(CandidatesIn("/d/", files, check, "/p/fix.exe"), expected);
}

class Search : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/target-search-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        beside = root + "/beside/";
        start = root + "/start/";
        std::filesystem::create_directory(beside);
        std::filesystem::create_directory(start);
        writeAll(beside + "fix.exe", original);  // the program has ORIGINAL's size too
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    SearchResult search(std::vector<std::string> folders) {
        return SearchForTarget({std::move(folders), beside + "fix.exe"}, check, stop);
    }

    std::string root, beside, start;
    const Bytes original = text("the game as the patch knows it"),
                modified = text("the game as the patch makes it, longer"),
                sameSize = text("the game as the other dump has");
    const patch::CheckData check{sumOf(original), sumOf(modified), {}};
    std::atomic<bool> stop{false};
};

TEST_F(Search, FindsTheOneRightFileAmongOthers) {
    writeAll(beside + "game.bin", original);
    writeAll(beside + "other.bin", sameSize);
    writeAll(beside + "short.bin", text("short"));
    writeAll(beside + "fix.exe_backup", original);
    const SearchResult found = search({beside, start});
    EXPECT_EQ(found.kind, SearchResult::Kind::Found);
    EXPECT_EQ(found.path, beside + "game.bin");
}

TEST_F(Search, TwoRightFilesAreNoAnswer) {
    writeAll(beside + "game.bin", original);
    writeAll(start + "copy.bin", original);
    EXPECT_EQ(search({beside, start}).kind, SearchResult::Kind::Nothing);
}

TEST_F(Search, FindsTheRightFileInTheStartDirectoryAlone) {
    writeAll(start + "game.bin", original);
    const SearchResult found = search({beside, start});
    EXPECT_EQ(found.kind, SearchResult::Kind::Found);
    EXPECT_EQ(found.path, start + "game.bin");
}

TEST_F(Search, SaysWhenTheOnlyFileIsAlreadyPatched) {
    writeAll(beside + "game.bin", modified);
    const SearchResult found = search({beside, start});
    EXPECT_EQ(found.kind, SearchResult::Kind::AlreadyPatched);
    EXPECT_EQ(found.path, beside + "game.bin");
    writeAll(start + "game.bin", original);
    EXPECT_EQ(search({beside, start}).kind, SearchResult::Kind::Found);
}

TEST_F(Search, ReadsNothingWhenTooManyFilesHaveTheSize) {
    writeAll(beside + "game.bin", original);
    for (size_t k = 0; k < MostFilesRead; ++k)
        writeAll(start + "dump" + std::to_string(k) + ".bin", sameSize);
    EXPECT_EQ(search({beside, start}).kind, SearchResult::Kind::Nothing);
    std::filesystem::remove(start + "dump0.bin");
    EXPECT_EQ(search({beside, start}).kind, SearchResult::Kind::Found);
}

TEST_F(Search, LooksInAFolderNamedTwiceOnce) {
    writeAll(beside + "game.bin", original);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root);
    const SearchResult found = search({beside, "beside/", root + "/missing/"});
    std::filesystem::current_path(before);
    EXPECT_EQ(found.kind, SearchResult::Kind::Found);
    EXPECT_EQ(found.path, beside + "game.bin");
}

// A dump with a copier header the patch's file lacks, and, for a patch made for a headered dump,
// the data without its header: both are found, the header's bytes never compared.
TEST_F(Search, FindsTheFileWithOrWithoutACopierHeader) {
    Bytes headered = filled(512, 0xEE);
    headered.insert(headered.end(), original.begin(), original.end());
    writeAll(beside + "game.smc", headered);
    const SearchResult found = search({beside});
    EXPECT_EQ(found.kind, SearchResult::Kind::Found);
    EXPECT_EQ(found.path, beside + "game.smc");

    // ORIGINAL of 1,536 bytes: a header, then the data; the player has the data alone.
    const Bytes data = filled(1024, 0x42), changed = filled(1024, 0x43);
    Bytes dump = filled(512, 0x11), patchedDump = filled(512, 0x11);
    dump.insert(dump.end(), data.begin(), data.end());
    patchedDump.insert(patchedDump.end(), changed.begin(), changed.end());
    const patch::CheckData headeredCheck{sumOf(dump), sumOf(patchedDump),
                                         patch::AfterHeader{sumOf(data).crc, sumOf(changed).crc}};
    std::filesystem::remove(beside + "game.smc");
    writeAll(start + "game.sfc", data);
    const SearchResult bare = SearchForTarget({{beside, start}, beside + "fix.exe"}, headeredCheck, stop);
    EXPECT_EQ(bare.kind, SearchResult::Kind::Found);
    EXPECT_EQ(bare.path, start + "game.sfc");
}

TEST_F(Search, StopsWhenAsked) {
    writeAll(beside + "game.bin", original);
    stop = true;
    EXPECT_EQ(search({beside}).kind, SearchResult::Kind::Stopped);
}

}  // namespace
