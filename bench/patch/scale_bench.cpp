// The engine's cost per record at scale: 10 k to 2.5 M scattered 2-byte data records, ascending
// over a 15 MB target, listed (the "Select file" walk, with a sink as the window has) and applied
// in place (the "Patch!" step). The floor for applying is rewriting the 15 MB target in place in
// large blocks, which gathered writes over records this dense cannot avoid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "patch/engine.h"
#include "patch/apply.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t targetSize = 15u << 20;
constexpr int64_t sizes[] = {10000, 100000, 1000000, 2500000};

void put(Bytes& out, uint32_t v, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void writeFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
}

// A small program image (no marker), then "PATCH", n records of two bytes each spread evenly over
// the target with some jitter, and "EOF".
Bytes container(int64_t n) {
    Bytes out(4096, 0xC3);
    out.insert(out.end(), {0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'});
    out.reserve(out.size() + static_cast<size_t>(n) * 7 + 3);
    std::mt19937 random(static_cast<uint32_t>(n));
    const double spacing = double(targetSize - 2) / double(n);
    const uint32_t jitter = spacing > 3 ? static_cast<uint32_t>(spacing) - 2 : 1;
    for (int64_t i = 0; i < n; ++i) {
        uint32_t offset = static_cast<uint32_t>(double(i) * spacing) + random() % jitter;
        if (offset == patch::endOffset) ++offset;
        put(out, offset, 3);
        put(out, 2, 2);
        put(out, random(), 2);
    }
    out.insert(out.end(), {'E', 'O', 'F'});
    return out;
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
        for (int64_t n : sizes) {
            containers[n] = directory + "/patch" + std::to_string(n) + ".exe";
            writeFile(containers[n], container(n));
        }
    }
    ~Files() {
        std::remove(target.c_str());
        for (auto& c : containers) std::remove(c.second.c_str());
        rmdir(directory.c_str());
    }
};

Files& files() {
    static Files f;
    return f;
}

void check(const patch::Status& s, benchmark::State& state) {
    if (!s.ok()) state.SkipWithError(s.kind == patch::Status::Kind::WrongHeader ? "wrong header"
                                                                                : patch::errorMessage(s.error).c_str());
}

void perRecord(benchmark::State& state) {
    // Seconds per record, printed with its unit prefix (n for nanoseconds).
    state.counters["per_record"] = benchmark::Counter(double(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

struct Counter final : patch::RecordSink {
    uint64_t sum = 0;
    void record(uint32_t number, const patch::Record& record) override { sum += number ^ record.offset; }
};

void ListScattered(benchmark::State& state) {
    const std::string& c = files().containers[state.range(0)];
    Counter sink;
    for (auto _ : state) check(patch::listPatch(c, files().target, &sink), state);
    benchmark::DoNotOptimize(sink.sum);
    perRecord(state);
}
BENCHMARK(ListScattered)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(2500000);

void CheckOnly(benchmark::State& state) {
    const std::string& c = files().containers[state.range(0)];
    for (auto _ : state) check(patch::listPatch(c, files().target, nullptr), state);
    perRecord(state);
}
BENCHMARK(CheckOnly)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(2500000);

void ApplyInMemory(benchmark::State& state) {
    Bytes c = container(state.range(0));
    Bytes target(targetSize, 0x5A);
    for (auto _ : state) {
        patch::RecordReader reader(c.data() + 4096 + 9, c.size() - 4096 - 9);
        patch::MemoryTarget t(target);
        check(patch::applyRecords(reader, t, nullptr), state);
    }
    perRecord(state);
}
BENCHMARK(ApplyInMemory)->Unit(benchmark::kMillisecond)->Arg(1000000)->Arg(2500000);
void CheckInMemory(benchmark::State& state) {
    Bytes c = container(state.range(0));
    for (auto _ : state) {
        patch::RecordReader reader(c.data() + 4096 + 9, c.size() - 4096 - 9);
        check(patch::checkRecords(reader, nullptr), state);
    }
    perRecord(state);
}
BENCHMARK(CheckInMemory)->Unit(benchmark::kMillisecond)->Arg(1000000)->Arg(2500000);

void ApplyScatteredInPlace(benchmark::State& state) {
    const std::string& c = files().containers[state.range(0)];
    for (auto _ : state) check(patch::applyPatch(c, files().target, nullptr), state);
    perRecord(state);
}
BENCHMARK(ApplyScatteredInPlace)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(2500000);

// The floor: the 15 MB target read and written back in place, 128 KB at a time.
void Rewrite15MBInPlace(benchmark::State& state) {
    Bytes block(1 << 17);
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
BENCHMARK(Rewrite15MBInPlace)->Unit(benchmark::kMillisecond);

}  // namespace
