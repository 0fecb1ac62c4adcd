// ipsapply run as a program on files built here.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "model.h"
#include "patch/check_data.h"
#include "patch/crc32.h"
#include "support/ips_bytes.h"
#include "version.h"

using namespace testing_ips;

namespace {

// status stays -1 unless the program exits by itself, so a crash by a signal matches neither the 0
// nor the 1 that the tests expect.
struct Result {
    int status = -1;
    std::string out, err;
};

std::string hex8(uint32_t value) {
    char text[9];
    snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

// Inside single quotes the shell takes spaces and special characters as they are. The word ends at
// the next single quote, so s must not hold one.
std::string shellWord(const std::string& s) { return "'" + s + "'"; }

std::string readText(const std::string& path) {
    Bytes b = readAll(path);
    return std::string(b.begin(), b.end());
}

// The arguments reach the shell as they stand, so one string can hold several words or none, and
// the caller puts each path through shellWord. Both output files lie in the directory of scratch
// and the next run there overwrites them, so they are read into the Result before returning.
Result ipsapply(const std::string& arguments, const TempFile& scratch) {
    std::string out = scratch.directory() + "/stdout", err = scratch.directory() + "/stderr";
    std::string command = std::string(IPSAPPLY) + " " + arguments + " >" + shellWord(out) + " 2>" + shellWord(err);
    int raw = std::system(command.c_str());
    Result r;
    // std::system gives a wait status, not an exit code; an exit with 1 compares equal to 1 only
    // after WEXITSTATUS has unpacked it.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readText(out);
    r.err = readText(err);
    return r;
}

bool exists(const std::string& path) { return std::system(("test -e " + shellWord(path)).c_str()) == 0; }

// Each byte is 7 more than the one before, modulo 256: pattern(40, 3) starts 3, 10, 17. Files of
// seeds 3 and 4 differ at each position, while with the same seed the shorter file is a prefix of
// the longer one.
Bytes pattern(size_t n, uint8_t seed) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 7);
    return out;
}

// Steps of 7 reach zero once in 256 bytes, so a marker search finds nothing inside the program.
// The last byte is 1 + 2999 * 7 = 20994, which is 2 modulo 256, so zeros appended after it are not
// joined by one of its own.
Bytes program() { return pattern(3000, 1); }  // never holds four zero bytes in a row

// A directory: files written into it live in a tmpfs of `kilobytes`, unmounted again at the end.
class SmallDisk {
public:
    // Mounting needs root's rights. If it fails after mkdir has worked, the directory still exists
    // on the ordinary disk and accepts files without the size limit, so a test must check
    // mounted() before relying on it.
    SmallDisk(const std::string& directory, int kilobytes) : path_(directory + "/disk") {
        std::string command = "mkdir -p " + shellWord(path_) + " && mount -t tmpfs -o size=" +
                              std::to_string(kilobytes) + "k tmpfs " + shellWord(path_);
        mounted_ = std::system(command.c_str()) == 0;
    }
    // Declare a SmallDisk after the TempFile whose directory it uses: locals are destroyed in
    // reverse order, so the unmount then comes before the TempFile goes. A destructor has no
    // result to return, hence ADD_FAILURE.
    ~SmallDisk() {
        if (mounted_ && std::system(("umount " + shellWord(path_)).c_str()) != 0)
            ADD_FAILURE() << "cannot unmount " << path_;
    }
    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// Makes a file immutable (not even root may write it) until the end of the scope.
class Immutable {
public:
    // chattr needs both the right to set the flag and a file system that knows it; set() tells
    // whether it took hold.
    explicit Immutable(const std::string& path) : path_(path) {
        set_ = std::system(("chattr +i " + shellWord(path_)).c_str()) == 0;
    }
    // An immutable file cannot be deleted either, so the flag has to go before the file does.
    // Declare the Immutable after its TempFile to get that order.
    ~Immutable() {
        if (set_ && std::system(("chattr -i " + shellWord(path_)).c_str()) != 0)
            ADD_FAILURE() << "cannot undo chattr +i on " << path_;
    }
    bool set() const { return set_; }

private:
    std::string path_;
    bool set_ = false;
};

// One record of each kind that matters: data at the start, a run far behind the end of a 40-byte
// target, a run of length 0, and data at an offset lower than an earlier record's. The run covers
// 0x1000 to 0x100F, so the patched file is 0x1010 = 4112 bytes long.
const std::vector<ModelRecord> records = {dataRecord(0, {1, 2, 3}), rleRecord(0x1000, 16, 0xAA),
                                          rleRecord(0, 0, 1), dataRecord(5, {9})};
// The columns are the record's number, its first and its last position in hex, and a fixed word.
// The last position is offset + length - 1, so the empty run at 0 shows 0 + 0 - 1 = -1.
const char listing[] = "1\t0\t2\tExecute\n2\t1000\t100F\tExecute\n3\t0\t-1\tExecute\n4\t5\t5\tExecute\n";

}  // namespace

TEST(Ipsapply, ListsWithoutATarget) {
    TempFile c(container(program(), stream(encode(records))), "update.exe");
    Result r = ipsapply("--list " + shellWord(c.path()), c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, listing);
    // With no target nothing is patched, so the completion message must be missing too.
    EXPECT_EQ(r.err, "");
}

TEST(Ipsapply, AppliesAndLists) {
    TempFile c(container(program(), stream(encode(records))), "update.exe");
    TempFile t(pattern(40, 3), "data.bin");
    Result r = ipsapply("--list " + shellWord(c.path()) + " " + shellWord(t.path()), c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, listing);
    // The message goes to stderr, which leaves stdout with the listing alone.
    EXPECT_EQ(r.err, "Operation completed!\n");
    EXPECT_EQ(t.content(), applyModel(pattern(40, 3), records));
    EXPECT_FALSE(exists(t.path() + "_backup"));

    // Without --list: the same bytes, nothing on stdout. A patch without records changes nothing.
    TempFile t2(pattern(40, 3), "data.bin");
    r = ipsapply(shellWord(c.path()) + " " + shellWord(t2.path()), c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(t2.content(), applyModel(pattern(40, 3), records));
    TempFile empty(container(program(), stream({})));
    r = ipsapply("--list " + shellWord(empty.path()) + " " + shellWord(t2.path()), c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(t2.content(), applyModel(pattern(40, 3), records));
}

// The backup holds the target as it was before this run. A different backup already there (the
// original, after a first run) is kept, and nothing patched, unless --replace-backup is given; one
// with the target's very content is replaced, which loses nothing.
TEST(Ipsapply, Backup) {
    TempFile c(container(program(), stream(encode(records))));
    TempFile t(pattern(40, 3), "data.bin");
    const std::string backup = t.path() + "_backup";
    const std::string files = shellWord(c.path()) + " " + shellWord(t.path());
    const std::string kept = backup + ": A different backup copy is already there. Nothing was written; "
                                      "--replace-backup replaces it.\n";
    Result r = ipsapply("--backup " + files, c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Backup copy of the file: data.bin_backup\nOperation completed!\n");
    EXPECT_EQ(readAll(backup), pattern(40, 3));
    const Bytes once = applyModel(pattern(40, 3), records);
    EXPECT_EQ(t.content(), once);

    // Run twice: the original stays in the backup.
    r = ipsapply("--backup " + files, c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kept);
    EXPECT_EQ(readAll(backup), pattern(40, 3));
    EXPECT_EQ(t.content(), once);

    r = ipsapply("--backup --replace-backup " + files, c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Backup copy of the file: data.bin_backup\nOperation completed!\n");
    EXPECT_EQ(readAll(backup), once);

    writeAll(t.path(), pattern(40, 3));
    writeAll(backup, pattern(40, 3));
    r = ipsapply("--backup " + files, c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readAll(backup), pattern(40, 3));
    EXPECT_EQ(t.content(), once);
}

// A plain IPS file, as --ips-only writes it or another tool made it, is its own patch.
TEST(Ipsapply, ReadsAPlainIpsFile) {
    TempFile ips(stream(encode(records)), "fix.ips");
    Result r = ipsapply("--list " + shellWord(ips.path()), ips);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, listing);
    TempFile t(pattern(40, 3), "data.bin");
    r = ipsapply(shellWord(ips.path()) + " " + shellWord(t.path()), ips);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Operation completed!\n");
    EXPECT_EQ(t.content(), applyModel(pattern(40, 3), records));
}

TEST(Ipsapply, BadPatchesChangeNothing) {
    Bytes whole = container(program(), stream(encode(records)));
    const std::string cut = "The file ends in the middle of the patch.\n";
    struct Case {
        const char* name;
        Bytes container;
        std::string reason;
    };
    const Case cases[] = {
        {"no marker", program(), "No patch was found in the file.\n"},
        {"PATCH not after four zero bytes", [] { Bytes b = program(); b.push_back(0); b.push_back(0); b.push_back(0);
             Bytes h = text("PATCH\0\0\1\0\1\7EOF"); b.insert(b.end(), h.begin(), h.end()); return b; }(),
         "No patch was found in the file.\n"},
        {"marker as the last nine bytes", container(program(), text("PATCH")), cut},
        {"cut before EOF", Bytes(whole.begin(), whole.end() - 3), cut},
        {"cut inside a record", Bytes(whole.begin(), whole.end() - 4), cut},
        {"a plain IPS file cut before EOF", Bytes(whole.begin() + 3004, whole.end() - 3), cut},
        {"a plain IPS file of its header alone", text("PATCH"), cut},
        {"a file shorter than the header", text("PATC"), "No patch was found in the file.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f(c.container, "update.exe");
        TempFile t(pattern(40, 3), "data.bin");
        Result r = ipsapply("--list " + shellWord(f.path()) + " " + shellWord(t.path()), f);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Cannot read from " + f.path() + ": " + c.reason);
        EXPECT_EQ(t.content(), pattern(40, 3));
        r = ipsapply("--list " + shellWord(f.path()), f);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Cannot read from " + f.path() + ": " + c.reason);
    }
}

TEST(Ipsapply, MissingFiles) {
    TempFile c(container(program(), stream(encode(records))));
    std::string missing = c.directory() + "/nothing.bin";
    Result r = ipsapply(shellWord(c.path()) + " " + shellWord(missing), c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open " + missing + ": No such file or directory.\n");
    // A failed run must not leave an empty file where the target was expected.
    EXPECT_FALSE(exists(missing));
    r = ipsapply("--list " + shellWord(missing), c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open " + missing + ": No such file or directory.\n");
    r = ipsapply("--backup " + shellWord(c.path()) + " " + shellWord(missing), c);
    EXPECT_EQ(r.status, 1);
    // The backup comes before the target is opened for patching, so a missing target shows up as a
    // failed backup here.
    EXPECT_EQ(r.err, "Backup copy of the file nothing.bin_backup has not been created!\n");
    EXPECT_FALSE(exists(missing));
}

// A patch program that may not be written (a CD, a file marked read-only) is only read.
TEST(Ipsapply, ReadOnlyContainer) {
    TempFile c(container(program(), stream(encode(records))));
    TempFile t(pattern(40, 3), "data.bin");
    Immutable locked(c.path());
    ASSERT_TRUE(locked.set());
    Result r = ipsapply("--list " + shellWord(c.path()), c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, listing);
    r = ipsapply(shellWord(c.path()) + " " + shellWord(t.path()), c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(t.content(), applyModel(pattern(40, 3), records));
}

TEST(Ipsapply, ReadOnlyTarget) {
    TempFile c(container(program(), stream(encode(records))));
    TempFile t(pattern(40, 3), "data.bin");
    // Root may write a file whatever its permission bits say, so chmod would not stop a test run
    // as root; the immutable flag does.
    Immutable locked(t.path());
    ASSERT_TRUE(locked.set());
    Result r = ipsapply(shellWord(c.path()) + " " + shellWord(t.path()), c);
    EXPECT_EQ(r.status, 1);
    // The comparison covers all of stderr, so this error must come without the advice about
    // administrator rights that follows "Permission denied".
    EXPECT_EQ(r.err, "Cannot open " + t.path() + ": Operation not permitted.\n");
    EXPECT_EQ(t.content(), pattern(40, 3));
}

// A target, or its folder for --backup, that the user may not write: the error, then the way to
// the rights it wants. As root the test runs ipsapply as nobody, whom the permissions refuse.
TEST(Ipsapply, RefusedForWantOfRights) {
    TempFile c(container(program(), stream(encode(records))));
    TempFile t(pattern(40, 3), "data.bin");
    TempFile folder(pattern(40, 3), "data.bin");
    const std::string advice = " cannot be changed without administrator rights. Run ipsapply again in a console started as administrator.\n";
    for (const std::string& path : {c.directory(), t.directory(), folder.directory()})
        ASSERT_EQ(std::system(("chmod 755 " + shellWord(path)).c_str()), 0);
    // The target in folder is writable for everybody, so in the backup case the refusal can come
    // only from creating the new file beside it.
    ASSERT_EQ(std::system(("chmod 666 " + shellWord(c.path()) + " " + shellWord(folder.path())).c_str()), 0);
    ASSERT_EQ(std::system(("chmod 444 " + shellWord(t.path())).c_str()), 0);
    // Root passes permission checks, so the program has to give up its user, its group and also
    // root's supplementary groups.
    const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // From here on this string hides the function program(), so the container has to be built
    // above.
    const std::string program = asUser + IPSAPPLY;

    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {shellWord(c.path()) + " " + shellWord(t.path()),
         "Cannot open " + t.path() + ": Permission denied.\n" + t.path() + advice},
        {"--backup " + shellWord(c.path()) + " " + shellWord(folder.path()),
         "Backup copy of the file data.bin_backup has not been created!\n" + folder.path() + "_backup" + advice},
    };
    for (const auto& k : cases) {
        std::string out = c.directory() + "/stdout", err = c.directory() + "/stderr";
        // The shell opens both output files before setpriv changes the user, so ipsapply needs no
        // right to write in that directory.
        int raw = std::system((program + " " + k.arguments + " >" + shellWord(out) + " 2>" + shellWord(err)).c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << k.arguments;
        EXPECT_EQ(readText(err), k.says);
    }
    EXPECT_EQ(t.content(), pattern(40, 3));
    EXPECT_EQ(folder.content(), pattern(40, 3));
    EXPECT_FALSE(exists(folder.path() + "_backup"));
}

// The disk fills up while records are written: a write error naming the target; what was written
// before stays (a prefix of the fully patched target).
TEST(Ipsapply, FullDisk) {
    // The run's stdout and stderr go to this directory, outside the small disk, so the error text
    // can still be stored when the disk is full.
    TempFile scratch({});
    SmallDisk disk(scratch.directory(), 128);
    ASSERT_TRUE(disk.mounted());
    std::string target = disk.path() + "/data.bin";
    writeAll(target, pattern(4096, 5));
    std::vector<ModelRecord> big;
    // The runs lie end to end from 1000. The first ends at 66535 and the second would end at
    // 132070, past the 131072 bytes of the disk, so the space runs out in the middle of the patch.
    for (uint32_t i = 0; i < 8; ++i) big.push_back(rleRecord(1000 + i * 0xFFFF, 0xFFFF, static_cast<uint8_t>(i + 1)));
    TempFile c(container(program(), stream(encode(big))));

    Result r = ipsapply(shellWord(c.path()) + " " + shellWord(target), scratch);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot write to " + target + ": No space left on device.\n");
    Bytes left = readAll(target);
    Bytes full = applyModel(pattern(4096, 5), big);
    ASSERT_LT(left.size(), full.size());
    EXPECT_TRUE(std::equal(left.begin(), left.end(), full.begin()));
    // More than the original 4096 bytes proves that the failure came after writing had begun, not
    // at the start.
    EXPECT_GT(left.size(), 4096u);

    // With no room for the backup, nothing is patched.
    writeAll(target, pattern(4096, 5));
    // The target takes 4 KiB again and the filler 124 KiB, together the whole 128 KiB, so no page
    // is left for the backup.
    writeAll(disk.path() + "/filler", Bytes(124 * 1024, 1));
    r = ipsapply("--backup " + shellWord(c.path()) + " " + shellWord(target), scratch);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Backup copy of the file data.bin_backup has not been created!\n");
    EXPECT_EQ(readAll(target), pattern(4096, 5));
}

TEST(Ipsapply, Version) {
    TempFile c(container(program(), stream({})));
    Result r = ipsapply("--version", c);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "ipsapply " SELFPATCH_VERSION "\n" SELFPATCH_NOTICE "\n");
}

TEST(Ipsapply, Usage) {
    TempFile c(container(program(), stream({})));
    Result help = ipsapply("--help", c);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("usage: ipsapply"), 0u);
    EXPECT_EQ(help.err, "");
    for (const char* arguments :
         {"", "--backup x", "x", "--frobnicate x y", "a b c", "--replace-backup x y", "--version x", "--help x"}) {
        Result r = ipsapply(arguments, c);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_NE(r.err.find("usage: ipsapply"), std::string::npos) << arguments;
    }
}

namespace {

patch::FileSum sumOf(const Bytes& bytes) { return {bytes.size(), patch::crc32(0, bytes.data(), bytes.size())}; }

// A patch program as mkselfpatch makes it: the patch followed by the check data of `original`
// and of what the records make of it (or of `claimed`, a file they do not make).
Bytes checkedProgram(const Bytes& original, const Bytes* claimed = nullptr) {
    const Bytes modified = applyModel(original, records);
    Bytes withCheck = stream(encode(records));
    const std::string block = patch::encodeCheckData({sumOf(original), sumOf(claimed ? *claimed : modified), {}});
    withCheck.insert(withCheck.end(), block.begin(), block.end());
    return container(program(), withCheck);
}

}  // namespace

// With check data: the right file is patched and read back; a file already patched and another
// file are refused without a write unless --force is given; --list adds the check data.
TEST(Ipsapply, ChecksTheTargetAgainstTheCheckData) {
    const Bytes original = pattern(40, 3), modified = applyModel(original, records);
    TempFile c(checkedProgram(original), "update.exe");
    char crcs[2][9];
    snprintf(crcs[0], 9, "%08X", static_cast<unsigned>(sumOf(original).crc));
    snprintf(crcs[1], 9, "%08X", static_cast<unsigned>(sumOf(modified).crc));
    const std::string checkLines = std::string("check data: ORIGINAL 40 bytes, CRC-32 ") + crcs[0] +
                                   "\ncheck data: MODIFIED " + std::to_string(modified.size()) + " bytes, CRC-32 " +
                                   crcs[1] +
                                   "\ncopier header: ORIGINAL after a 512-byte header, 552 bytes (--after-header)\n";

    Result r = ipsapply("--list " + shellWord(c.path()), c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, listing + checkLines);

    const struct {
        const char* name;
        Bytes content;
        const char* options;
        int status;
        const char* says;  // in stderr
        bool patched;
    } cases[] = {
        {"the right file", original, "--list", 0, "Operation completed!", true},
        {"already patched", modified, "", 1, "This file is already patched.", false},
        {"another file", pattern(41, 3), "--backup", 1,
         "This file is not the one this patch was made for: it is 41 bytes long, CRC-32 ", false},
        {"another file of the right size", pattern(40, 4), "", 1, "not the one this patch was made for", false},
        // Patched, but not into the file the patch makes: that is not success.
        {"another file, forced", pattern(41, 3), "--force", 1,
         "data.bin has been patched, but it is not the file this patch makes", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TempFile t(k.content, "data.bin");
        r = ipsapply(std::string(k.options) + " " + shellWord(c.path()) + " " + shellWord(t.path()), c);
        EXPECT_EQ(r.status, k.status);
        EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
        EXPECT_EQ(t.content(), k.patched ? applyModel(k.content, records) : k.content);
        EXPECT_FALSE(exists(t.path() + "_backup"));
    }
    TempFile t(original, "data.bin");
    r = ipsapply("--list " + shellWord(c.path()) + " " + shellWord(t.path()), c);
    EXPECT_EQ(r.out, listing + checkLines);
}

// The right file that does not come out as the file the patch makes (here: check data that
// claims another result) is an error naming the file, not a success.
TEST(Ipsapply, APatchedFileThatIsNotModifiedIsAnError) {
    const Bytes original = pattern(40, 3), other = pattern(45, 8);
    // The records really give 4112 bytes while the check data claims the 45 of other, so the
    // reading back must fail.
    TempFile c(checkedProgram(original, &other), "update.exe");
    TempFile t(original, "data.bin");
    Result r = ipsapply(shellWord(c.path()) + " " + shellWord(t.path()), c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "After patching, " + t.path() +
                         " is not the file this patch makes: its size or CRC-32 differs. The disk may be failing, or "
                         "another program may have changed the file.\n");
}

// A patch ending in the truncation size after "EOF": --list shows the size; the target is cut to
// it once the records are written, and read back whole where the patch has check data.
TEST(Ipsapply, CutsTheTargetToTheTruncationSize) {
    const Bytes original = pattern(5000, 3);
    Bytes truncating = stream(encode(records));
    truncating.insert(truncating.end(), {0x00, 0x00, 0x20});  // 32 bytes
    TempFile plain(container(program(), truncating), "update.exe");
    Bytes modified = applyModel(original, records);
    modified.resize(32);
    Bytes withCheck = truncating;
    const std::string block = patch::encodeCheckData({sumOf(original), sumOf(modified), {}});
    withCheck.insert(withCheck.end(), block.begin(), block.end());
    TempFile checked(container(program(), withCheck), "checked.exe");

    for (const TempFile* c : {&plain, &checked}) {
        SCOPED_TRACE(c->path());
        Result r = ipsapply("--list " + shellWord(c->path()), *c);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("truncation: the target is cut to 32 bytes\n"), std::string::npos) << r.out;
        TempFile t(original, "data.bin");
        r = ipsapply(shellWord(c->path()) + " " + shellWord(t.path()), *c);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(t.content(), modified);
    }
    // A target that the records leave no longer than the size is not cut (nor grown to it).
    Bytes beyond = stream(encode(records));
    beyond.insert(beyond.end(), {0x00, 0x20, 0x00});  // 8192 bytes; the records reach 0x1010
    TempFile large(container(program(), beyond), "large.exe");
    TempFile shortTarget(pattern(10, 3), "short.bin");
    Result r = ipsapply(shellWord(large.path()) + " " + shellWord(shortTarget.path()), large);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shortTarget.content(), applyModel(pattern(10, 3), records));
}

// --restore: TARGET_backup back in TARGET's place when the check data knows TARGET as patched and
// the backup as the unpatched file; refused, with nothing changed, otherwise.
TEST(Ipsapply, RestoresTheUnpatchedFileFromTheBackup) {
    const Bytes original = pattern(40, 3), modified = applyModel(original, records);
    TempFile c(checkedProgram(original), "update.exe");
    TempFile plain(container(program(), stream(encode(records))), "plain.exe");
    const struct {
        const char* name;
        const TempFile* container;
        Bytes target;
        const Bytes* backup;  // none: no backup
        int status;
        std::string says;  // the end of stderr's first line
    } cases[] = {
        {"patched, with the unpatched backup", &c, modified, &original, 0,
         "The unpatched file has been restored from data.bin_backup."},
        {"not patched", &c, original, &original, 1, " is not the file this patch makes. Nothing was restored."},
        {"another backup", &c, modified, &modified, 1,
         "data.bin_backup is not the file this patch was made for. Nothing was restored."},
        {"no backup", &c, modified, nullptr, 1,
         "data.bin_backup is not the file this patch was made for. Nothing was restored."},
        {"no check data", &plain, modified, &original, 1,
         "data.bin_backup is the unpatched file. Nothing was restored."},
    };
    // Patching the patched file is refused with the way back named.
    TempFile patched(modified, "data.bin");
    writeAll(patched.path() + "_backup", original);
    Result refused = ipsapply(shellWord(c.path()) + " " + shellWord(patched.path()), c);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, patched.path() + ": This file is already patched. Nothing was written; --restore puts "
                                            "data.bin_backup, the unpatched file, back in its place, and --force "
                                            "patches it anyway.\n");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TempFile t(k.target, "data.bin");
        if (k.backup) writeAll(t.path() + "_backup", *k.backup);
        Result r = ipsapply("--restore " + shellWord(k.container->path()) + " " + shellWord(t.path()), c);
        EXPECT_EQ(r.status, k.status);
        ASSERT_GE(r.err.size(), k.says.size() + 1) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - k.says.size() - 1), k.says + "\n");
        EXPECT_EQ(t.content(), k.status == 0 ? original : k.target);
        if (k.backup) {
            EXPECT_EQ(readAll(t.path() + "_backup"), *k.backup);
        }
        EXPECT_FALSE(exists(t.path() + ".selfpatch-temp"));
    }
    for (const char* arguments :
         {"--restore x", "--restore --list x y", "--restore --backup x y", "--restore --force x y"}) {
        Result r = ipsapply(arguments, c);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_NE(r.err.find("usage: ipsapply"), std::string::npos) << arguments;
    }
}

// The temporary name beside a file is never a target.
TEST(Ipsapply, RefusesATemporaryFileAsTheTarget) {
    TempFile c(container(program(), stream(encode(records))), "update.exe");
    TempFile t(pattern(40, 3), "data.bin.selfpatch-temp");
    Result r = ipsapply(shellWord(c.path()) + " " + shellWord(t.path()), c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, t.path() + " is a temporary file of this patch program: it cannot be patched. Please choose the "
                                "file to patch.\n");
    EXPECT_EQ(t.content(), pattern(40, 3));
}

namespace {

// The other revision's sums in the refusal: both sizes and CRC-32s, as 8 upper-case hex digits.
TEST(Ipsapply, NamesBothSumsOfAnotherRevision) {
    const Bytes original = pattern(40, 3), other = pattern(40, 200);
    TempFile c(checkedProgram(original), "update.exe");
    TempFile t(other, "data.bin");
    Result r = ipsapply(shellWord(c.path()) + " " + shellWord(t.path()), c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, t.path() + ": This file is not the one this patch was made for: it is 40 bytes long, CRC-32 " +
                         hex8(sumOf(other).crc) + "; the file this patch was made for is 40 bytes long, CRC-32 " +
                         hex8(sumOf(original).crc) + ". Nothing was written; --force patches it anyway.\n");
    EXPECT_EQ(t.content(), other);
}

// A patch program as mkselfpatch makes it for a headered ORIGINAL (version 02 of the check data).
Bytes headeredProgram(const Bytes& original, const std::vector<ModelRecord>& recs) {
    const Bytes modified = applyModel(original, recs);
    Bytes withCheck = stream(encode(recs));
    const Bytes originalData(original.begin() + 512, original.end());
    const Bytes modifiedData(modified.begin() + 512, modified.end());
    const std::string block = patch::encodeCheckData(
        {sumOf(original), sumOf(modified), patch::AfterHeader{sumOf(originalData).crc, sumOf(modifiedData).crc}});
    withCheck.insert(withCheck.end(), block.begin(), block.end());
    return container(program(), withCheck);
}

Bytes withHeader(const Bytes& data, uint8_t fill) {
    Bytes out(512 + data.size(), fill);
    std::copy(data.begin(), data.end(), out.begin() + 512);
    return out;
}

}  // namespace

// Copier headers both ways: a target with a header that ORIGINAL lacks is patched 512 bytes further
// on with --after-header, its header kept; a target without the header that ORIGINAL has is
// patched 512 bytes earlier with --without-header, unless the patch writes into that header.
// Without the option, each is refused with a message naming it.
TEST(Ipsapply, CopierHeadersBothWays) {
    const Bytes plainData = pattern(2048, 5);
    const std::vector<ModelRecord> dataRecords = {dataRecord(10, {1, 2, 3}), rleRecord(2040, 20, 9)};
    TempFile forPlain(checkedProgram(plainData), "plain.exe");  // `records`, for a file without header

    const Bytes headered = withHeader(pattern(2048, 6), 0xEE);  // 2560 bytes: 512 + 2 * 1024
    const std::vector<ModelRecord> pastHeader = {dataRecord(600, {7, 7}), rleRecord(2500, 100, 4)};
    const std::vector<ModelRecord> intoHeader = {dataRecord(100, {7}), dataRecord(600, {7, 7})};
    TempFile forHeadered(headeredProgram(headered, pastHeader), "headered.exe");
    TempFile writesHeader(headeredProgram(headered, intoHeader), "header.exe");

    Result r = ipsapply("--list " + shellWord(forHeadered.path()), forHeadered);
    EXPECT_NE(r.out.find("copier header: ORIGINAL after a 512-byte header, 3072 bytes (--after-header)\n"
                         "copier header: ORIGINAL without its 512-byte header, 2048 bytes, CRC-32 " +
                         hex8(sumOf(Bytes(headered.begin() + 512, headered.end())).crc) + " (--without-header)\n"),
              std::string::npos)
        << r.out;

    Bytes added = withHeader(plainData, 0x55);
    Bytes addedPatched = applyModel(plainData, records);
    addedPatched.insert(addedPatched.begin(), added.begin(), added.begin() + 512);
    const Bytes lacking(headered.begin() + 512, headered.end());
    const Bytes lackingFull = applyModel(headered, pastHeader);
    const Bytes lackingPatched(lackingFull.begin() + 512, lackingFull.end());
    const struct {
        const char* name;
        const TempFile* program;
        Bytes target;
        const char* option;
        int status;
        std::string says;  // the end of stderr
        Bytes result;
    } cases[] = {
        {"a header ORIGINAL lacks", &forPlain, added, "", 1,
         "This file has a 512-byte copier header that the file this patch was made for does not have. Nothing "
         "was written; --after-header patches it after the header.\n", added},
        {"a header ORIGINAL lacks, after it", &forPlain, added, "--after-header", 0, "Operation completed!\n",
         addedPatched},
        {"no header where ORIGINAL has one", &forHeadered, lacking, "", 1,
         "This file lacks the 512-byte copier header that the file this patch was made for has. Nothing was "
         "written; --without-header patches it without the header.\n", lacking},
        {"no header where ORIGINAL has one, without it", &forHeadered, lacking, "--without-header", 0,
         "Operation completed!\n", lackingPatched},
        {"a patch that writes into the header", &writesHeader, lacking, "--without-header", 1,
         ": The patch changes the 512-byte copier header of the file it was made for, which this file lacks.\n",
         lacking},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TempFile t(k.target, "data.bin");
        r = ipsapply(std::string(k.option) + " " + shellWord(k.program->path()) + " " + shellWord(t.path()), t);
        EXPECT_EQ(r.status, k.status);
        ASSERT_GE(r.err.size(), k.says.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - k.says.size()), k.says);
        EXPECT_EQ(t.content(), k.result);
    }
    // Without check data, nothing tells: the options are refused.
    TempFile plain(container(program(), stream(encode(records))), "plain.exe");
    TempFile t(added, "data.bin");
    r = ipsapply("--after-header " + shellWord(plain.path()) + " " + shellWord(t.path()), t);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("has no check data"), std::string::npos) << r.err;
    EXPECT_EQ(t.content(), added);
}
