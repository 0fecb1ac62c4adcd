#include "platform/tool_main.h"

// POSIX arguments are bytes already; they are passed on as they are.
int main(int argc, char** argv) { return toolMain(std::vector<std::string>(argv, argv + argc)); }
