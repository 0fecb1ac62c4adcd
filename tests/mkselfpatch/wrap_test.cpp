// mkselfpatch --ips: an IPS patch made by another tool, wrapped into a patch program with check
// data and applied by ipsapply; patches that do not apply to ORIGINAL are refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model.h"
#include "patch/crc32.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

std::string word(const std::string& s) { return "'" + s + "'"; }

std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

Result run(const char* program, const std::vector<std::string>& arguments, const std::string& folder) {
    std::string command = program;
    for (const std::string& a : arguments) command += " " + word(a);
    const std::string out = folder + "/stdout", err = folder + "/stderr";
    const int raw = std::system((command + " >" + word(out) + " 2>" + word(err)).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, textOf(readAll(out)), textOf(readAll(err))};
}

Bytes pattern(size_t n, uint8_t seed) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 13);
    return out;
}

// Records as another tool may write them: out of order, overlapping, a run, one growing the file.
const std::vector<ModelRecord> peerRecords = {dataRecord(0x300, {1, 2, 3, 4}), rleRecord(0x10, 40, 0xEE),
                                              dataRecord(0x20, {7, 7}), dataRecord(0x7FE, {9, 8, 7, 6, 5})};

// How ipsapply --list shows a file in the check data: "29 bytes, CRC-32 7CB480B4".
std::string checkLine(const Bytes& bytes) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(patch::crc32(0, bytes.data(), bytes.size())));
    return std::to_string(bytes.size()) + " bytes, CRC-32 " + crc;
}

class Wrap : public testing::Test {
protected:
    // The Windows build's stub, into whose resources mkselfpatch writes the check data.
    TempFile stub{readAll(SELFPATCH_WIN32_DIR "/selfpatch.exe"), "selfpatch.exe"};
    const std::string folder = stub.directory();
    const Bytes original = pattern(0x800, 5);
    const Bytes modified = applyModel(original, peerRecords);

    std::string write(const std::string& name, const Bytes& bytes) {
        writeAll(folder + "/" + name, bytes);
        return folder + "/" + name;
    }
    Result wrap(const std::string& ips, const std::string& target, const std::string& output) {
        return run(MKSELFPATCH, {"--stub", stub.path(), "--ips", ips, target, output}, folder);
    }
};

TEST_F(Wrap, WrapsAPeerPatchWithCheckDataThatIpsapplyApplies) {
    const Bytes ips = stream(encode(peerRecords));
    const std::string patchFile = write("peer.ips", ips), originalFile = write("game.bin", original);
    const std::string output = folder + "/fix.exe";
    Result made = wrap(patchFile, originalFile, output);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out.rfind("mkselfpatch: wrote '" + output + "': ", 0), 0u) << made.out;
    EXPECT_NE(made.out.find(" + " + std::to_string(ips.size()) + " bytes of IPS patch, 4 records\n"
                            "mkselfpatch: check data: ORIGINAL " + checkLine(original) +
                            "\nmkselfpatch: check data: MODIFIED " + checkLine(modified) + "\n"),
              std::string::npos)
        << made.out;
    // The patch as it was given ends the program; the check data of ORIGINAL and of what the
    // patch makes of it are in the program too.
    const Bytes program = readAll(output);
    ASSERT_GE(program.size(), ips.size());
    EXPECT_TRUE(std::equal(ips.begin(), ips.end(), program.end() - static_cast<std::ptrdiff_t>(ips.size())));
    Result listed = run(IPSAPPLY, {"--list", output}, folder);
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("check data: ORIGINAL " + checkLine(original) + "\ncheck data: MODIFIED " +
                              checkLine(modified) + "\n"),
              std::string::npos)
        << listed.out;

    const std::string target = write("target.bin", original);
    Result applied = run(IPSAPPLY, {output, target}, folder);
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(readAll(target), modified);
    // The check data knows the patched file now.
    applied = run(IPSAPPLY, {output, target}, folder);
    EXPECT_EQ(applied.status, 1);
    EXPECT_NE(applied.err.find("already patched"), std::string::npos) << applied.err;
}

TEST_F(Wrap, RefusesAPatchThatDoesNotApply) {
    const Bytes whole = stream(encode(peerRecords));
    Bytes trailing = whole;
    trailing.push_back('X');
    struct Case {
        const char* name;
        Bytes ips;
        Bytes target;
        std::string reason;
    };
    const Case cases[] = {
        {"cut inside a record", Bytes(whole.begin(), whole.end() - 5), original,
         "the record stream ends after 3 records, before \"EOF\""},
        {"not an IPS patch", container(pattern(100, 2), whole), original, "the patch does not begin with \"PATCH\""},
        {"bytes after EOF", trailing, original, "bytes follow \"EOF\""},
    };
    const std::string output = write("fix.exe", text("old"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string patchFile = write("peer.ips", c.ips), originalFile = write("game.bin", c.target);
        Result made = wrap(patchFile, originalFile, output);
        EXPECT_EQ(made.status, 1);
        EXPECT_EQ(made.err, "mkselfpatch: the IPS patch '" + patchFile + "' does not apply to ORIGINAL '" +
                                originalFile + "': " + c.reason + "; nothing was written\n");
        EXPECT_EQ(readAll(output), text("old"));
    }
    // A file the patch leaves as it is may be patched already: no check data can tell it apart.
    const std::string patchFile = write("peer.ips", whole), patchedFile = write("game.bin", modified);
    Result made = wrap(patchFile, patchedFile, output);
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find("changes nothing in ORIGINAL '" + patchedFile + "'"), std::string::npos) << made.err;
    EXPECT_EQ(readAll(output), text("old"));
}

TEST_F(Wrap, CommandLine) {
    const std::string patchFile = write("peer.ips", stream(encode(peerRecords)));
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    const Case cases[] = {
        {{"--ips", patchFile, "a", "b", "c"}, "with --ips, expected ORIGINAL and OUTPUT"},
        {{"--ips", patchFile, "a"}, "with --ips, expected ORIGINAL and OUTPUT"},
        {{"--ips-only", "--ips", patchFile, "a", "b"}, "--ips-only writes no patch program"},
        {{"--ips"}, "--ips needs a file name"},
    };
    for (const Case& c : cases) {
        Result r = run(MKSELFPATCH, c.arguments, folder);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    }
}

}  // namespace
