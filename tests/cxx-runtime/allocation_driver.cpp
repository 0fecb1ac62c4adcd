// The runtime's allocation when the process's address space is used up: the nothrow forms give
// null, and the library's strings, which cannot be told of a failure, still get their memory
// (from the reserve); twice over, since the reserve is whole again once its blocks are freed;
// and two threads that build strings from the reserve at once each get blocks of their own.
// Prints one line per check; exit code 0 when all pass. A runtime without the reserve ends the
// process at the first string instead.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

// Blocks held in a list through their first bytes, so that holding them needs no other memory.
struct Block {
    Block* next;
};

// Takes every block that the heap still gives, largest first; the number taken.
size_t exhaust(Block*& held) {
    size_t taken = 0;
    for (size_t size = size_t{256} << 20; size >= sizeof(Block); size /= 2) {
        while (void* block = operator new(size, std::nothrow)) {
            held = new (block) Block{held};
            ++taken;
        }
    }
    return taken;
}

void release(Block*& held) {
    while (held) {
        Block* next = held->next;
        operator delete(held);
        held = next;
    }
}

// What a handler's message costs: a few strings of a path's length, built and joined.
bool composeMessages() {
    const char before[] = "Cannot read from ";
    const char after[] = ": There is not enough memory.\r\n";
    std::string joined;
    for (int i = 0; i < 64; ++i) {
        std::string path(300, static_cast<char>('a' + i % 26));
        joined += before + path + after;
    }
    return joined.size() == 64 * (sizeof before - 1 + 300 + sizeof after - 1) && joined[17] == 'a' &&
           joined.back() == '\n';
}

// Two threads, started before the heap runs out (a thread needs memory for its stack), that wait
// for `go` and then, cycle after cycle, make strings of their own letter, check them and drop
// them all, meeting at the end of each cycle so that the reserve is whole again. A block handed
// to both, or counts that lose a change, show as the other thread's letter in a string (or as a
// reserve that never comes back and runs out).
struct Builders {
    std::atomic<bool> go{false};
    std::atomic<int> arrived{0};
    std::atomic<int> intact{0};
};

DWORD WINAPI buildStrings(void* context) {
    auto& builders = *static_cast<Builders*>(context);
    static std::atomic<int> next{0};
    const char letter = static_cast<char>('p' + next++);
    while (!builders.go) SwitchToThread();
    constexpr int cycles = 40000, kept = 16;
    bool ok = true;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        {
            std::string strings[kept];
            for (int i = 0; i < kept; ++i) strings[i].assign(40 + i, letter);
            for (const std::string& held : strings)
                for (char c : held) ok = ok && c == letter;
        }
        // Both threads have dropped this cycle's strings before either begins the next.
        ++builders.arrived;
        while (builders.arrived < 2 * (cycle + 1)) SwitchToThread();
    }
    if (ok) ++builders.intact;
    return 0;
}

bool buildTogether(Builders& builders, HANDLE (&threads)[2]) {
    builders.go = true;
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (HANDLE thread : threads) CloseHandle(thread);
    return builders.intact == 2;
}

}  // namespace

int main() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("exhausting the address space\n");
    for (int round = 1; round <= 2; ++round) {
        Block* held = nullptr;
        const size_t taken = exhaust(held);
        const bool refused = operator new(64, std::nothrow) == nullptr;
        const bool composed = composeMessages();
        release(held);
        check(taken > 0 && refused, round == 1 ? "a nothrow allocation gives null once nothing is left"
                                               : "nothing is left again after memory came back");
        check(composed, round == 1 ? "strings get their memory once nothing is left"
                                   : "strings get their memory again: the reserve is whole again");
        std::vector<std::string> lines(4, std::string(100, 'x'));
        check(lines.back().size() == 100, "strings once memory is back");
    }

    Builders builders;
    HANDLE threads[2];
    for (HANDLE& thread : threads) thread = CreateThread(nullptr, 64 << 10, buildStrings, &builders, 0, nullptr);
    check(threads[0] && threads[1], "two threads started");
    if (!threads[0] || !threads[1]) return 1;
    Block* held = nullptr;
    exhaust(held);
    const bool together = buildTogether(builders, threads);
    release(held);
    check(together, "two threads building strings from the reserve at once get blocks of their own");
    return failures == 0 ? 0 : 1;
}
