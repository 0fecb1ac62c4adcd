// The self copy: the copy of the running program that the patch is read from (the running file
// itself is never opened). It is made beside the program, under the program's full path followed
// by "_backup"; where the program's folder refuses it (a protected folder, read-only media),
// under the same name in the user's temporary folder. Portable.
#pragma once
#include <string>

// The places where MakeSelfCopy(program) may put the self copy, in the order it tries them.
struct SelfCopyPlaces {
    std::string beside;     // beside the program
    std::string temporary;  // in the temporary folder; empty where the system names none
};
SelfCopyPlaces SelfCopyPlacesOf(const std::string& program);

// Copies the program file `program` to its self copy, replacing an older one there. False when
// it could be made nowhere.
bool MakeSelfCopy(const std::string& program);

// Returns the self copy that MakeSelfCopy made last; after it could be made nowhere, the place
// beside the program, where an older self copy may lie. Before any, the place beside the running
// program.
std::string SelfCopyPath();
