// The patch engine on files of realistic size (in the page cache): locating the patch behind a
// 300 KB program image, and listing and applying 100,000 records (about 3 MB of data, sorted by
// offset as IPS writers emit them) to a 15 MB target in place, against copying that target once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/patch/bench_support.h"
#include "patch/engine.h"
#include "patch/ips_writer.h"

namespace {

using bench_patch::check;
using bench_patch::writeFile;
using Bytes = std::vector<uint8_t>;

// A program-like image without the marker.
Bytes image(size_t n) {
    Bytes out(n);
    std::mt19937 random(1);
    for (uint8_t& b : out) b = static_cast<uint8_t>(random() % 5 == 0 ? 0 : random() | 1);
    return out;
}

// 100,000 records ascending over 15 MB, 90% data records of 1 to 60 bytes, 10% short runs.
Bytes records(bool shuffled) {
    struct R {
        uint32_t offset;
        uint16_t size;
        uint8_t value;
        bool rle;
    };
    std::mt19937 random(2);
    std::vector<R> list;
    uint32_t at = 0;
    for (int i = 0; i < 100000; ++i) {
        R r{at, static_cast<uint16_t>(1 + random() % 60), static_cast<uint8_t>(random()), random() % 10 == 0};
        list.push_back(r);
        at += r.size + random() % 239;
    }
    if (shuffled) std::shuffle(list.begin(), list.end(), random);
    Bytes out, data;
    for (const R& r : list) {
        data.resize(r.size);
        for (int k = 0; k < r.size; ++k) data[k] = static_cast<uint8_t>(r.value + k);
        if (!(r.rle ? patch::appendRun(out, r.offset, r.size, r.value) : patch::appendData(out, r.offset, data.data(), r.size)))
            std::abort();
    }
    return out;
}

struct Files {
    std::string directory, small, large, shuffled, target, copy;
    Files() {
        char pattern[] = "/tmp/patch_bench_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        directory = pattern;
        small = directory + "/small.exe";
        large = directory + "/large.exe";
        shuffled = directory + "/shuffled.exe";
        target = directory + "/target.bin";
        copy = directory + "/target.copy";

        Bytes program = image(300 * 1024);
        program.insert(program.end(), {0, 0, 0, 0});
        patch::appendHeader(program);
        auto withRecords = [&](const Bytes& r) {
            Bytes out = program;
            out.insert(out.end(), r.begin(), r.end());
            patch::appendEnd(out);
            return out;
        };
        writeFile(small, withRecords({}));
        writeFile(large, withRecords(records(false)));
        writeFile(shuffled, withRecords(records(true)));
        writeFile(target, Bytes(15 << 20, 0x5A));
    }
    ~Files() {
        for (const std::string* p : {&small, &large, &shuffled, &target, &copy}) std::remove(p->c_str());
        rmdir(directory.c_str());
    }
};

Files& files() {
    static Files f;
    return f;
}

void Locate300KB(benchmark::State& state) {
    for (auto _ : state) {
        patch::Patch located;
        check(patch::locatePatch(files().small, located), state);
        benchmark::DoNotOptimize(located.firstRecord);
    }
}
BENCHMARK(Locate300KB)->Unit(benchmark::kMicrosecond);

void List100k(benchmark::State& state) {
    for (auto _ : state) check(patch::checkPatchAndTarget(files().large, files().target, nullptr), state);
}
BENCHMARK(List100k)->Unit(benchmark::kMillisecond);

void Apply100kInPlace(benchmark::State& state) {
    for (auto _ : state) check(patch::applyPatch(files().large, files().target, nullptr), state);
}
BENCHMARK(Apply100kInPlace)->Unit(benchmark::kMillisecond);

// The same records in random order: nothing can be gathered, every record is its own write.
void Apply100kShuffledInPlace(benchmark::State& state) {
    for (auto _ : state) check(patch::applyPatch(files().shuffled, files().target, nullptr), state);
}
BENCHMARK(Apply100kShuffledInPlace)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: copying the 15 MB target once.
void Copy15MB(benchmark::State& state) {
    for (auto _ : state)
        if (!platform::copyFile(files().target.c_str(), files().copy.c_str())) state.SkipWithError("copy failed");
}
BENCHMARK(Copy15MB)->Unit(benchmark::kMillisecond);

}  // namespace
