// bigbps MEGABYTES FOLDER
//
// Writes into FOLDER a target of MEGABYTES MB (data.bin), a BPS patch for it (patch.bps) and what
// applying it must leave (expected.bin), of the same size. Each megabyte keeps most of its bytes
// (SourceRead) and gets 16 new ones in its middle (TargetRead); every seventh also a run of 64
// bytes of one value (TargetRead, then TargetCopy), every fifth 4 KB copied from 100,000 bytes
// before it (SourceCopy), so the patch reaches every offset of the file. The files are written a
// megabyte at a time. The patch is encoded by the tests' model of the format, not by the engine it
// tests. Exit status 0 on success, 1 on any error (with the reason on stderr).
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/bps_model.h"

namespace {

using testing_bps::Action;
using testing_bps::Bytes;

constexpr uint64_t segment = uint64_t{1} << 20;

uint8_t sourceAt(uint64_t i) { return static_cast<uint8_t>(i * 13 + (i >> 11) + 5); }

struct Output {
    FILE* file;
    uint32_t crc = 0;
    bool write(const Bytes& bytes) {
        crc = static_cast<uint32_t>(::crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
};

// Builds the patch's actions and both files side by side, one megabyte at a time.
struct Maker {
    std::vector<Action> actions;
    Bytes source, target;  // the current megabyte of each
    uint64_t out = 0;
    uint64_t sourceCursor = 0, targetCursor = 0;

    void sourceRead(uint64_t n) {
        actions.push_back(testing_bps::sourceRead(n));
        for (uint64_t i = 0; i < n; ++i) target.push_back(sourceAt(out + i));
        out += n;
    }
    void targetRead(const Bytes& data) {
        actions.push_back(testing_bps::targetRead(data));
        target.insert(target.end(), data.begin(), data.end());
        out += data.size();
    }
    static int64_t move(uint64_t from, uint64_t to) { return static_cast<int64_t>(to - from); }
    void sourceCopy(uint64_t from, uint64_t n) {
        actions.push_back(testing_bps::sourceCopy(n, move(sourceCursor, from)));
        for (uint64_t i = 0; i < n; ++i) target.push_back(sourceAt(from + i));
        sourceCursor = from + n;
        out += n;
    }
    // A copy of the byte just written, `n` times: a run.
    void repeatLast(uint64_t n) {
        actions.push_back(testing_bps::targetCopy(n, move(targetCursor, out - 1)));
        const uint8_t last = target.back();
        for (uint64_t i = 0; i < n; ++i) target.push_back(last);
        targetCursor = out - 1 + n;
        out += n;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: bigbps MEGABYTES FOLDER\n", stderr);
        return 1;
    }
    const unsigned long megabytes = std::strtoul(argv[1], nullptr, 10);
    if (megabytes == 0 || megabytes > 4095) {
        std::fputs("bigbps: MEGABYTES must be 1 to 4095\n", stderr);
        return 1;
    }
    const std::string folder = argv[2];
    const uint64_t size = megabytes * segment;
    Output data{std::fopen((folder + "/data.bin").c_str(), "wb")};
    Output expected{std::fopen((folder + "/expected.bin").c_str(), "wb")};
    FILE* patchFile = std::fopen((folder + "/patch.bps").c_str(), "wb");
    if (!data.file || !expected.file || !patchFile) {
        std::fprintf(stderr, "bigbps: cannot create the files in %s\n", folder.c_str());
        return 1;
    }
    Maker maker;
    bool ok = true;
    for (uint64_t k = 0; k < megabytes && ok; ++k) {
        const uint64_t start = k * segment;
        maker.source.clear();
        for (uint64_t i = 0; i < segment; ++i) maker.source.push_back(sourceAt(start + i));
        maker.target.clear();
        maker.sourceRead(segment / 2);
        Bytes fresh(16);
        for (size_t j = 0; j < fresh.size(); ++j) fresh[j] = static_cast<uint8_t>(k * 31 + j * 7 + 1);
        maker.targetRead(fresh);
        if (k % 7 == 3) {
            maker.targetRead({static_cast<uint8_t>('R' + k)});
            maker.repeatLast(63);
        }
        if (k % 5 == 1) maker.sourceCopy(maker.out - 100000, 4096);
        maker.sourceRead(start + segment - maker.out);
        ok = data.write(maker.source) && expected.write(maker.target);
    }
    const Bytes patch =
        testing_bps::patchBytes(size, size, testing_bps::encodeActions(maker.actions), data.crc, expected.crc);
    ok = ok && std::fwrite(patch.data(), 1, patch.size(), patchFile) == patch.size();
    ok = (std::fclose(data.file) == 0) & (std::fclose(expected.file) == 0) & (std::fclose(patchFile) == 0) && ok;
    if (!ok) std::fprintf(stderr, "bigbps: cannot write the files in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
