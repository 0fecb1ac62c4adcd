// The mkselfpatch program itself, on file pairs written by the test: every patch program it makes
// is applied with ipsapply to a copy of ORIGINAL and must give MODIFIED; refusals and errors must
// explain themselves and leave OUTPUT as it was.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "patch/bps_memory.h"
#include "patch/check_data.h"
#include "patch/container.h"
#include "patch/pe_resources.h"
#include "patch/pieces.h"
#include "patch/crc32.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened reads as empty, without an error. A check that expects certain
// content therefore also fails when the file is missing.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed ASSERT leaves only the function it stands in, and that function must return void. After
// a failed write the calling test is marked as failed but runs on.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string readText(const fs::path& path) {
    Bytes b = readFile(path);
    return std::string(b.begin(), b.end());
}

// The status is the program's exit code, -1 if a signal ended it, or 127 if it could not be
// started. A test that expects the code 1 for a refusal thus tells it from a crash.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Gives each test a folder of its own with a copy of the stub in it, and runs the two programs as
// separate processes, as a user would. Tests put all their files into dir, so that removing it at
// the end cleans up and filesBesides can find what a run left over.
class MkselfpatchTool : public testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the X characters.
        char name[] = "/tmp/mkselfpatch-test.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // The Windows build's stub, into whose resources mkselfpatch writes.
        stub = dir / "stub.exe";
        // This form of copy_file throws when the source is missing, so without a Windows build the
        // tests of this fixture fail here, before their bodies run.
        fs::copy_file(SELFPATCH_WIN32_DIR "/selfpatch.exe", stub);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a program with the given arguments, collecting its exit status and output.
    Result run(const std::string& program, const std::vector<std::string>& args) {
        // The output goes to files instead of pipes, so a program that writes much cannot block on
        // a full pipe while the test waits for it to end.
        fs::path out = dir / ".stdout", err = dir / ".stderr";
        pid_t pid = fork();
        if (pid == 0) {
            // The redirection happens in the child only, and the started program inherits it. If
            // anything fails here, _exit ends the child at once; a plain exit would flush the
            // test's own buffered output a second time and run its cleanup.
            if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(127);
            // By convention the first argument is the program's own name, and a null pointer must
            // end the list. The casts are needed because execv takes pointers to non-const
            // characters, though it does not change them.
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        int status = 0;
        // The files are complete only once the child has ended, so the wait has to come before
        // they are read.
        waitpid(pid, &status, 0);
        Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(out), readText(err)};
        // Removed before returning, so that these two never turn up in filesBesides as something
        // the program left behind.
        fs::remove(out);
        fs::remove(err);
        return r;
    }
    Result mkselfpatch(const std::vector<std::string>& args) { return run(MKSELFPATCH, args); }
    Result ipsapply(const std::vector<std::string>& args) { return run(IPSAPPLY, args); }

    // Files in the test folder, apart from the given ones: a failed run must leave no
    // temporary file behind.
    std::vector<std::string> filesBesides(std::vector<std::string> known) {
        std::vector<std::string> extra;
        // Looks at the folder's direct entries only. A subfolder counts by its name, and what lies
        // inside it is not seen.
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end()) extra.push_back(name);
        }
        return extra;
    }

    // Applies the patch program to a copy of ORIGINAL with ipsapply and checks the result and
    // the listed records: ascending offsets, none at 0x454F46, nothing beyond 0x100FFFD.
    void roundTrip(const fs::path& program, const Bytes& original, const Bytes& modified,
                   size_t& records) {
        fs::path target = dir / "target.bin";
        writeFile(target, original);
        // One run does both jobs: it lists the records on its standard output and patches the
        // target in place.
        Result applied = ipsapply({"--list", program.string(), target.string()});
        ASSERT_EQ(applied.status, 0) << applied.err;
        EXPECT_TRUE(readFile(target) == modified) << "the patched copy differs from MODIFIED";
        // The records, then the two lines of the check data that every patch program carries.
        const size_t checkAt = applied.out.find("check data: ORIGINAL " + std::to_string(original.size()) + " bytes");
        ASSERT_NE(checkAt, std::string::npos) << applied.out;
        EXPECT_NE(applied.out.find("check data: MODIFIED " + std::to_string(modified.size()) + " bytes", checkAt),
                  std::string::npos);
        // Cutting the text before the check data leaves nothing but record lines, so the loop
        // below cannot mistake the last two lines for records.
        std::istringstream lines(applied.out.substr(0, checkAt));
        std::string number, offset, last, action;
        // Starting below zero lets a first record at offset 0 pass the test for ascending order.
        long previous = -1;
        records = 0;
        // Each record line has four words, the two positions in hexadecimal. The loop ends at the
        // first line that does not fit, and with no records at all the count stays 0.
        while (lines >> number >> offset >> last >> action) {
            long at = std::stol(offset, nullptr, 16), end = std::stol(last, nullptr, 16);
            EXPECT_GT(at, previous) << "record " << number << " is not in ascending order";
            // As three bytes this offset spells "EOF", the mark that ends an IPS patch, so a
            // reader would stop there and ignore the rest.
            EXPECT_NE(at, 0x454F46);
            // An IPS record has a 24-bit offset and a 16-bit length. The furthest one starts at
            // 0xFFFFFF and is 0xFFFF bytes long, so its last byte is at 0xFFFFFF + 0xFFFF - 1 =
            // 0x100FFFD.
            EXPECT_LE(end, 0x100FFFD);
            previous = at;
            ++records;
        }
        fs::remove(target);
    }

    // The program keeps every resource of the stub and adds its check data there; its image ends
    // in four zero bytes, right before the patch, and holds no marker before that.
    void expectStubKept(const Bytes& program) {
        std::vector<patch::Resource> kept, stubs;
        ASSERT_TRUE(patch::readImageResources(program.data(), program.size(), kept).ok());
        const Bytes stubBytes = readFile(stub);
        ASSERT_TRUE(patch::readImageResources(stubBytes.data(), stubBytes.size(), stubs).ok());
        for (const patch::Resource& r : stubs) {
            // The search goes by type and name and leaves the language out. The loop runs over the
            // stub's resources only, so the program may hold more than these.
            const patch::Resource* found = patch::findResource(kept, r.type, r.name);
            ASSERT_NE(found, nullptr) << "resource type " << r.type.id << " lost";
            EXPECT_TRUE(found->data == r.data) << "resource type " << r.type.id << " changed";
        }
        EXPECT_TRUE(patch::carriedCheckData(kept).has_value());
        const int64_t marker = patch::findMarker(program.data(), program.size());
        ASSERT_GT(marker, 0);
        // The bytes searched end right after the marker's four zeros, which cuts the real patch
        // off. A marker found in them could only be an earlier one.
        EXPECT_EQ(patch::findMarker(program.data(), static_cast<size_t>(marker) + 4), -1);
    }

    fs::path dir;
    fs::path stub;
};

// The standard fixes the sequence of mt19937 for each seed, so a pair has the same bytes in every
// run and a failure can be repeated.
Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

struct Pair {
    Bytes original;
    Bytes modified;
};

// Every pair starts from the same seed, so two pairs of one size differ only in their changed
// positions. The XOR always alters the byte, but a position listed twice would get its old value
// back. Each position must be below size.
Pair changedAt(size_t size, std::vector<size_t> positions) {
    Pair p{randomBytes(size, 1), {}};
    p.modified = p.original;
    for (size_t at : positions) p.modified[at] ^= 0xA5;
    return p;
}

struct Case {
    const char* name;
    // A function and not a finished pair, so that the pairs of 16 MB and more are built only while
    // their own case runs.
    std::function<Pair()> make;
    const char* refusal;  // part of the message when the pair must be refused, else nullptr
};

const Case cases[] = {
    {"scattered edits",
     [] {
         Pair p{randomBytes(200000, 2), {}};
         p.modified = p.original;
         std::mt19937 rng(3);
         // The value lies between 1 and 255, so each step does change a byte. A position may be
         // drawn more than once, so there can be fewer than 2000 differences.
         for (int i = 0; i < 2000; ++i) p.modified[rng() % p.modified.size()] ^= 1 + rng() % 255;
         return p;
     },
     nullptr},
    {"a run of one byte",
     [] {
         Pair p{randomBytes(100000, 4), {}};
         p.modified = p.original;
         // The run is longer than 65535 bytes, the most that one record's 16-bit length can state,
         // so it has to be split over at least two records.
         std::fill_n(p.modified.begin() + 1000, 70000, 0x42);
         return p;
     },
     nullptr},
    {"growth",
     [] {
         Pair p{randomBytes(5000, 5), {}};
         p.modified = p.original;
         p.modified[17] ^= 1;
         Bytes tail = randomBytes(1000, 6);
         // MODIFIED is four times as long as ORIGINAL. The new part is zeros from 5000, random
         // bytes from 12000 to 12999, and zeros again to the end, so the patch must carry zeros
         // although they look like empty space.
         p.modified.resize(20000, 0);
         std::copy(tail.begin(), tail.end(), p.modified.begin() + 12000);
         p.modified.back() = 0;  // a zero at the very end must still give the full length
         return p;
     },
     nullptr},
    {"a change at 0x454F45", [] { return changedAt(0x460000, {0x454F45}); }, nullptr},
    {"a change at 0x454F46", [] { return changedAt(0x460000, {0x454F46}); }, nullptr},
    {"identical files", [] { return changedAt(10000, {}); }, nullptr},
    {"MODIFIED reaching the last writable position",
     [] {
         Pair p{randomBytes(0x1000000, 7), {}};
         p.modified = p.original;
         // The added bytes begin at 0x1000000, one more than a 24-bit offset can hold. Only a
         // record starting at 0xFFFFFF, on a byte that did not change, and of the full length
         // 0xFFFF covers them to the end at 0x100FFFD.
         p.modified.resize(0x100FFFE, 0x11);
         // A change just before that last record. If the two were joined into one record starting
         // at 0xFFFFF0, it would end at 0x100FFEE at the latest and miss the final bytes.
         p.modified[0x0FFFFF0] ^= 1;
         return p;
     },
     nullptr},
    {"MODIFIED one byte beyond it",
     [] {
         Pair p{randomBytes(0x1000000, 7), {}};
         p.modified = p.original;
         // The last byte is now at 0x100FFFE, which no record can reach, so the tool has to refuse
         // the pair.
         p.modified.resize(0x100FFFF, 0x11);
         return p;
     },
     "no further than position 0x100FFFD"},
    {"a shorter MODIFIED",
     [] {
         // The second change sits on the last byte that remains after the cut to 9000, so both the
         // shortening and an edit right at the new end must come through.
         Pair p = changedAt(10000, {20, 8999});
         p.modified.resize(9000);
         return p;
     },
     nullptr},
};

// Each case runs with --format ips: the table is about IPS programs and their refusals.
class MkselfpatchPairs : public MkselfpatchTool, public testing::WithParamInterface<Case> {};

TEST_P(MkselfpatchPairs, RoundTripThroughIpsapply) {
    const Case& c = GetParam();
    Pair p = c.make();
    writeFile(dir / "original.bin", p.original);
    writeFile(dir / "modified.bin", p.modified);
    fs::path output = dir / "fix.exe";
    // An OUTPUT that already exists serves both outcomes: a refusal must leave these three bytes
    // as they are, and a success must replace them.
    writeFile(output, Bytes{'o', 'l', 'd'});

    Result made = mkselfpatch({"--format", "ips", "--stub", stub.string(), (dir / "original.bin").string(),
                               (dir / "modified.bin").string(), output.string()});
    if (c.refusal) {
        EXPECT_EQ(made.status, 1);
        EXPECT_NE(made.err.find(c.refusal), std::string::npos) << made.err;
        EXPECT_EQ(readText(output), "old") << "a refused run must leave OUTPUT alone";
        EXPECT_TRUE(filesBesides({"stub.exe", "original.bin", "modified.bin", "fix.exe"}).empty());
        return;
    }
    ASSERT_EQ(made.status, 0) << made.err;
    expectStubKept(readFile(output));
    size_t records = 0;
    roundTrip(output, p.original, p.modified, records);
    // Identical files are no error: a program is still made, with no records in it and a warning.
    // For the other pairs a successful run must print nothing to standard error.
    if (p.original == p.modified) {
        EXPECT_EQ(records, 0u);
        EXPECT_NE(made.err.find("warning: ORIGINAL and MODIFIED are identical"), std::string::npos) << made.err;
    } else {
        EXPECT_GT(records, 0u);
        EXPECT_EQ(made.err, "");
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so other characters
// become underscores: "a run of one byte" turns into a_run_of_one_byte. The names must still
// differ after that. The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Table, MkselfpatchPairs, testing::ValuesIn(cases), [](const auto& p) {
    std::string name;
    for (const char* s = p.param.name; *s; ++s) name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return name;
});

// The format each combination of options and change gives, and the patch of that format, in a
// program or plain, turning ORIGINAL into MODIFIED.
TEST_F(MkselfpatchTool, CarriesTheSmallerFormatOrTheOneAskedFor) {
    // As IPS this takes 5 bytes of header, 3 of offset, 2 of length, 1 of data and 3 of end mark,
    // together 14. As BPS it is 4 for the header, 2 + 2 for the sizes, 1 for empty metadata, 6 for
    // three actions with the new byte, and 12 for the checksums, together 27.
    const Pair oneByte = changedAt(5000, {10});
    Pair scattered{randomBytes(200000, 2), {}};
    scattered.modified = scattered.original;
    std::mt19937 rng(3);
    for (int i = 0; i < 2000; ++i) scattered.modified[rng() % scattered.modified.size()] ^= 1 + rng() % 255;
    Pair shorter = scattered;
    shorter.modified.resize(150000);
    // The second change is at 0x10001F4, above the highest offset an IPS record can start at. A
    // record from 0xFFFFFF could reach it only by carrying 502 bytes, nearly all of them
    // unchanged.
    const Pair far = changedAt((17u << 20) + 1000, {100, (16u << 20) + 500});
    const struct {
        const char* what;
        std::vector<std::string> options;
        // A reference, so the large pairs are not copied into the table. The pairs above must live
        // as long as it does.
        const Pair& pair;
        const char* format;
        bool plain;
    } formats[] = {
        {"a small change", {}, oneByte, "IPS", false},  // 14 bytes against 27
        {"many scattered changes", {}, scattered, "BPS", false},
        {"a shorter MODIFIED", {}, shorter, "BPS", false},
        {"a change beyond 16 MB", {}, far, "BPS", false},
        {"--format bps", {"--format", "bps"}, oneByte, "BPS", false},
        {"--format ips", {"--format", "ips"}, scattered, "IPS", false},
        {"--bps-only", {"--bps-only"}, oneByte, "BPS", true},
        {"--ips-only", {"--ips-only", "--format", "ips"}, scattered, "IPS", true},
    };
    for (const auto& c : formats) {
        SCOPED_TRACE(c.what);
        writeFile(dir / "a", c.pair.original);
        writeFile(dir / "b", c.pair.modified);
        std::vector<std::string> args = c.options;
        // The options for a plain patch refuse --stub, as the table of failures below checks, so
        // it is added for programs only.
        if (!c.plain) args.insert(args.end(), {"--stub", stub.string()});
        args.insert(args.end(), {(dir / "a").string(), (dir / "b").string(), (dir / "out").string()});
        Result made = mkselfpatch(args);
        ASSERT_EQ(made.status, 0) << made.err;
        // The summary names the patch's size; the patch ends the program.
        const std::string patchOf = std::string(" bytes of ") + c.format + " patch";
        const size_t named = made.out.find(patchOf);
        ASSERT_NE(named, std::string::npos) << made.out;
        // Searches backwards from the last digit of the size for the space or colon before it. If
        // the number opened the text, find_last_of would give npos, and adding 1 to that wraps to
        // 0, which is the right start as well.
        const size_t sizeAt = made.out.find_last_of(" :", named - 1) + 1;
        const size_t patchSize = std::stoul(made.out.substr(sizeAt, named - sizeAt));
        const Bytes output = readFile(dir / "out");
        ASSERT_GE(output.size(), patchSize);
        const size_t at = output.size() - patchSize;
        // A plain patch fills the whole file, so it starts at 0; in a program the stub's image
        // stands before it.
        EXPECT_EQ(at == 0, c.plain);
        if (std::string(c.format) == "IPS") {
            EXPECT_EQ(std::string(output.begin() + static_cast<std::ptrdiff_t>(at), output.begin() + static_cast<std::ptrdiff_t>(at) + 5), "PATCH");
            // roundTrip expects the check data lines, which come from a program's resources. A
            // plain patch has none, so for it the header is all that is checked here.
            if (!c.plain) {
                size_t records = 0;
                roundTrip(dir / "out", c.pair.original, c.pair.modified, records);
            }
            continue;
        }
        // The BPS patch carries its own CRC-32s.
        Bytes applied;
        // Applied by the library directly and not through ipsapply. The bytes passed run from the
        // patch's start to the end of the file, so a wrong size in the summary would give the
        // wrong bytes and fail.
        const patch::Status status = patch::applyBpsInMemory(c.pair.original.data(), c.pair.original.size(),
                                                             output.data() + at, output.size() - at, "out", applied);
        ASSERT_TRUE(status.ok()) << status.error.reason;
        EXPECT_TRUE(applied == c.pair.modified);
    }
}

TEST_F(MkselfpatchTool, CopiesTextAndMusicUnderTheProgramsBaseName) {
    Pair p = changedAt(5000, {10});
    writeFile(dir / "a", p.original);
    writeFile(dir / "b", p.modified);
    // The line end of two characters would show a copy that went through text conversion instead
    // of byte by byte.
    writeFile(dir / "notes.txt", Bytes{'h', 'i', '\r', '\n'});
    // These bytes are no XM module. The copy beside the program is made all the same, while --xm,
    // which puts the music into the program, refuses a file the player cannot use.
    writeFile(dir / "song.xm", Bytes(300, 7));
    fs::create_directory(dir / "out");
    Result made = mkselfpatch({"--txt-beside", (dir / "notes.txt").string(), "--xm-beside", (dir / "song.xm").string(),
                               "--stub", stub.string(), (dir / "a").string(), (dir / "b").string(),
                               (dir / "out/fix.final.exe").string()});
    ASSERT_EQ(made.status, 0) << made.err;
    // Only the last extension is replaced, so the dot within "fix.final" stays part of the base
    // name.
    EXPECT_TRUE(readFile(dir / "out/fix.final.txt") == readFile(dir / "notes.txt"));
    EXPECT_TRUE(readFile(dir / "out/fix.final.xm") == readFile(dir / "song.xm"));
    size_t records = 0;
    roundTrip(dir / "out/fix.final.exe", p.original, p.modified, records);
}

// The program is the stub with the check data in its resources, then the plain IPS patch that
// --ips-only writes, byte for byte, and nothing after it.
TEST_F(MkselfpatchTool, IpsOnlyWritesThePatchAloneAndTheProgramAddsCheckData) {
    Pair p = changedAt(5000, {10, 4000});
    writeFile(dir / "a", p.original);
    writeFile(dir / "b", p.modified);
    // Two runs on the same pair, one for the patch alone and one for the program, so that the two
    // patches can be compared. The change is small enough for the program to choose IPS by itself.
    ASSERT_EQ(mkselfpatch({"--ips-only", (dir / "a").string(), (dir / "b").string(), (dir / "p.ips").string()}).status, 0);
    ASSERT_EQ(mkselfpatch({"--stub", stub.string(), (dir / "a").string(), (dir / "b").string(),
                           (dir / "p.exe").string()}).status, 0);
    Bytes ips = readFile(dir / "p.ips"), program = readFile(dir / "p.exe");
    ASSERT_EQ(std::string(ips.begin(), ips.begin() + 5), "PATCH");
    const int64_t marker = patch::findMarker(program.data(), program.size());
    ASSERT_GT(marker, 0);
    // The marker's offset is that of its four zeros, so the patch starts 4 bytes later and must
    // run to the very end of the file.
    EXPECT_TRUE(Bytes(program.begin() + marker + 4, program.end()) == ips);
    expectStubKept(program);
    std::vector<patch::Resource> resources;
    ASSERT_TRUE(patch::readImageResources(program.data(), program.size(), resources).ok());
    ASSERT_TRUE(patch::carriedCheckData(resources).has_value());
    const patch::CheckData check = *patch::carriedCheckData(resources);
    EXPECT_TRUE(check.original == (patch::FileSum{p.original.size(), patch::crc32(0, p.original.data(), p.original.size())}));
    EXPECT_TRUE(check.modified == (patch::FileSum{p.modified.size(), patch::crc32(0, p.modified.data(), p.modified.size())}));
    // 5000 is 904 more than a multiple of 1024, not 512, so ORIGINAL does not count as headered
    // and the second pair of checksums must be absent.
    EXPECT_FALSE(check.afterHeader);
}

// An ORIGINAL of a headered dump's size (512 more than a multiple of 1024): the check data in the
// resources also holds both files' CRC-32s from byte 512 on.
TEST_F(MkselfpatchTool, AHeaderedOriginalAddsTheCrcsAfterTheHeader) {
    // The size is 5632. One change lies within the first 512 bytes and one after them, so
    // checksums that wrongly took in the header would differ from those expected below.
    Pair p = changedAt(5 * 1024 + 512, {10, 4000});
    writeFile(dir / "a", p.original);
    writeFile(dir / "b", p.modified);
    ASSERT_EQ(mkselfpatch({"--stub", stub.string(), (dir / "a").string(), (dir / "b").string(),
                           (dir / "p.exe").string()}).status, 0);
    const Bytes program = readFile(dir / "p.exe");
    std::vector<patch::Resource> resources;
    ASSERT_TRUE(patch::readImageResources(program.data(), program.size(), resources).ok());
    ASSERT_TRUE(patch::carriedCheckData(resources).has_value());
    const patch::CheckData check = *patch::carriedCheckData(resources);
    ASSERT_TRUE(check.afterHeader);
    EXPECT_EQ(check.afterHeader->original, patch::crc32(0, p.original.data() + 512, p.original.size() - 512));
    EXPECT_EQ(check.afterHeader->modified, patch::crc32(0, p.modified.data() + 512, p.modified.size() - 512));
}

// --help names the stub the tool uses without --stub: the one beside it, else the Windows build's.
TEST_F(MkselfpatchTool, VersionAndTheStubInItsHelp) {
    Result version = mkselfpatch({"--version"});
    EXPECT_EQ(version.status, 0);
    // The macros are string literals that the compiler joins with their neighbours, so the whole
    // output is compared, line ends included.
    EXPECT_EQ(version.out, "mkselfpatch " SELFPATCH_VERSION "\n" SELFPATCH_NOTICE "\n");

    const std::string buildStub = SELFPATCH_WIN32_DIR "/selfpatch.exe";
    Result help = mkselfpatch({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(fs::exists(buildStub) ? "the stub is\n  '" + buildStub + "'\n"
                                                  : "and '" + buildStub + "'\n  (none is there)"),
              std::string::npos)
        << help.out;

    // The program is copied together with a stub under the name it looks for. The fixture's own
    // copy is called stub.exe, so it could not be found that way.
    fs::copy_file(MKSELFPATCH, dir / "mkselfpatch");
    fs::copy_file(stub, dir / "selfpatch.exe");
    help = run((dir / "mkselfpatch").string(), {"--help"});
    EXPECT_NE(help.out.find("the stub is\n  '" + (dir / "selfpatch.exe").string() + "'\n"), std::string::npos)
        << help.out;
}

TEST_F(MkselfpatchTool, ExplainsWhatItCannotReadOrWrite) {
    Pair p = changedAt(5000, {10});
    writeFile(dir / "a", p.original);
    writeFile(dir / "b", p.modified);
    Bytes openTail = readFile(stub);
    // One byte other than zero at the very end is enough to break the four zeros that a patch must
    // be able to follow.
    openTail.back() = 1;
    writeFile(dir / "open.exe", openTail);
    writeFile(dir / "patched.exe", readFile(stub));
    // A stub of an earlier release, which does not say that it reads mkselfpatch's pieces: the
    // name of that resource spelt otherwise.
    Bytes earlier = readFile(stub);
    // Resource names are stored as UTF-16 with the low byte first, so the six letters take 12
    // bytes; the literal's closing zero is left out of the search.
    const char16_t name[] = u"PIECES";
    auto found = std::search(earlier.begin(), earlier.end(), reinterpret_cast<const uint8_t*>(name),
                             reinterpret_cast<const uint8_t*>(name) + 12);
    ASSERT_NE(found, earlier.end());
    // Byte 10 is the low byte of the sixth letter, so the name becomes PIECEZ. Its length stays
    // the same and nothing else in the image moves, so only the lookup by name can fail.
    found[10] = 'Z';
    writeFile(dir / "earlier.exe", earlier);
    // Makes a real patch program. Used as a stub below, it must be refused because it already
    // carries a patch.
    ASSERT_EQ(mkselfpatch({"--stub", stub.string(), (dir / "a").string(), (dir / "b").string(),
                           (dir / "patched.exe").string()}).status, 0);
    // Serves as MODIFIED and as OUTPUT further down. A folder exists but can be neither read nor
    // replaced as a file, unlike the paths that are simply missing.
    fs::create_directory(dir / "folder");
    writeFile(dir / "fix.exe", Bytes{'o', 'l', 'd'});
    writeFile(dir / "notes", Bytes{'x'});
    // Holds the same bytes as "a", so it can stand for ORIGINAL in the case where the text copy
    // made beside OUTPUT would land on it.
    writeFile(dir / "a.txt", p.original);
    writeFile(dir / "long.txt", Bytes(600000, 'x'));

    struct {
        std::vector<std::string> args;
        // A part of the message that belongs to this failure alone or names the file at fault, so
        // a run that fails for some other reason does not pass.
        std::string says;
    } failures[] = {
        {{"--stub", stub.string(), (dir / "missing").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "cannot read ORIGINAL '" + (dir / "missing").string() + "': No such file or directory"},
        {{"--stub", stub.string(), (dir / "a").string(), (dir / "folder").string(), (dir / "fix.exe").string()},
         "cannot read MODIFIED"},
        {{"--stub", (dir / "nostub.exe").string(), (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "cannot read the stub"},
        {{"--stub", (dir / "open.exe").string(), (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "last four bytes are not zero"},
        {{"--stub", (dir / "patched.exe").string(), (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "already holds a patch marker"},
        {{"--stub", (dir / "earlier.exe").string(), (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "it has no resource PIECES); use the selfpatch.exe of the same release"},
        {{"--stub", (dir / "notes").string(), (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "last four bytes are not zero"},
        {{"--stub", stub.string(), (dir / "a").string(), (dir / "b").string(), (dir / "no/such/folder/fix.exe").string()},
         "cannot write OUTPUT"},
        {{"--stub", stub.string(), (dir / "a").string(), (dir / "b").string(), (dir / "folder").string()},
         "cannot write OUTPUT"},
        {{"--stub", stub.string(), (dir / "a").string(), (dir / "b").string(), (dir / "a").string()},
         "is the same file as ORIGINAL"},
        // OUTPUT a.exe would get its text copy as a.txt, which here is ORIGINAL.
        {{"--stub", stub.string(), "--txt-beside", (dir / "notes").string(), (dir / "a.txt").string(),
          (dir / "b").string(), (dir / "a.exe").string()},
         "is the same file as ORIGINAL"},
        {{"--ips-only", "--stub", stub.string(), (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "--ips-only writes no patch program"},
        {{"--bps-only", "--xm", (dir / "notes").string(), (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "--bps-only writes no patch program"},
        {{"--ips-only", "--bps-only", (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "--ips-only and --bps-only exclude each other"},
        {{"--bps-only", "--format", "ips", (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "--bps-only and --format ips exclude each other"},
        {{"--format", "ups", (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()},
         "unknown format ups"},
        {{(dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string(), "--format"}, "--format needs ips or bps"},
        {{"--ips-only", "--picture", (dir / "notes").string(), (dir / "a").string(), (dir / "b").string(),
          (dir / "fix.exe").string()},
         "--ips-only writes no patch program"},
        {{"--txt", (dir / "notes").string(), "--txt-beside", (dir / "notes").string(), (dir / "a").string(),
          (dir / "b").string(), (dir / "fix.exe").string()},
         "--txt and --txt-beside both give the information text"},
        // Pieces it cannot carry: the file and the reason.
        {{"--stub", stub.string(), "--picture", (dir / "notes").string(), (dir / "a").string(), (dir / "b").string(),
          (dir / "fix.exe").string()},
         "cannot use the picture '" + (dir / "notes").string() + "': it is neither a PNG nor a BMP file"},
        {{"--stub", stub.string(), "--icon", (dir / "a").string(), (dir / "a.txt").string(), (dir / "b").string(),
          (dir / "fix.exe").string()},
         "cannot use the icon '" + (dir / "a").string() + "': it is neither an .ico file nor a PNG file"},
        {{"--stub", stub.string(), "--xm", (dir / "notes").string(), (dir / "a").string(), (dir / "b").string(),
          (dir / "fix.exe").string()},
         "cannot use the music '" + (dir / "notes").string() + "': the player refuses it"},
        {{"--stub", stub.string(), "--txt", (dir / "long.txt").string(), (dir / "a").string(), (dir / "b").string(),
          (dir / "fix.exe").string()},
         "cannot use the information text '" + (dir / "long.txt").string() + "': it is 600000 bytes long as UTF-8"},
        {{"--stub", stub.string(), "--picture", (dir / "missing.png").string(), (dir / "a").string(),
          (dir / "b").string(), (dir / "fix.exe").string()},
         "cannot read the picture '" + (dir / "missing.png").string() + "': No such file or directory"},
        {{(dir / "a").string(), (dir / "b").string()}, "expected ORIGINAL, MODIFIED and OUTPUT"},
        {{"--frobnicate", (dir / "a").string(), (dir / "b").string(), (dir / "fix.exe").string()}, "unknown option"},
    };
    Bytes before = readFile(dir / "a.txt");
    for (auto& f : failures) {
        Result r = mkselfpatch(f.args);
        EXPECT_EQ(r.status, 1) << f.says;
        EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
        // Checked after every case, so OUTPUT must survive each kind of failure and not just the
        // last one.
        EXPECT_EQ(readText(dir / "fix.exe"), "old");
        EXPECT_TRUE(fs::is_directory(dir / "folder"));
        EXPECT_TRUE(readFile(dir / "a.txt") == before);
        // In the case with a.txt as ORIGINAL the clash concerns the text copy, not the program.
        // The tool must notice it before it writes a.exe.
        EXPECT_FALSE(fs::exists(dir / "a.exe"));
        // The list names everything the test itself made. Whatever else is in the folder came from
        // the failed run, such as a temporary file.
        EXPECT_TRUE(filesBesides({"stub.exe", "a", "b", "open.exe", "patched.exe", "earlier.exe", "folder", "fix.exe",
                                  "notes", "a.txt", "long.txt"}).empty())
            << "left behind after: " << f.says;
    }
}

// Files the user may not read or write: the system's reason, then the way to the rights it
// wants; nothing of the kind where rights would not help. As root the test runs mkselfpatch as
// nobody, whom the permissions refuse.
TEST_F(MkselfpatchTool, NamesAdministratorRightsWhereTheyWouldHelp) {
    Pair p = changedAt(5000, {10});
    writeFile(dir / "a", p.original);
    writeFile(dir / "b", p.modified);
    writeFile(dir / "secret", p.original);
    fs::create_directory(dir / "locked");
    // mkdtemp makes a folder that only its owner may enter. Without this change, nobody would be
    // stopped at the folder itself, and the messages would not be about the files under test.
    fs::permissions(dir, fs::perms(0755));
    // The folder may be entered and listed but not written to, so what fails is creating OUTPUT in
    // it.
    fs::permissions(dir / "locked", fs::perms(0555));
    fs::permissions(dir / "secret", fs::perms(0));
    const std::string console = "Run mkselfpatch again in a console started as administrator\n";
    const std::string locked = (dir / "locked" / "fix.exe").string(), secret = (dir / "secret").string();

    const struct {
        std::vector<std::string> args;
        // The complete message after the program's name, compared as a whole. This proves for the
        // third case, a folder that does not exist, that no hint about rights follows.
        std::string says;
    } refusals[] = {
        {{stub.string(), (dir / "a").string(), (dir / "b").string(), locked},
         "cannot write OUTPUT '" + locked + "': Permission denied; nothing was written there. " + locked +
             " cannot be changed without administrator rights. " + console},
        {{stub.string(), secret, (dir / "b").string(), (dir / "fix.exe").string()},
         "cannot read ORIGINAL '" + secret + "': Permission denied. Reading it needs administrator rights. " + console},
        {{stub.string(), (dir / "a").string(), (dir / "b").string(), (dir / "no" / "fix.exe").string()},
         "cannot write OUTPUT '" + (dir / "no" / "fix.exe").string() +
             "': No such file or directory; nothing was written there\n"},
    };
    for (const auto& c : refusals) {
        // The stub's path is the first entry of each case's arguments, so it follows directly as
        // the value of this option.
        std::vector<std::string> args = {"--stub"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r;
        // Permissions do not hold root back, so as root every case about rights would succeed.
        // setpriv takes its own options first, then the program, then that program's arguments,
        // which is why these go in at the front.
        if (geteuid() == 0) {
            args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", MKSELFPATCH});
            r = run("/usr/bin/setpriv", args);
        } else {
            r = mkselfpatch(args);
        }
        EXPECT_EQ(r.status, 1) << c.says;
        EXPECT_EQ(r.err, "mkselfpatch: " + c.says);
    }
    // A temporary file next to OUTPUT would show up here as well, so this covers more than the
    // finished program.
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
    EXPECT_FALSE(fs::exists(dir / "fix.exe"));
}

// OUTPUT on a small file system: when the new program does not fit, the old OUTPUT survives
// whole and no temporary file stays behind.
TEST_F(MkselfpatchTool, AFullDiskLeavesTheOldOutputWhole) {
    fs::path small = dir / "small";
    fs::create_directory(small);
    // Mounting needs root, and the test cannot do without a file system that really runs full, so
    // otherwise it is skipped.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    // Its destructor unmounts on every way out of the test, a failed check included. The test's
    // locals are destroyed before TearDown runs, which matters because a folder cannot be removed
    // while something is mounted on it.
    struct Unmount {
        fs::path at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{small};
    Bytes old(100000, 'o');
    writeFile(small / "fix.exe", old);
    // Two unrelated random files share almost nothing, so the patch must carry close to 400000
    // bytes. The small file system holds 262144 in all, of which the old OUTPUT already takes
    // 100000.
    Pair p{randomBytes(400000, 9), randomBytes(400000, 10)};
    writeFile(dir / "a", p.original);
    writeFile(dir / "b", p.modified);
    Result r = mkselfpatch({"--stub", stub.string(), (dir / "a").string(), (dir / "b").string(),
                            (small / "fix.exe").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_TRUE(readFile(small / "fix.exe") == old);
    // The one entry allowed is fix.exe itself; a half-written file left beside it would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(small), fs::directory_iterator()), 1);
}

}  // namespace
