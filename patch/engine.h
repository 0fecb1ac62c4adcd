// The patch engine's steps as the two click handlers and ipsapply run them. Every file is opened
// as an existing file and addressed by the full path it was given: the container for reading
// only, shared for reading, writing and deletion (it may be the program's self copy, which its
// maker holds and deletes; platform/held_file.h), the target with read and write access, shared
// for reading and writing. Nothing here shows anything: each step returns a Status that
// says whether the patch header was wrong or which file operation failed, and the caller tells
// the user. Files a step opened are closed again when it fails (their destructors do it).
// Whatever the patch, a step holds about 1.3 MB: a 256 KB window of the record stream, read from
// the file as the records are walked, and a window of up to 1 MB of the target while patching.
// When that memory (or the memory a sink needs) cannot be had, the step fails with
// notEnoughMemoryText, naming the file, before anything is written.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "patch/apply.h"
#include "patch/check_data.h"
#include "patch/file_error.h"
#include "patch/ips.h"
#include "platform/file.h"

namespace patch {

// An open file and the full path that its errors name.
struct NamedFile {
    std::string path;
    platform::File file;
};

// Opens the existing file at `path` in `mode` into `file`.
Status openFile(const std::string& path, platform::File::Mode mode, NamedFile& file);
// Closes the file; a close the system refuses is a file error.
Status closeFile(NamedFile& file);

// A container whose patch has been located.
struct Patch {
    NamedFile container;
    int64_t firstRecord = 0;  // position of the first record, right after "PATCH"
    int64_t end = -1;         // position right after "EOF", once the records have been walked
};

// Opens the container, finds the first marker and checks the header that follows its four zero
// bytes; a container that begins with "PATCH" is a plain IPS file, whose records follow at once.
// On success the container stays open, positioned on the first record.
Status locatePatch(const std::string& containerPath, Patch& patch);

// Walks every record from the first to "EOF" without writing anything, telling `sink` (if any)
// about each. A stream that ends before "EOF" is a read error.
Status listRecords(Patch& patch, RecordSink* sink);

// After listRecords: reads the check data right after "EOF" into `check`, which stays empty where
// no valid block is there (a program made by hand from the stub and any IPS patch has none). A
// file that cannot be positioned or read there is a file error.
Status readCheckData(Patch& patch, std::optional<CheckData>& check);

// Runs "Select file" after the self copy: locates the patch, opens the target for writing (it is
// not written), walks the records, reads the check data into `check` (if given), then closes the
// self copy and the target.
Status checkPatchAndTarget(const std::string& containerPath, const std::string& targetPath, RecordSink* sink,
                           std::optional<CheckData>* check = nullptr);

// Runs "Patch!" after the target backup: locates the patch, opens the target, applies every record
// (the whole stream is first read to "EOF", telling `sink` about each record, so a damaged patch
// leaves the target untouched), then closes the self copy and the target. A failure while
// writing leaves what was written before it in the target.
Status applyPatch(const std::string& containerPath, const std::string& targetPath, RecordSink* sink);

}  // namespace patch
