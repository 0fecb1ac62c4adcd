// bigbps MEGABYTES FOLDER
//
// Writes into FOLDER a target of MEGABYTES MB (data.bin), a BPS patch for it (patch.bps) and what
// applying it must leave (expected.bin), of the same size. Each megabyte keeps most of its bytes
// (SourceRead) and gets 16 new ones in its middle (TargetRead); every seventh also a run of 64
// bytes of one value (TargetRead, then TargetCopy), every fifth 4 KB copied from 100,000 bytes
// before it (SourceCopy), so the patch reaches every offset of the file. The files are written a
// megabyte at a time. Exit status 0 on success, 1 on any error (with the reason on stderr).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "patch/crc32.h"

namespace {

constexpr uint64_t segment = uint64_t{1} << 20;

uint8_t sourceAt(uint64_t i) { return static_cast<uint8_t>(i * 13 + (i >> 11) + 5); }

void addNumber(std::vector<uint8_t>& out, uint64_t value) {
    for (;;) {
        const uint8_t low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.push_back(0x80 | low);
            return;
        }
        out.push_back(low);
        --value;
    }
}

void addLittle32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct Output {
    FILE* file;
    uint32_t crc = 0;
    bool write(const std::vector<uint8_t>& bytes) {
        crc = patch::crc32(crc, bytes.data(), bytes.size());
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
};

// Builds the patch's actions and both files side by side, one megabyte at a time.
struct Maker {
    std::vector<uint8_t> actions;
    std::vector<uint8_t> source, target;  // the current megabyte of each
    uint64_t out = 0;
    uint64_t sourceCursor = 0, targetCursor = 0;

    void sourceRead(uint64_t n) {
        addNumber(actions, (n - 1) << 2 | 0);
        for (uint64_t i = 0; i < n; ++i) target.push_back(sourceAt(out + i));
        out += n;
    }
    void targetRead(const std::vector<uint8_t>& data) {
        addNumber(actions, (data.size() - 1) << 2 | 1);
        actions.insert(actions.end(), data.begin(), data.end());
        target.insert(target.end(), data.begin(), data.end());
        out += data.size();
    }
    static uint64_t move(uint64_t from, uint64_t to) { return to >= from ? (to - from) << 1 : (from - to) << 1 | 1; }
    void sourceCopy(uint64_t from, uint64_t n) {
        addNumber(actions, (n - 1) << 2 | 2);
        addNumber(actions, move(sourceCursor, from));
        for (uint64_t i = 0; i < n; ++i) target.push_back(sourceAt(from + i));
        sourceCursor = from + n;
        out += n;
    }
    // A copy of the byte just written, `n` times: a run.
    void repeatLast(uint64_t n) {
        addNumber(actions, (n - 1) << 2 | 3);
        addNumber(actions, move(targetCursor, out - 1));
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
        std::vector<uint8_t> fresh(16);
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
    std::vector<uint8_t> patch{'B', 'P', 'S', '1'};
    addNumber(patch, size);
    addNumber(patch, size);
    addNumber(patch, 0);
    patch.insert(patch.end(), maker.actions.begin(), maker.actions.end());
    addLittle32(patch, data.crc);
    addLittle32(patch, expected.crc);
    addLittle32(patch, patch::crc32(0, patch.data(), patch.size()));
    ok = ok && std::fwrite(patch.data(), 1, patch.size(), patchFile) == patch.size();
    ok = (std::fclose(data.file) == 0) & (std::fclose(expected.file) == 0) & (std::fclose(patchFile) == 0) && ok;
    if (!ok) std::fprintf(stderr, "bigbps: cannot write the files in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
