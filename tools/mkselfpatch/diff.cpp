#include "tools/mkselfpatch/diff.h"

#include <cstring>

#include "patch/ips.h"

namespace mkselfpatch {

namespace {

uint64_t word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Equal stretches are long, so they are passed over eight bytes at a time; changed stretches are
// short and are walked byte by byte.
size_t firstDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t to) {
    while (from + 8 <= to && word(a + from) == word(b + from)) from += 8;
    while (from < to && a[from] == b[from]) ++from;
    return from;
}

size_t firstEqual(const uint8_t* a, const uint8_t* b, size_t from, size_t to) {
    while (from < to && a[from] != b[from]) ++from;
    return from;
}

size_t firstNonZero(const uint8_t* a, size_t from, size_t to) {
    while (from + 8 <= to && word(a + from) == 0) from += 8;
    while (from < to && a[from] == 0) ++from;
    return from;
}

size_t firstZero(const uint8_t* a, size_t from, size_t to) {
    while (from < to && a[from] != 0) ++from;
    return from;
}

// Adds [start, end) unless it reaches past what a record can write; false then.
bool add(Changes& changes, size_t start, size_t end) {
    if (end > patch::limitEnd) {
        changes.unreachable = start > patch::limitEnd ? start : patch::limitEnd;
        return false;
    }
    changes.spans.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end)});
    return true;
}

}  // namespace

Changes findChanges(const std::vector<uint8_t>& original, const std::vector<uint8_t>& modified) {
    Changes changes;
    const uint8_t* a = original.data();
    const uint8_t* b = modified.data();
    const size_t common = original.size();
    const size_t total = modified.size();

    for (size_t i = firstDifference(a, b, 0, common); i < common;) {
        size_t end = firstEqual(a, b, i, common);
        if (!add(changes, i, end)) return changes;
        i = firstDifference(a, b, end, common);
    }
    for (size_t i = firstNonZero(b, common, total); i < total;) {
        size_t end = firstZero(b, i, total);
        if (!add(changes, i, end)) return changes;
        i = firstNonZero(b, end, total);
    }
    if (total > common && (changes.spans.empty() || changes.spans.back().end != total)) {
        // Trailing zeros: only the very last byte needs writing to give the target its length. It
        // joins a change that ends right before it.
        size_t start = total - 1;
        if (!changes.spans.empty() && changes.spans.back().end == start) {
            start = changes.spans.back().start;
            changes.spans.pop_back();
        }
        add(changes, start, total);
    }
    return changes;
}

}  // namespace mkselfpatch
