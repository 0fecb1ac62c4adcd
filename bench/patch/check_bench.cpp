// Telling the target by its check data: the size and CRC-32 of a 16 MB and a 1 GB file (in the
// page cache, so this is the cost above the disk), and the CRC-32 alone on bytes in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "patch/crc32.h"
#include "patch/file_sum.h"
#include "patch/verdict.h"

namespace {

// A file of `size` bytes in the temporary folder, removed again at the end of the benchmark.
struct BenchFile {
    std::string path;
    explicit BenchFile(uint64_t size) {
        char name[] = "/tmp/check_benchXXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        path = name;
        std::vector<uint8_t> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        for (uint64_t done = 0; done < size; done += block.size())
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::abort();
        close(fd);
    }
    ~BenchFile() { unlink(path.c_str()); }
};

void matchTarget(benchmark::State& state) {
    const uint64_t size = static_cast<uint64_t>(state.range(0)) << 20;
    BenchFile file(size);
    patch::CheckData data;
    data.original.size = size;  // the size matches, so the whole file is read
    patch::Verdict verdict;
    for (auto _ : state)
        if (!patch::judgeTarget(file.path, data, verdict).ok()) state.SkipWithError("read failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(matchTarget)->Arg(16)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void crcInMemory(benchmark::State& state) {
    std::vector<uint8_t> bytes(16 << 20, 0x5A);
    uint32_t crc = 0;
    for (auto _ : state) benchmark::DoNotOptimize(crc = patch::crc32(crc, bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(crcInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
