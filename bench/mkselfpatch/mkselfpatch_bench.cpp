// Creating the patch for two 15 MB files that differ in 100,000 scattered places, next to
// reading both files once; the counters compare the patch with one data record per changed
// stretch (what a plain diff-and-write would produce).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/mkselfpatch/diff.h"
#include "tools/mkselfpatch/encoder.h"
#include "tools/mkselfpatch/files.h"
#include "tools/mkselfpatch/verify.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t fileSize = 15u << 20;
// Edits land at independent random places, so some may touch or overlap, and the files can end up
// with fewer changed stretches than this.
constexpr int changeCount = 100000;

// Program-like content (repeating structures, zero stretches) with edits of three kinds: single
// bytes, short stretches of new bytes, and short runs of one byte.
struct Inputs {
    std::string folder;
    std::string original;
    std::string modified;

    // The seed is fixed, so both files hold the same bytes in each run and results stay
    // comparable. mkdtemp writes the final folder name into its argument, which is why name is a
    // writable array.
    Inputs() {
        char name[] = "/tmp/mkselfpatch-bench.XXXXXX";
        if (!mkdtemp(name)) std::abort();
        folder = name;
        original = folder + "/original.bin";
        modified = folder + "/modified.bin";
        std::mt19937 rng(2024);
        Bytes a(fileSize);
        // i >> 12 is the number of the 4096-byte page, so pages 0, 5, 10 and so on are zero.
        // Elsewhere about a quarter of the bytes are random and the rest follow i * 7, which
        // repeats every 256 bytes.
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = (i >> 12) % 5 == 0 ? 0 : static_cast<uint8_t>(rng() % 4 == 0 ? rng() : i * 7);
        Bytes b = a;
        for (int c = 0; c < changeCount; ++c) {
            // The longest edit is 8 + 56 = 64 bytes and at is at most fileSize - 65, so the last
            // byte written is at most fileSize - 2.
            size_t at = rng() % (fileSize - 64);
            // Of 20 values, 12 give a single byte (60%), 5 a stretch of 2 to 16 bytes (25%) and 3
            // a run of 8 to 64 bytes (15%).
            int kind = static_cast<int>(rng() % 20);
            if (kind < 12) {
                // Adding 1 to 255 modulo 256 cannot give the same value back, so the byte does
                // change: 250 + 10 = 260 is stored as 4.
                b[at] = static_cast<uint8_t>(b[at] + 1 + rng() % 255);
            } else if (kind < 17) {
                for (size_t n = 2 + rng() % 15; n-- > 0; ++at) b[at] = static_cast<uint8_t>(rng());
            } else {
                uint8_t fill = static_cast<uint8_t>(rng());
                for (size_t n = 8 + rng() % 57; n-- > 0; ++at) b[at] = fill;
            }
        }
        write(original, a);
        write(modified, b);
    }
    ~Inputs() {
        // The files go first because rmdir removes only an empty folder.
        std::remove(original.c_str());
        std::remove(modified.c_str());
        rmdir(folder.c_str());
    }
    static void write(const std::string& path, const Bytes& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // The result of fclose counts too, since buffered bytes may reach the file only then.
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
            std::abort();
    }
};

// The files are made on the first call, shared by the benchmarks after that, and removed when the
// static object is destroyed at exit.
const Inputs& inputs() {
    static Inputs made;
    return made;
}

void readBoth(Bytes& a, Bytes& b) {
    if (!mkselfpatch::readWholeFile(inputs().original, a).ok() || !mkselfpatch::readWholeFile(inputs().modified, b).ok())
        std::abort();
}

// One data record per stretch of changed bytes, cut at 65535 bytes.
size_t recordPerChangeSize(const Bytes& a, const Bytes& b) {
    // 5 bytes for "PATCH" and 3 for "EOF". Each record adds a 3-byte offset and a 2-byte size to
    // its data, so a stretch of 70000 bytes costs 5 + 65535 + 5 + 4465 = 70010.
    size_t size = 5 + 3;
    for (const mkselfpatch::Span& s : mkselfpatch::findChanges(a, b).spans)
        for (uint32_t at = s.start; at < s.end; at += 65535) size += 5 + std::min<uint32_t>(65535, s.end - at);
    return size;
}

void ReadBothFiles(benchmark::State& state) {
    for (auto _ : state) {
        Bytes a, b;
        readBoth(a, b);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * fileSize);
}

// The tool's whole work before writing: read, encode, read the patch back and compare.
void CreatePatch(benchmark::State& state) {
    size_t patchSize = 0, records = 0, baseline = 0;
    for (auto _ : state) {
        Bytes a, b;
        readBoth(a, b);
        mkselfpatch::Encoded e = mkselfpatch::encodePatch(a, b);
        if (e.status != mkselfpatch::Encoded::Status::Ok || !mkselfpatch::verifyPatch(e.patch.bytes, a, b).ok())
            std::abort();
        patchSize = e.patch.bytes.size();
        records = e.patch.records;
        if (baseline == 0) {
            state.PauseTiming();
            baseline = recordPerChangeSize(a, b);
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * fileSize);
    state.counters["patch_bytes"] = static_cast<double>(patchSize);
    state.counters["records"] = static_cast<double>(records);
    state.counters["per_change_bytes"] = static_cast<double>(baseline);
    state.counters["size_ratio"] = static_cast<double>(patchSize) / static_cast<double>(baseline);
}

// The parts of it on bytes already in memory.
void EncodeOnly(benchmark::State& state) {
    // Reading happens before the loop, so neither the disk nor the buffers for the inputs count in
    // the time.
    Bytes a, b;
    readBoth(a, b);
    for (auto _ : state) {
        mkselfpatch::Encoded e = mkselfpatch::encodePatch(a, b);
        benchmark::DoNotOptimize(e.patch.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * fileSize);
}

void SelfCheckOnly(benchmark::State& state) {
    Bytes a, b;
    readBoth(a, b);
    Bytes patch = mkselfpatch::encodePatch(a, b).patch.bytes;
    for (auto _ : state) benchmark::DoNotOptimize(mkselfpatch::verifyPatch(patch, a, b).ok());
}

BENCHMARK(ReadBothFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(CreatePatch)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SelfCheckOnly)->Unit(benchmark::kMillisecond);

}  // namespace
