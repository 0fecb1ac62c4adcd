// window_driver CASE PROGRAM START_DIRECTORY CAPTION [EXTRA]: starts PROGRAM (a Windows path) in
// START_DIRECTORY ("-" for the driver's own), finds its window by CAPTION and checks one
// behaviour of the window from outside. Exit code 0 when every check passed.
#include <cstdio>
#include <cstring>

#include "cases.h"
#include "support.h"

namespace {

struct Case {
    const char* name;
    void (*run)(const CaseArguments&);
};

const Case cases[] = {
    {"layout", layoutCase},
    {"memo", memoCase},
    {"fade-in", fadeInCase},
    {"close-after-fade-in", closeAfterFadeInCase},
    {"close-twice", closeTwiceCase},
    {"close-during-fade-in", closeDuringFadeInCase},
    {"close-at-start", closeAtStartCase},
    {"about", aboutCase},
    {"close-during-about", closeDuringAboutCase},
    {"resize", resizeCase},
    {"system-menu", systemMenuCase},
    {"show", showCase},
    {"minimise", minimiseCase},
    {"keyboard-order", keyboardOrderCase},
    {"keyboard-keys", keyboardKeysCase},
    {"alt-f4", altF4Case},
    {"music-item", musicItemCase},
    {"no-music-item", noMusicItemCase},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::printf("usage: window_driver CASE PROGRAM START_DIRECTORY CAPTION [EXTRA]\n");
        return 2;
    }
    CaseArguments arguments = {argv[2], std::strcmp(argv[3], "-") == 0 ? nullptr : argv[3], argv[4],
                               argc > 5 ? argv[5] : ""};
    for (const Case& c : cases) {
        if (std::strcmp(c.name, argv[1]) == 0) {
            c.run(arguments);
            std::printf("%s: %s\n", c.name, driver::failures() ? "FAILED" : "passed");
            return driver::failures() ? 1 : 0;
        }
    }
    std::printf("unknown case %s\n", argv[1]);
    return 2;
}
