/*
 * Passes the text's bytes unchanged to the C streams, embedded zero bytes included.
 */
#include "platform/console.h"

#include <cstdio>

namespace platform {

void writeOut(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void writeError(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace platform
