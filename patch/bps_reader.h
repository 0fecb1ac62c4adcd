// Reading a BPS patch with every field checked (patch/bps.h has the format). start() checks the
// patch's own CRC-32 over all of it before anything else is believed, then reads the header and
// the footer; next() reads one action at a time and refuses any that would read before the start
// or past the end of the source, copy target bytes not yet written, write past the target size or
// run into the footer; after the last action exactly `target size` bytes must have been written.
// A patch that breaks a rule is a read error of the patch, naming it and the fault.
//
//   patch::BpsReader reader(input);
//   patch::Status status = reader.start();
//   patch::BpsAction action;
//   while (status.ok() && reader.next(action, status)) {
//       // a TargetRead's bytes: reader.data(n) until `length` of them are taken
//   }
//   // status.ok(): every action has been read and the patch is sound
#pragma once
#include <cstdint>

#include "patch/bps.h"
#include "patch/bps_input.h"
#include "patch/file_error.h"

namespace patch {

class BpsReader {
public:
    explicit BpsReader(BpsInput& input) : input_(input) {}

    // Checks the patch's CRC-32, then reads its header, metadata and footer, leaving the input on
    // the first action.
    Status start();
    const BpsHeader& header() const { return header_; }

    // Reads and checks the next action (number count() + 1). False when there is none: `status`
    // is then failed or the patch is through and sound. Bytes of a TargetRead not taken with
    // data() are passed over.
    bool next(BpsAction& action, Status& status);
    // Up to `n` (at least one) of the current TargetRead's bytes not yet taken; `n` becomes their
    // count. nullptr on a file error (`failure` says which).
    const uint8_t* data(uint64_t& n, Status& failure);

    // Actions read so far.
    uint64_t count() const { return count_; }
    // Target bytes the actions read so far write.
    uint64_t written() const { return out_; }

private:
    // A failure of the patch itself: "Action N of the BPS patch ...".
    Status fault(const char* what) const;
    Status inputFailure() const { return failure(input_.error); }
    // "The BPS patch's header ...".
    Status headerFault(const char* what) const;
    enum class Number { Ok, Footer, TooLarge, Failed };
    // Reads a number, which must end before the footer and fit in 64 bits.
    Number number(uint64_t& value);
    // Reads an action's number; false with the fault in `status`.
    bool actionNumber(uint64_t& value, Status& status);

    BpsInput& input_;
    BpsHeader header_;
    uint64_t actionsEnd_ = 0;  // patch position of the footer
    uint64_t count_ = 0;
    uint64_t out_ = 0;
    uint64_t sourceCursor_ = 0;
    uint64_t targetCursor_ = 0;
    uint64_t dataLeft_ = 0;  // bytes of the current TargetRead not yet taken
};

}  // namespace patch
