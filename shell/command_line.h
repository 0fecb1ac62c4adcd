// The program's command line: read by the rules of Windows programs, and written for the program
// started again as administrator. Portable: texts in UTF-8, whose bytes beyond ASCII the rules
// pass through unchanged.
#pragma once
#include <string>
#include <vector>

#include "platform/process.h"

// Splits a command line into the program's name and its arguments. The name ends at the first
// space or tab outside double quotes, and its quotes are dropped. In an argument, 2n backslashes
// before a double quote give n backslashes and the quote opens or closes a quoted part, 2n + 1
// give n backslashes and a quote; two double quotes inside a quoted part give one; other
// backslashes stand for themselves.
std::vector<std::string> SplitCommandLine(const std::string& line);

// Quotes an argument as a command line carries it, in double quotes, so that SplitCommandLine gives
// it back unchanged: "C:\Program Files\Game\data.bin".
std::string QuoteArgument(const std::string& argument);

// What the program was started with: nothing, the one file to select at once (dropped on the
// program's icon, or `fix.exe game.bin`), or that file after the marker by which an earlier
// instance started the program again as administrator. Anything else selects nothing.
struct StartArguments {
    // A full path (a relative one is taken from the current folder); empty for none.
    std::string file;
    bool restarted = false;   // started again by an earlier instance, which has to end first
    platform::ProcessId earlier;
};

// Reads the start arguments from the words of the command line (SplitCommandLine), the program's
// name first.
StartArguments ReadStartArguments(const std::vector<std::string>& words);

// Returns the parameters that start the program again for `target`, after the instance `self` has
// ended: --after=ID:CREATIONTIME "TARGET".
std::string RestartParameters(const std::string& target, const platform::ProcessId& self);
