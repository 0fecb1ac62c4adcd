// ipsapply on BPS patches, run as a program: plain .bps files and patch programs listed and
// applied, with and without a backup; the target told apart by the patch's CRC-32s, also after a
// copier header; bad patches and failures that leave the target as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/bps_model.h"
#include "support/ips_bytes.h"

using testing_bps::Bytes;
using testing_ips::TempFile;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

std::string word(const std::string& s) { return "'" + s + "'"; }

std::string readText(const std::string& path) {
    const Bytes b = testing_ips::readAll(path);
    return std::string(b.begin(), b.end());
}

Result ipsapply(const std::string& arguments, const TempFile& scratch) {
    const std::string out = scratch.directory() + "/stdout", err = scratch.directory() + "/stderr";
    const std::string command = std::string(IPSAPPLY) + " " + arguments + " >" + word(out) + " 2>" + word(err);
    const int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readText(out);
    r.err = readText(err);
    return r;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

const Bytes original = testing_ips::text("The file as it was made, before any patch.");
const std::vector<testing_bps::Action> actions{testing_bps::sourceRead(9),
                                               testing_bps::targetRead(testing_ips::text("patched")),
                                               testing_bps::sourceCopy(12, 16), testing_bps::targetCopy(4, 0)};
const Bytes modified = testing_bps::applyModel(original, actions).value();
const std::string listing = "1\t0\t8\tExecute\n2\t9\tF\tExecute\n3\t10\t1B\tExecute\n4\t1C\t1F\tExecute\n";

// A message with PATCH and TARGET (each at most once) in place of the two files' paths.
std::string withPaths(std::string message, const TempFile& patch, const TempFile& target) {
    for (auto [name, path] : {std::pair{"PATCH", patch.path()}, std::pair{"TARGET", target.path()}})
        if (size_t at = message.find(name); at != std::string::npos)
            message.replace(at, std::string(name).size(), path);
    return message;
}

// The stub-like image before a patch program's four zero bytes.
Bytes program() { return testing_ips::text("MZ a program image without the marker"); }

}  // namespace

TEST(IpsapplyBps, ListsAndAppliesPlainFilesAndPrograms) {
    const Bytes patchBytes = testing_bps::patchFor(original, actions);
    TempFile plain(patchBytes, "fix.bps");
    TempFile container(testing_ips::container(program(), patchBytes), "fix.exe");
    for (const TempFile* patchFile : {&plain, &container}) {
        Result r = ipsapply("--list " + word(patchFile->path()), *patchFile);
        EXPECT_EQ(r.status, 0) << r.err;
        char sums[240];
        std::snprintf(sums, sizeof sums,
                      "check data: ORIGINAL %zu bytes, CRC-32 %08X\ncheck data: MODIFIED %zu bytes, CRC-32 %08X\n"
                      "copier header: ORIGINAL after a 512-byte header, %zu bytes (--after-header)\n",
                      original.size(), testing_bps::zlibCrc(original), modified.size(), testing_bps::zlibCrc(modified),
                      original.size() + 512);
        EXPECT_EQ(r.out, listing + sums);
        EXPECT_EQ(r.err, "");

        TempFile target(original, "data.bin");
        r = ipsapply(word(patchFile->path()) + " " + word(target.path()), target);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Operation completed!\n");
        EXPECT_EQ(target.content(), modified);
        EXPECT_FALSE(exists(target.path() + "_backup"));
        EXPECT_FALSE(exists(target.path() + ".selfpatch-temp"));
    }
}

// An older backup is replaced only with --replace-backup.
TEST(IpsapplyBps, KeepsTheOriginalAsTheBackup) {
    TempFile plain(testing_bps::patchFor(original, actions), "fix.bps");
    TempFile target(original, "data.bin");
    testing_ips::writeAll(target.path() + "_backup", testing_ips::text("an older backup"));
    Result r = ipsapply("--backup " + word(plain.path()) + " " + word(target.path()), target);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, target.path() +
                         "_backup: A different backup copy is already there. Nothing was written; --replace-backup "
                         "replaces it.\n");
    EXPECT_EQ(target.content(), original);
    EXPECT_EQ(testing_ips::readAll(target.path() + "_backup"), testing_ips::text("an older backup"));

    r = ipsapply("--backup --replace-backup --list " + word(plain.path()) + " " + word(target.path()), target);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, listing.size()), listing);
    EXPECT_EQ(r.err, "Backup copy of the file: data.bin_backup\nOperation completed!\n");
    EXPECT_EQ(target.content(), modified);
    EXPECT_EQ(testing_ips::readAll(target.path() + "_backup"), original);
}

// Files that are not the patch's own, and patches that cannot be used: nothing is written, even
// with --force, and no temporary file is left.
TEST(IpsapplyBps, RefusesWhatItCannotPatch) {
    const Bytes patchBytes = testing_bps::patchFor(original, actions);
    Bytes damaged = patchBytes;
    damaged[8] ^= 0x10;
    Bytes wrongResult = testing_bps::patchBytes(original.size(), modified.size(), testing_bps::encodeActions(actions),
                                                testing_bps::zlibCrc(original), testing_bps::zlibCrc(original));
    const struct {
        const char* name;
        Bytes patch;
        Bytes target;
        std::string err;  // with PATCH and TARGET for the paths
    } cases[] = {
        {"already patched", patchBytes, modified, "TARGET: This file is already patched. Nothing was written.\n"},
        {"another file", patchBytes, testing_ips::text("another file"),
         "TARGET: This file is not the one this patch was made for: it is 12 bytes long, CRC-32 B753249C; the file "
         "this patch was made for is 42 bytes long, CRC-32 47C26452. Nothing was written.\n"},
        {"a damaged patch", damaged, original,
         "Cannot read from PATCH: The BPS patch is damaged: its CRC-32 does not match.\n"},
        {"a result unlike the patch's", wrongResult, original,
         "Cannot read from PATCH: The result does not match the BPS patch's target CRC-32.\n"},
    };
    for (const auto& c : cases) {
        TempFile plain(c.patch, "fix.bps");
        TempFile target(c.target, "data.bin");
        for (const char* force : {"", "--force "}) {
            Result r = ipsapply(force + word(plain.path()) + " " + word(target.path()), target);
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(r.err, withPaths(c.err, plain, target)) << c.name << " " << force;
            EXPECT_EQ(target.content(), c.target) << c.name;
            EXPECT_FALSE(exists(target.path() + ".selfpatch-temp")) << c.name;
        }
    }
}

// A copier header in front of the patch's file: patched after it with --after-header, the header
// kept before the result (and in the backup), and refused otherwise, even with --force.
TEST(IpsapplyBps, PatchesAfterACopierHeader) {
    const auto headered = [](Bytes data) {
        data.insert(data.begin(), 512, 0x48);
        return data;
    };
    const std::string refused =
        "TARGET: This file has a 512-byte copier header that the file this patch was made for does not have. "
        "Nothing was written; --after-header patches it after the header.\n";
    const struct {
        const char* options;
        Bytes target;
        int status;
        std::string err;  // with PATCH and TARGET for the paths
        Bytes result;
        bool backup;  // TARGET_backup holds the target as it was
    } cases[] = {
        {"", headered(original), 1, refused, headered(original), false},
        {"--force ", headered(original), 1, refused, headered(original), false},
        {"--after-header ", headered(original), 0, "Operation completed!\n", headered(modified), false},
        {"--after-header --backup ", headered(original), 0,
         "Backup copy of the file: data.bin_backup\nOperation completed!\n", headered(modified), true},
        {"--after-header ", original, 0, "Operation completed!\n", modified, false},
        {"--after-header ", headered(modified), 1, "TARGET: This file is already patched. Nothing was written.\n",
         headered(modified), false},
        {"--without-header ", headered(original), 1,
         "PATCH holds a BPS patch: --restore and --without-header are for IPS patches.\n", headered(original), false},
    };
    TempFile plain(testing_bps::patchFor(original, actions), "fix.bps");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options) + std::to_string(c.target.size()) + " bytes");
        TempFile target(c.target, "data.bin");
        Result r = ipsapply(c.options + word(plain.path()) + " " + word(target.path()), target);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, withPaths(c.err, plain, target));
        EXPECT_EQ(target.content(), c.result);
        EXPECT_EQ(exists(target.path() + "_backup"), c.backup);
        if (c.backup) {
            EXPECT_EQ(testing_ips::readAll(target.path() + "_backup"), c.target);
        }
        EXPECT_FALSE(exists(target.path() + ".selfpatch-temp"));
    }
}
