#include "platform/tool_main.h"

#include "platform/unicode.h"

// The wide arguments (linked with -municode), so that a name outside the system code page arrives
// as it is spelled.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) arguments.push_back(platform::toUtf8(argv[i]));
    return toolMain(arguments);
}
