#include "tools/mkselfpatch/stub.h"

#include <algorithm>

namespace mkselfpatch {

bool checkStub(const std::vector<uint8_t>& stub, std::string& problem) {
    static const uint8_t marker[] = {0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'};
    auto found = std::search(stub.begin(), stub.end(), marker, marker + sizeof marker);
    if (found != stub.end()) {
        problem = "it already holds a patch marker (00 00 00 00 \"PATCH\") at offset " +
                  std::to_string(found - stub.begin()) +
                  ", where the program would look for its patch; use an unpatched selfpatch.exe";
        return false;
    }
    if (stub.size() < 4 || !std::all_of(stub.end() - 4, stub.end(), [](uint8_t b) { return b == 0; })) {
        problem = "its last four bytes are not zero, so the program could not find a patch "
                  "appended to it";
        return false;
    }
    return true;
}

}  // namespace mkselfpatch
