// Reading a BPS patch with every field checked (patch/bps.h has the format). start() checks the
// patch's own CRC-32 over all of it before anything else is believed, then reads the header and
// the footer; next() reads one action at a time and refuses any that would read before the start
// or past the end of the source, copy target bytes not yet written, write past the target size or
// run into the footer; after the last action exactly `target size` bytes must have been written.
// A patch that breaks a rule is a read error of the patch, naming it and the fault.
//
//   patch::BpsReader reader(input);
//   patch::BpsAction action;
//   if (reader.start())
//       while (reader.next(action)) {
//           // a TargetRead's bytes: reader.data(n) until `length` of them are taken
//       }
//   patch::Status status = reader.status();  // ok(): every action read, the patch is sound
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
    // the first action. False on a fault (see status()).
    bool start();
    const BpsHeader& header() const { return header_; }

    // Reads and checks the next action (number count() + 1). False when there is none: the patch
    // is then through and sound, or status() says why not. Bytes of a TargetRead not taken with
    // data() are passed over.
    bool next(BpsAction& action);
    // Up to `n` (at least one) of the current TargetRead's bytes not yet taken; `n` becomes their
    // count. nullptr on a file error (see status()).
    const uint8_t* data(uint64_t& n);

    // Whether the patch has been sound so far, and if not, why.
    Status status() const;
    // Actions read so far.
    uint64_t count() const { return count_; }

private:
    // The faults of the whole patch, then those of one action (from ActionFooter on), then
    // FewerBytes; status() words them in this order.
    enum class Fault : uint8_t {
        None,
        Input,  // the input's own error
        TooShort,
        NotBps,
        Damaged,
        HeaderFooter,
        HeaderNumber,
        ActionFooter,
        ActionNumber,
        WritesPast,
        SourcePast,
        SourceBefore,
        TargetBefore,
        TargetUnwritten,
        FewerBytes,
    };
    bool fail(Fault fault) {
        fault_ = fault;
        return false;
    }
    enum class Number { Ok, Footer, TooLarge, Failed };
    // Reads a number, which must end before the footer and fit in 64 bits.
    Number number(uint64_t& value);
    // Reads an action's number; false on a fault.
    bool actionNumber(uint64_t& value);

    BpsInput& input_;
    BpsHeader header_;
    Fault fault_ = Fault::None;
    uint64_t actionsEnd_ = 0;  // patch position of the footer
    uint64_t count_ = 0;
    uint64_t out_ = 0;
    uint64_t sourceCursor_ = 0;
    uint64_t targetCursor_ = 0;
    uint64_t dataLeft_ = 0;  // bytes of the current TargetRead not yet taken
};

}  // namespace patch
