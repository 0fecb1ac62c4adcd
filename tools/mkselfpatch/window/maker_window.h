// The window of mkselfpatch (Windows only): a field and a button for each file the command line
// takes (ORIGINAL, MODIFIED, the optional text, music, picture and icon the program carries, and
// where to save the patch program),
// and "Make patch program", which runs the command line's checks and steps on them and shows
// what they said.
#pragma once

namespace mkselfpatch {

// Shows the window and runs the message loop until it is closed. Returns the exit code, 0.
int runMakerWindow();

}  // namespace mkselfpatch
