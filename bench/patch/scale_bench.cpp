// The engine's cost per record at scale: 10 k to 2.5 M scattered 2-byte data records, ascending
// over a 15 MB target, listed (the "Select file" walk, with a sink as the window has) and applied
// in place (the "Patch!" step), and the record walks in memory that bound them. The floor for
// applying is rewriting the 15 MB target in place in large blocks, which gathered writes over
// records this dense cannot avoid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "patch/apply.h"
#include "bench/patch/bench_support.h"
#include "patch/engine.h"
#include "patch/ips_writer.h"

namespace {

using bench_patch::check;
using bench_patch::writeFile;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t targetSize = 15u << 20;
constexpr size_t imageSize = 4096;

// A small program image (no marker), then "PATCH", n records of two bytes each spread evenly over
// the target with some jitter, and "EOF".
Bytes makeContainer(int64_t n) {
    Bytes out;
    out.reserve(imageSize + 9 + static_cast<size_t>(n) * 7 + 3);
    out.assign(imageSize, 0xC3);
    out.resize(imageSize + 4, 0);
    patch::appendHeader(out);
    std::mt19937 random(static_cast<uint32_t>(n));
    const double spacing = double(targetSize - 2) / double(n);
    const uint32_t jitter = spacing > 3 ? static_cast<uint32_t>(spacing) - 2 : 1;
    for (int64_t i = 0; i < n; ++i) {
        uint32_t offset = static_cast<uint32_t>(double(i) * spacing) + random() % jitter;
        if (offset == patch::endOffset) ++offset;
        const uint8_t data[2] = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
        if (!patch::appendData(out, offset, data, 2)) std::abort();
    }
    patch::appendEnd(out);
    return out;
}

// The record stream of a container, as the engine finds it after the marker.
patch::RecordReader streamOf(const Bytes& c) {
    const size_t first = imageSize + 9;
    return patch::RecordReader(c.data() + first, c.size() - first);
}

struct Files {
    std::string directory, target;
    std::map<int64_t, std::string> containers;
    Files() {
        char pattern[] = "/tmp/patch_scale_bench_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        directory = pattern;
        target = directory + "/target.bin";
        writeFile(target, Bytes(targetSize, 0x5A));
    }
    ~Files() {
        std::remove(target.c_str());
        for (auto& c : containers) std::remove(c.second.c_str());
        rmdir(directory.c_str());
    }
    const std::string& container(int64_t n) {
        std::string& path = containers[n];
        if (path.empty()) {
            path = directory + "/patch" + std::to_string(n) + ".exe";
            writeFile(path, makeContainer(n));
        }
        return path;
    }
};

Files& files() {
    static Files f;
    return f;
}

void perRecord(benchmark::State& state) {
    // Seconds per record, printed with its unit prefix (n for nanoseconds).
    state.counters["per_record"] = benchmark::Counter(double(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(2500000);
}

struct Counter final : patch::RecordSink {
    uint64_t sum = 0;
    bool record(uint32_t number, const patch::Record& record) override {
        sum += number ^ record.offset;
        return true;
    }
};

// "Select file": the self copy's records walked to "EOF", each told to the window's table.
void ListScattered(benchmark::State& state) {
    const std::string& c = files().container(state.range(0));
    Counter sink;
    for (auto _ : state) check(patch::checkPatchAndTarget(c, files().target, &sink), state);
    benchmark::DoNotOptimize(sink.sum);
    perRecord(state);
}
BENCHMARK(ListScattered)->Apply(sizes);

// "Patch!": the records checked to "EOF", then written into the target file in place.
void ApplyScatteredInPlace(benchmark::State& state) {
    const std::string& c = files().container(state.range(0));
    for (auto _ : state) check(patch::applyPatch(c, files().target, nullptr), state);
    perRecord(state);
}
BENCHMARK(ApplyScatteredInPlace)->Apply(sizes);

// The check alone on the stream in memory: each record's place depends on the size before it, so
// this is what any walk of the stream costs.
void CheckInMemory(benchmark::State& state) {
    const Bytes c = makeContainer(state.range(0));
    for (auto _ : state) {
        patch::RecordReader reader = streamOf(c);
        check(patch::checkRecords(reader, nullptr), state);
    }
    perRecord(state);
}
BENCHMARK(CheckInMemory)->Apply(sizes);

// The check and the writes with the stream and the target in memory: applying without the files.
void ApplyInMemory(benchmark::State& state) {
    const Bytes c = makeContainer(state.range(0));
    Bytes target(targetSize, 0x5A);
    for (auto _ : state) {
        patch::RecordReader reader = streamOf(c);
        patch::MemoryTarget into(target);
        check(patch::applyRecords(reader, into, nullptr), state);
    }
    perRecord(state);
}
BENCHMARK(ApplyInMemory)->Apply(sizes);

// The floor: the 15 MB target read and written back in place, in blocks of the given size.
void Rewrite15MBInPlace(benchmark::State& state) {
    Bytes block(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        platform::File f;
        if (!f.open(files().target.c_str(), platform::File::Mode::ReadWriteShared)) state.SkipWithError("open failed");
        for (int64_t at = 0; at < targetSize; at += int64_t(block.size())) {
            if (!f.seek(at) || f.read(block.data(), uint32_t(block.size())) != int64_t(block.size()) || !f.seek(at) ||
                !f.write(block.data(), uint32_t(block.size())))
                state.SkipWithError("rewrite failed");
        }
    }
}
BENCHMARK(Rewrite15MBInPlace)->Unit(benchmark::kMillisecond)->Arg(1 << 17)->Arg(1 << 20);

}  // namespace
