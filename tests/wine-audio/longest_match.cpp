// Finds the longest contiguous stretch of a recording that is bit-identical to some stretch of
// a reference stream (both 16-bit stereo at 48000 frames per second, raw or WAV). Silent frames
// match anything, so a stretch counts only the frames from its first to its last non-silent one.
//   longest_match RECORDING REFERENCE   prints: frames=N seconds=S recording_at=I reference_at=J
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

// Frames of a raw stream, or of the data chunk of a WAV file.
std::vector<uint32_t> readFrames(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t begin = 0, size = bytes.size();
    if (size >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        for (size_t at = 12; at + 8 <= bytes.size();) {
            uint32_t length;
            std::memcpy(&length, &bytes[at + 4], 4);
            if (std::memcmp(&bytes[at], "data", 4) == 0) {
                begin = at + 8;
                size = std::min<size_t>(length, bytes.size() - begin);
                break;
            }
            at += 8 + length + (length & 1);
        }
    }
    std::vector<uint32_t> frames(size / 4);
    if (!frames.empty()) std::memcpy(frames.data(), bytes.data() + begin, frames.size() * 4);
    return frames;
}

constexpr size_t Window = 64;  // frames hashed to find candidate alignments

uint64_t hashAt(const std::vector<uint32_t>& f, size_t at) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < Window; ++i) h = (h ^ f[at + i]) * 1099511628211ull;
    return h;
}

bool silent(const std::vector<uint32_t>& f, size_t at) {
    for (size_t i = 0; i < Window; ++i)
        if (f[at + i] != 0) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: longest_match RECORDING REFERENCE\n");
        return 2;
    }
    const std::vector<uint32_t> rec = readFrames(argv[1]), ref = readFrames(argv[2]);
    if (rec.size() < Window || ref.size() < Window) {
        std::printf("frames=0 seconds=0\n");
        return 0;
    }
    std::unordered_multimap<uint64_t, size_t> index;
    for (size_t j = 0; j + Window <= ref.size(); j += Window)
        if (!silent(ref, j)) index.emplace(hashAt(ref, j), j);

    size_t best = 0, bestRec = 0, bestRef = 0;
    for (size_t i = 0; i + Window <= rec.size(); ++i) {
        if (silent(rec, i)) continue;
        auto range = index.equal_range(hashAt(rec, i));
        size_t longestHere = 0;
        for (auto it = range.first; it != range.second; ++it) {
            const size_t j = it->second;
            // Extend back and forward from the anchor while the frames agree.
            size_t start = 0;
            while (start < i && start < j && rec[i - start - 1] == ref[j - start - 1]) ++start;
            size_t end = 0;
            while (i + end < rec.size() && j + end < ref.size() && rec[i + end] == ref[j + end])
                ++end;
            // Trim silence at both ends.
            size_t a = i - start, b = i + end, r = j - start;
            while (a < b && rec[a] == 0) ++a, ++r;
            while (b > a && rec[b - 1] == 0) --b;
            if (b - a > best) best = b - a, bestRec = a, bestRef = r;
            longestHere = std::max(longestHere, end);
        }
        // Anchors inside a stretch already found give nothing new.
        if (longestHere > Window) i += longestHere - Window;
    }
    std::printf("frames=%zu seconds=%.3f recording_at=%zu reference_at=%zu\n", best, best / 48000.0,
                bestRec, bestRef);
    return 0;
}
