// The music hand-off, the last step of Form1Create.
#pragma once
#include <string>

// Gives the player baseName + ".xm" from the start directory or else from the program's own
// folder, read whole, which it plays until the process ends; without either, the music the
// program carries, read by the player from the program's resources. An empty or unreadable
// file, or one the player refuses: no music, and nothing is reported. Returns true when the
// music plays.
bool MusicHandOff(const std::string& programPath, const std::string& baseName);
