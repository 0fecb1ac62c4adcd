// This test program's operator new and delete, every form, over malloc and free: the tests can
// make allocations fail as they would when memory runs out, and see how much is held.
#pragma once
#include <cstddef>

namespace testing_memory {

// While one exists, allocations that are nothrow (the ones code must check) or of at least 4 KB
// (the ones whose failure matters) are counted, and the one after the first `allowed` fails: a
// nothrow one gives null, any other throws std::bad_alloc. Running a step with allowed = 0, 1, ...
// fails each of them in turn.
class FailingAllocations {
public:
    explicit FailingAllocations(size_t allowed);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // Whether that allocation came and failed.
    bool failed() const;
};

// Bytes held through operator new now.
size_t bytesHeld();

}  // namespace testing_memory
