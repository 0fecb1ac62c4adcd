// Finding the file this patch was made for without asking: the program looks in its own folder
// and in the start directory (not below them) for files of a size the check data knows (ORIGINAL's
// or MODIFIED's, with a 512-byte copier header or without one), reads the CRC-32 of those only,
// and names the one file that is ORIGINAL, header or not. A folder with thousands of files costs one
// listing; at most a few files are read. Portable: the window runs it on a thread of its own.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "patch/check_data.h"
#include "platform/folder.h"

// The files of a search and what it knows of the program.
struct SearchPlaces {
    // Each ends in a folder separator and is looked in once, whatever way it is written.
    std::vector<std::string> folders;
    std::string program;               // the running program's full path
};

// The most files that a search reads; with more candidates it reads none.
constexpr size_t MostFilesRead = 8;

// Returns the paths worth reading: files in `folder` (ending in a separator) of a size the check
// data knows (patch/verdict.h) that are not the program's own (the program, its self copies,
// BaseName.txt and BaseName.xm). Names are compared without regard to ASCII case, as Windows
// compares them.
std::vector<std::string> CandidatesIn(const std::string& folder,
                                      const std::vector<platform::FolderFile>& files,
                                      const patch::CheckData& check, const std::string& program);

struct SearchResult {
    enum class Kind {
        Nothing,         // no file, several, or more than MostFilesRead to read
        Found,           // exactly one file is ORIGINAL: `path`
        AlreadyPatched,  // no ORIGINAL, but `path` is MODIFIED
        Stopped,         // `stop` was set
    };
    Kind kind = Kind::Nothing;
    std::string path;
};

// Searches the places for ORIGINAL by `check`. Files that cannot be listed or read are passed
// over. `stop` is looked at between reads of 1 MB.
SearchResult SearchForTarget(const SearchPlaces& places, const patch::CheckData& check,
                             const std::atomic<bool>& stop);
