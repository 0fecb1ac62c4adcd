// The self copy: the copy of the running program that the patch is read from (the program file
// itself is only read to make it). It belongs to this running program alone: made new, held as a
// platform::HeldFile, so that no other program writes, replaces or deletes it, and deleted by the
// system when the program lets go of it or ends, however it ends. It is made beside the program,
// under the program's full path followed by "_backup"; where a file of that name is there (the
// self copy of another instance, a file left behind) under that name followed by "-" and the
// process's number; where the program's folder refuses both (a protected folder, read-only media),
// under the same two names in the user's temporary folder. Portable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The first name of the self copy in either folder, and the self copy held now: the files that
// are this program's own besides the program file.
struct SelfCopyPlaces {
    std::string beside;     // beside the program
    std::string temporary;  // in the temporary folder; empty where the system names none
    std::string held;       // the self copy made last and not let go of yet; empty when none
};
SelfCopyPlaces SelfCopyPlacesOf(const std::string& program);

// Returns the names that MakeSelfCopy(program, instance) tries, in order.
std::vector<std::string> SelfCopyNames(const std::string& program, uint32_t instance);

// Lets go of the self copy held before, then copies the program file `program` to the first name
// of SelfCopyNames that it can make; `instance` tells this running program from others (its
// process number). Returns false when it could be made nowhere: no self copy is held then.
bool MakeSelfCopy(const std::string& program, uint32_t instance);

// Returns the self copy held now; empty when there is none.
std::string SelfCopyPath();

// Lets go of the self copy, which the system deletes; nothing when none is held.
void ReleaseSelfCopy();
