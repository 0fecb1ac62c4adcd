// The stub check, on small images built in the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/stub.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes image(std::initializer_list<uint8_t> body) {
    Bytes b(64, 0x90);
    b.insert(b.end(), body);
    return b;
}

TEST(MkselfpatchStubCheck, AcceptsAnImageEndingInZerosWithoutMarker) {
    std::string problem;
    // "PATCH" itself may appear, as long as the four bytes before it are not all zero.
    EXPECT_TRUE(mkselfpatch::checkStub(image({0, 0, 0, 1, 'P', 'A', 'T', 'C', 'H', 0, 0, 0, 0}), problem))
        << problem;
}

TEST(MkselfpatchStubCheck, RefusesWhatThePatchProgramCouldNotRead) {
    struct {
        Bytes stub;
        const char* says;
    } bad[] = {
        {image({0, 0, 0, 1}), "last four bytes"},
        {Bytes{0, 0, 0}, "last four bytes"},
        {Bytes{}, "last four bytes"},
        {image({0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H', 1, 0, 0, 0, 0}), "at offset 64"},
        {image({0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'}), "marker"},  // an already patched program
        {image({7, 0, 0, 0, 0, 'B', 'P', 'S', '1', 0, 0, 0, 0}), "at offset 65"},
    };
    for (auto& b : bad) {
        std::string problem;
        EXPECT_FALSE(mkselfpatch::checkStub(b.stub, problem));
        EXPECT_NE(problem.find(b.says), std::string::npos) << problem;
    }
}

}  // namespace
