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
    // "PATCH" itself may appear, as long as the four bytes before it are not all zero.
    const patch::Status status = mkselfpatch::checkStub(image({0, 0, 0, 1, 'P', 'A', 'T', 'C', 'H', 0, 0, 0, 0}));
    EXPECT_TRUE(status.ok()) << status.error.reason;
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
        {image({7, 0, 0, 0, 0, 'B', 'P', 'S', '1', 0, 0, 0, 0}), "at offset 65"},
    };
    for (auto& b : bad) {
        const patch::Status status = mkselfpatch::checkStub(b.stub);
        EXPECT_EQ(status.kind, patch::Status::Kind::Invalid);
        EXPECT_NE(status.error.reason.find(b.says), std::string::npos) << status.error.reason;
    }
}

}  // namespace
