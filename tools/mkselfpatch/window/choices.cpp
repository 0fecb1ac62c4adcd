#include "tools/mkselfpatch/window/choices.h"

namespace mkselfpatch {

std::vector<std::string> commandLineOf(const Choices& choices) {
    std::vector<std::string> arguments;
    for (const auto& [option, value] : {std::pair{"--txt", &choices.txt}, std::pair{"--xm", &choices.xm},
                                        std::pair{"--picture", &choices.picture}, std::pair{"--icon", &choices.icon}})
        if (!value->empty()) arguments.insert(arguments.end(), {option, *value});
    arguments.push_back("--");
    for (const std::string* file : {&choices.original, &choices.modified, &choices.output})
        if (!file->empty()) arguments.push_back(*file);
    return arguments;
}

}  // namespace mkselfpatch
