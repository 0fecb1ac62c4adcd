/*
 * Runs the xmrender command through the shell and judges it from outside by exit status, printed
 * summary, error text and the WAV file it writes. The tests take their input from a helper command
 * that lists cached modules, and they assert that the list is not too short, since an empty one
 * would leave nothing to check. Paths of the programs and directories come in as macros, which the
 * build must define as strings. Output goes to files named after the running test, and later runs
 * in the same test may overwrite them.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Result {
    // Stays -1 when the command could not be started or did not exit normally.
    int status = -1;
    std::string out, err;
};

// A file of the running test's own (ctest runs the tests side by side).
std::string scratch(const std::string& name) {
    // Works only while a test is running, since current_test_info() is null otherwise.
    return std::string(SCRATCH_DIR) + "/" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
}

// A missing file gives an empty string, just as an empty one does.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The arguments pass through the shell, so callers must quote paths that may hold spaces. The pipe
// carries standard output only; standard error goes to a file, which is read after pclose, when
// the command has finished writing it.
Result xmrender(const std::string& args) {
    Result r;
    const std::string err = scratch("stderr.txt");
    FILE* p = popen((std::string(XMRENDER) + " " + args + " 2>" + err).c_str(), "r");
    if (!p) return r;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(err);
    return r;
}

// Each byte is made unsigned before it is widened, because a negative char would fill the upper
// bits with ones. The bytes 80 BB 00 00 give 48000. The caller makes sure that at + 3 is inside
// the string.
uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
           uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
    return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}

// The samples of a 48000 Hz stereo 16-bit PCM WAV file, after checking its header.
std::vector<int16_t> waveSamples(const std::string& path) {
    const std::string w = slurp(path);
    EXPECT_GE(w.size(), 44u);
    // EXPECT_GE does not stop the function, and the reads below need all 44 bytes. ASSERT cannot
    // be used in a function that returns a value.
    if (w.size() < 44) return {};
    EXPECT_EQ(w.compare(0, 4, "RIFF"), 0);
    // The RIFF size leaves out its own 8 leading bytes. Together with the data size checked below,
    // this means that nothing may follow the samples.
    EXPECT_EQ(le32(w, 4), w.size() - 8);
    EXPECT_EQ(w.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(le32(w, 16), 16u);
    EXPECT_EQ(le16(w, 20), 1);  // PCM
    EXPECT_EQ(le16(w, 22), 2);
    EXPECT_EQ(le32(w, 24), 48000u);
    // Bytes per second: 48000 frames of 4 bytes.
    EXPECT_EQ(le32(w, 28), 192000u);
    EXPECT_EQ(le16(w, 32), 4);
    EXPECT_EQ(le16(w, 34), 16);
    EXPECT_EQ(w.compare(36, 4, "data"), 0);
    EXPECT_EQ(le32(w, 40), w.size() - 44);
    // Left and right alternate, so there are two entries for each frame.
    std::vector<int16_t> samples((w.size() - 44) / 2);
    std::memcpy(samples.data(), w.data() + 44, samples.size() * 2);
    return samples;
}

// "elapsed_ms=N blocks=M"
bool parseSummary(const std::string& out, unsigned long& ms, unsigned long& blocks) {
    return std::sscanf(out.c_str(), "elapsed_ms=%lu blocks=%lu\n", &ms, &blocks) == 2;
}

// Takes one path from each line of the helper's output. If the helper cannot be run, the list is
// empty.
std::vector<std::string> realModules() {
    std::vector<std::string> paths;
    const std::string command =
        std::string(SELFPATCH_FETCH_MODULES) + " --cached " + SELFPATCH_MODULE_CACHE;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return paths;
    char line[4096];
    while (fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        if (!s.empty()) paths.push_back(s);
    }
    pclose(p);
    return paths;
}

// Every game module ends (none jumps back) with a plausible length, and is not silent.
TEST(Xmrender, RealModulesPlayedOnceEnd) {
    const std::vector<std::string> modules = realModules();
    ASSERT_GE(modules.size(), 10u) << "the game modules are not in the cache (make deps)";
    // The limit in blocks, rounded up: 1200 * 48000 / 1024 is exactly 56250. A module that reaches
    // it was cut off and did not end by itself.
    const unsigned long capSeconds = 1200, capBlocks = (capSeconds * 48000 + 1023) / 1024;
    for (const std::string& path : modules) {
        const std::string wav = scratch("real.wav");
        const auto start = std::chrono::steady_clock::now();
        const Result r = xmrender("--no-loop --seconds " + std::to_string(capSeconds) + " '" +
                               path + "' " + wav);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(r.status, 0) << path << ": " << r.err;
        unsigned long ms = 0, blocks = 0;
        ASSERT_TRUE(parseSummary(r.out, ms, blocks)) << r.out;
        EXPECT_LT(blocks, capBlocks) << path << " did not end";
        EXPECT_GT(ms, 5000u) << path;
        // The song time runs slow by up to a millisecond per piece between ticks, never fast.
        const double audioMs = blocks * 1024 / 48.0;
        // One block lasts 1024 / 48 = 21.3 ms, so 22 allows for about one block. For 3000 blocks,
        // or 64000 ms of audio, the range accepted is 60138 to 64022.
        EXPECT_LE(ms, audioMs + 22) << path;
        EXPECT_GE(ms, audioMs * 0.94 - 22) << path;

        const std::vector<int16_t> samples = waveSamples(wav);
        // 1024 frames of two channels make 2048 samples a block.
        EXPECT_EQ(samples.size(), blocks * 2048) << path;
        int peak = 0;
        double energy = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::abs(int(s)));
            // Summed as double, since a single square can reach 2^30 and a song has millions of
            // them.
            energy += double(s) * s;
        }
        const double rms = samples.empty() ? 0 : std::sqrt(energy / samples.size());
        EXPECT_GT(peak, 2000) << path;
        // A single click could reach the peak; the mean level shows that sound goes on through the
        // song.
        EXPECT_GT(rms, 200) << path;
        std::printf("%s: elapsed_ms=%lu blocks=%lu peak=%d rms=%.0f, rendered in %.3f s (%.0fx)\n",
                    path.substr(path.rfind('/') + 1).c_str(), ms, blocks, peak, rms, seconds,
                    audioMs / 1000 / seconds);
    }
}

TEST(Xmrender, SecondsRoundUpToWholeBlocksAndVolumeDividesExactly) {
    const std::vector<std::string> modules = realModules();
    ASSERT_FALSE(modules.empty());
    const std::string& path = modules.front();
    Result r = xmrender("--seconds 1 '" + path + "' " + scratch("unity.wav"));
    ASSERT_EQ(r.status, 0) << r.err;
    unsigned long ms = 0, blocks = 0;
    ASSERT_TRUE(parseSummary(r.out, ms, blocks));
    EXPECT_EQ(blocks, 47u);  // 48000 / 1024 = 46.9
    const std::vector<int16_t> unity = waveSamples(scratch("unity.wav"));

    r = xmrender("--volume 32 --seconds 1 '" + path + "' " + scratch("third.wav"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<int16_t> third = waveSamples(scratch("third.wav"));
    ASSERT_EQ(third.size(), unity.size());
    bool loud = false;
    for (size_t k = 0; k < unity.size(); ++k) {
        // Volume 32 must give a third of the run without the option, truncated towards zero: 1000
        // becomes 333 and -1000 becomes -333. The product is an int, so it cannot overflow.
        ASSERT_EQ(third[k], unity[k] * 16 / 48) << k;
        loud = loud || unity[k] > 1000;
    }
    // Without a loud sample, a silent render would pass the comparison above, as 0 / 3 is 0.
    EXPECT_TRUE(loud);

    r = xmrender("--volume 0 --seconds 2 '" + path + "' " + scratch("silent.wav"));
    ASSERT_EQ(r.status, 0) << r.err;
    for (int16_t s : waveSamples(scratch("silent.wav"))) ASSERT_EQ(s, 0);
}

TEST(Xmrender, ErrorsNameTheFile) {
    const std::string missing = scratch("no-such-module.xm");
    Result r = xmrender(missing + " " + scratch("x.wav"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());

    const std::string garbage = scratch("garbage.xm");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it. The text opens like an XM file but is far shorter than an XM header.
    std::ofstream(garbage, std::ios::binary) << "Extended Module: not really";
    r = xmrender(garbage + " " + scratch("x.wav"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(garbage), std::string::npos) << r.err;

    const std::vector<std::string> modules = realModules();
    ASSERT_FALSE(modules.empty());
    // The directory is not created, so the output cannot be opened. The input is a real module,
    // which leaves the output as the cause of the error.
    const std::string unwritable = scratch("no-such-dir/out.wav");
    r = xmrender("'" + modules.front() + "' " + unwritable);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(unwritable), std::string::npos) << r.err;

    // A bad number must lead to the usage text; any non-zero status is accepted here.
    r = xmrender("--seconds x " + garbage + " " + scratch("x.wav"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
}

}  // namespace
