// The music hand-off, the last step of Form1Create.
#pragma once
#include <string>

// Reads baseName + ".xm" from the current directory whole and gives it to the player, which
// plays it until the process ends. No file, an empty or unreadable one, or one the player
// refuses: no music, and nothing is reported. True when the music plays.
bool MusicHandOff(const std::string& baseName);
