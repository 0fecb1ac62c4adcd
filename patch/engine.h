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
#include "patch/container.h"
#include "patch/file_error.h"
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
    PatchFormat format = PatchFormat::Ips;
    // IPS: the position of the first record, right after "PATCH". BPS: the position of "BPS1",
    // where the patch starts.
    int64_t firstRecord = 0;
    // IPS: the position right after "EOF", once the records have been walked. BPS: the end of the
    // container, where the patch ends.
    int64_t end = -1;
};

// Opens the container, finds the first marker of either kind and checks the header that follows
// its four zero bytes; a container that begins with "BPS1" is a plain BPS file, one that begins
// with "PATCH" a plain IPS file, whose records follow at once. On success the container stays
// open; an IPS patch's is positioned on the first record.
Status locatePatch(const std::string& containerPath, Patch& patch);

// Walks every record from the first to "EOF" without writing anything, telling `sink` (if any)
// about each. A stream that ends before "EOF" is a read error.
Status listRecords(Patch& patch, RecordSink* sink);

// After listRecords: reads the check data right after "EOF" (or after the truncation size there)
// into `check`, which stays empty where no valid block is there (a program made by hand from the
// stub and any IPS patch has none). A file that cannot be positioned or read there is a file
// error.
Status readCheckData(Patch& patch, std::optional<CheckData>& check);

// After listRecords: reads the size the target is cut to (patch/truncation.h) into `truncation`,
// which stays empty where the patch gives none. A file that cannot be positioned or read there is
// a file error: without the size the result would be wrong.
Status readTruncation(Patch& patch, std::optional<uint32_t>& truncation);

// The IPS steps: a container holding a BPS patch fails with WrongHeader (patch/bps_engine.h has
// its steps).
//
// Runs "Select file" after the self copy: locates the patch, opens the target for writing (it is
// not written), walks the records, reads the check data into `check` (if given), then closes the
// self copy and the target.
Status checkPatchAndTarget(const std::string& containerPath, const std::string& targetPath, RecordSink* sink,
                           std::optional<CheckData>* check = nullptr);

// Runs "Patch!" after the target backup: locates the patch, opens the target, applies every record
// (the whole stream is first read to "EOF", telling `sink` about each record, and the truncation
// size after it, so a damaged patch leaves the target untouched), cuts the target to the
// truncation size, then closes the self copy and the target. A failure while writing leaves what
// was written before it in the target.
// `shift` moves every record and the truncation size: by 512 for a target with a copier header
// that the patch's file lacks, by -512 for one without the header that the patch's file has (see
// headerShift in patch/verdict.h); a patch that writes into that header, or cuts the file inside
// it, is then refused with changesHeaderText before anything is written.
Status applyPatch(const std::string& containerPath, const std::string& targetPath, RecordSink* sink,
                  int64_t shift = 0);

// The reason applyPatch gives for a patch that writes into a copier header the target lacks.
extern const char changesHeaderText[];

}  // namespace patch
