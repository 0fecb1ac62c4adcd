// The information memo's text when neither BaseName.txt nor a carried text is there: six lines
// about the patch, the last without a line break; and the About box's text.
#pragma once
#include <cstdint>
#include <string>

// Returns the memo's default text; programSize is the whole program file in bytes, patch included.
// The last line always names BaseName + ".exe", whatever the program file's real extension is.
std::string DefaultMemoText(const std::string& baseName, int64_t programSize);

// The About box's text: the generator and its version, then the web site's and the forum's
// addresses after an empty line, each line left out where its address is empty. No line break
// after the last line.
std::string AboutText(const std::string& website, const std::string& forum);
