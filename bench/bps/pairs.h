// Makes file pairs for measuring patch sizes from real files of the set-up by deterministic edits:
// translations whose text shifts (a game's program, the cross compiler's messages), scattered
// fixes, inserted data, and a 64 MB file with changes spread over it. Each pair knows the plain
// size of its change: the new bytes its edits put in.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace benchpairs {

using Bytes = std::vector<uint8_t>;

struct Pair {
    std::string name;
    Bytes original;
    Bytes modified;
    size_t changeBytes = 0;
};

inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "cannot read %s (run make deps first)\n", path.c_str());
        std::exit(1);
    }
    return bytes;
}

inline std::filesystem::path modules() { return std::filesystem::path(SELFPATCH_SOURCE_DIR) / "build/modules"; }

// Returns the word of the made-up language for `word`: letters drawn from the word's hash, so
// that the same word always becomes the same word, from two letters shorter to two longer.
inline std::string translated(const std::string& word) {
    uint32_t h = 2166136261u;
    for (char c : word) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    const size_t length = std::max<size_t>(1, word.size() + h % 5) - std::min<size_t>(word.size() - 1, 2);
    std::string out;
    while (out.size() < length) {
        h = h * 1103515245u + 12345u;
        out += static_cast<char>('a' + (h >> 16) % 26);
    }
    if (std::isupper(static_cast<unsigned char>(word[0]))) out[0] = static_cast<char>(std::toupper(out[0]));
    return out;
}

// Gives the strings of `a` (eight or more printable characters and a zero byte) that hold at
// least `spaces` spaces the made-up language's words, which are longer or shorter, so that the
// strings and what lies between them move. Strings less than `gap` bytes apart form one text area,
// which keeps its size (cut or padded with zero bytes at its end), as in a translated game whose
// text must fit where the old text was. Adds the translated strings' bytes to `changeBytes`.
inline Bytes translateStrings(const Bytes& a, size_t spaces, size_t gap, size_t& changeBytes) {
    constexpr size_t none = SIZE_MAX;
    Bytes out, area;
    size_t copied = 0, areaStart = none, areaEnd = 0;  // a[0, copied) is in `out`
    auto closeArea = [&] {
        area.resize(areaEnd - areaStart, 0);
        out.insert(out.end(), area.begin(), area.end());
        area.clear();
        copied = areaEnd;
        areaStart = none;
    };
    for (size_t i = 0; i < a.size();) {
        size_t end = i;
        while (end < a.size() && a[end] >= 0x20 && a[end] < 0x7F) ++end;
        if (end - i < 8 || end == a.size() || a[end] != 0 ||
            static_cast<size_t>(std::count(a.begin() + i, a.begin() + end, ' ')) < spaces) {
            i = std::max(end, i + 1);
            continue;
        }
        if (areaStart != none && i - areaEnd >= gap) closeArea();
        if (areaStart == none) {
            out.insert(out.end(), a.begin() + copied, a.begin() + i);
            areaStart = i;
        } else {
            area.insert(area.end(), a.begin() + areaEnd, a.begin() + i);
        }
        for (size_t j = i; j < end;) {
            size_t w = j;
            while (w < end && std::isalpha(a[w])) ++w;
            const std::string text = w > j ? translated(std::string(a.begin() + j, a.begin() + w))
                                           : std::string(1, static_cast<char>(a[w++]));
            area.insert(area.end(), text.begin(), text.end());
            changeBytes += text.size();
            j = w;
        }
        i = areaEnd = end;
    }
    if (areaStart != none) closeArea();
    out.insert(out.end(), a.begin() + copied, a.end());
    return out;
}

// The game's program with all its text translated as one area.
inline Pair translation() {
    Pair p{"translation, game", readFile(modules() / "flobopuyo/usr/games/flobopuyo"), {}, 0};
    p.modified = translateStrings(p.original, 0, SIZE_MAX, p.changeBytes);
    return p;
}

// Returns the path of the cross compiler's C compiler proper.
inline std::filesystem::path compiler() {
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/gcc/i686-w64-mingw32"))
        if (std::filesystem::is_regular_file(e.path() / "cc1")) return e.path() / "cc1";
    std::fprintf(stderr, "no cc1 under /usr/lib/gcc/i686-w64-mingw32 (run make deps first)\n");
    std::exit(1);
}

// 2 MB of the cross compiler with its messages translated: the sentences (strings with two or
// more spaces) in their areas, the 2 MB beginning 1 MB before the largest message area.
inline Pair messagesTranslation() {
    const Bytes whole = readFile(compiler());
    size_t largest = 0, largestSize = 0, start = 0, size = 0, previousEnd = 0;
    for (size_t i = 0; i < whole.size();) {
        size_t end = i;
        while (end < whole.size() && whole[end] >= 0x20 && whole[end] < 0x7F) ++end;
        if (end - i >= 8 && end < whole.size() && whole[end] == 0 &&
            std::count(whole.begin() + i, whole.begin() + end, ' ') >= 2) {
            if (size == 0 || i - previousEnd >= 64) start = i, size = 0;
            size += end - i;
            if (size > largestSize) largest = start, largestSize = size;
            previousEnd = end;
        }
        i = std::max(end, i + 1);
    }
    const size_t from = std::min(largest > (1u << 20) ? largest - (1u << 20) : 0, whole.size() - (2u << 20));
    Pair p{"translation, messages", Bytes(whole.begin() + from, whole.begin() + from + (2u << 20)), {}, 0};
    p.modified = translateStrings(p.original, 2, 64, p.changeBytes);
    return p;
}

// Fixes of 1 to 8 bytes in 300 places of another game's program, as a bug-fix patch makes them.
inline Pair scatteredFixes() {
    Pair p{"scattered fixes", readFile(modules() / "vodovod/usr/games/vodovod"), {}, 0};
    p.modified = p.original;
    std::mt19937 rng(27);
    for (int i = 0; i < 300; ++i) {
        const size_t at = rng() % (p.modified.size() - 8), n = 1 + rng() % 8;
        for (size_t j = 0; j < n; ++j) p.modified[at + j] = static_cast<uint8_t>(rng());
        p.changeBytes += n;
    }
    return p;
}

// A music module with eight blocks of 2 KB of another module inserted at spread places.
inline Pair insertedData() {
    const std::filesystem::path sfx = modules() / "flobopuyo/usr/share/games/flobopuyo/sfx";
    Pair p{"inserted data", readFile(sfx / "strange_fear.xm"), {}, 0};
    const Bytes other = readFile(sfx / "flobopuyo_menu.xm");
    p.modified = p.original;
    for (size_t k = 8; k-- > 0;) {
        const size_t at = p.original.size() * (k + 1) / 9, from = 4096 + k * 40000;
        p.modified.insert(p.modified.begin() + at, other.begin() + from, other.begin() + from + 2048);
        p.changeBytes += 2048;
    }
    return p;
}

// 64 MB of the cross compiler's programs (the files under /usr/lib/gcc/i686-w64-mingw32, in order
// of their paths), changed in 256 places a quarter MB apart: bytes overwritten, new bytes
// inserted, bytes removed.
inline Pair large() {
    namespace fs = std::filesystem;
    constexpr size_t size = size_t{64} << 20;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator("/usr/lib/gcc/i686-w64-mingw32"))
        if (e.is_regular_file() && !e.is_symlink() && e.file_size() >= (1u << 20)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    Pair p{"64 MB, changes spread", {}, {}, 0};
    for (const fs::path& f : files) {
        if (p.original.size() >= size) break;
        const Bytes b = readFile(f);
        p.original.insert(p.original.end(), b.begin(), b.end());
    }
    if (p.original.size() < size) {
        std::fprintf(stderr, "less than 64 MB under /usr/lib/gcc/i686-w64-mingw32\n");
        std::exit(1);
    }
    p.original.resize(size);
    std::mt19937 rng(64);
    size_t copied = 0;
    for (size_t k = 0; k < 256; ++k) {
        const size_t at = k * (size / 256) + rng() % 4096;
        p.modified.insert(p.modified.end(), p.original.begin() + copied, p.original.begin() + at);
        copied = at;
        switch (k % 3) {
        case 0: {  // overwrite
            const size_t n = 1 + rng() % 16;
            for (size_t j = 0; j < n; ++j) p.modified.push_back(static_cast<uint8_t>(rng()));
            copied += n;
            p.changeBytes += n;
            break;
        }
        case 1: {  // insert
            const size_t n = 32 + rng() % 480;
            for (size_t j = 0; j < n; ++j) p.modified.push_back(static_cast<uint8_t>(rng()));
            p.changeBytes += n;
            break;
        }
        default:  // remove
            copied += 16 + rng() % 240;
        }
    }
    p.modified.insert(p.modified.end(), p.original.begin() + copied, p.original.end());
    return p;
}

}  // namespace benchpairs
