#include "patch/bps_reader.h"

#include <string>

#include "patch/container.h"
#include "patch/crc32.h"

namespace patch {

namespace {

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

Status BpsReader::status() const {
    // The texts of the faults from TooShort on, in the order of Fault.
    static const char* const texts[] = {
        "The BPS patch is too short",
        "The file holds no BPS patch",
        "The BPS patch is damaged: its CRC-32 does not match",
        "The BPS patch's header runs into its footer",
        "The BPS patch's header holds a number too large to be read",
        "runs into the footer",
        "holds a number too large to be read",
        "writes past the end of the target",
        "reads past the end of the source",
        "reads before the start of the source",
        "copies from before the start of the target",
        "copies target bytes not yet written",
    };
    if (fault_ == Fault::None) return {};
    if (fault_ == Fault::Input) return failure(input_.error);
    std::string reason;
    if (fault_ == Fault::FewerBytes)
        reason = "The BPS patch's actions write " + std::to_string(out_) + " of the target's " +
                 std::to_string(header_.targetSize) + " bytes";
    else if (fault_ >= Fault::ActionFooter)
        reason = "Action " + std::to_string(count_ + 1) + " of the BPS patch " + texts[int(fault_) - int(Fault::TooShort)];
    else
        reason = texts[int(fault_) - int(Fault::TooShort)];
    return failure({FileAction::Read, input_.name(), std::move(reason)});
}

bool BpsReader::start() {
    const uint64_t size = input_.size();
    uint8_t head[bpsHeaderSize];
    for (uint8_t& b : head)
        if (!input_.byte(b)) return fail(size == 0 ? Fault::TooShort : Fault::Input);
    if (!isBpsHeader(head)) return fail(Fault::NotBps);
    if (size < bpsSmallest) return fail(Fault::TooShort);

    // The patch's own CRC-32 covers every byte before it.
    if (!input_.seek(0)) return fail(Fault::Input);
    uint32_t crc = 0;
    for (uint64_t left = size - 4; left > 0;) {
        uint64_t n = left;
        const uint8_t* bytes = input_.take(n);
        if (bytes == nullptr) return fail(Fault::Input);
        crc = crc32(crc, bytes, static_cast<size_t>(n));
        left -= n;
    }
    uint8_t footer[bpsFooterSize];
    if (!input_.seek(size - bpsFooterSize)) return fail(Fault::Input);
    for (uint8_t& b : footer)
        if (!input_.byte(b)) return fail(Fault::Input);
    header_.sourceCrc = littleEndian32(footer);
    header_.targetCrc = littleEndian32(footer + 4);
    header_.patchCrc = littleEndian32(footer + 8);
    if (header_.patchCrc != crc) return fail(Fault::Damaged);

    actionsEnd_ = size - bpsFooterSize;
    if (!input_.seek(bpsHeaderSize)) return fail(Fault::Input);
    for (uint64_t* field : {&header_.sourceSize, &header_.targetSize, &header_.metadataSize}) {
        switch (number(*field)) {
            case Number::Ok: break;
            case Number::Footer: return fail(Fault::HeaderFooter);
            case Number::TooLarge: return fail(Fault::HeaderNumber);
            case Number::Failed: return fail(Fault::Input);
        }
    }
    if (header_.metadataSize > actionsEnd_ - input_.position()) return fail(Fault::HeaderFooter);
    return input_.seek(input_.position() + header_.metadataSize) || fail(Fault::Input);
}

BpsReader::Number BpsReader::number(uint64_t& value) {
    uint64_t v = 0;
    unsigned weight = 0;  // the current byte's unit is 2^weight
    for (;;) {
        if (input_.position() >= actionsEnd_) return Number::Footer;
        uint8_t b;
        if (!input_.byte(b)) return Number::Failed;
        const uint64_t low = b & 0x7Fu;
        // Past 57 bits, the top bits of the group would fall off the end.
        if (weight > 57 && (low >> (64 - weight)) != 0) return Number::TooLarge;
        if (__builtin_add_overflow(v, low << weight, &v)) return Number::TooLarge;
        if (b & 0x80) {
            value = v;
            return Number::Ok;
        }
        weight += 7;
        if (weight > 63 || __builtin_add_overflow(v, uint64_t{1} << weight, &v)) return Number::TooLarge;
    }
}

bool BpsReader::actionNumber(uint64_t& value) {
    switch (number(value)) {
        case Number::Ok: return true;
        case Number::Footer: return fail(Fault::ActionFooter);
        case Number::TooLarge: return fail(Fault::ActionNumber);
        case Number::Failed: return fail(Fault::Input);
    }
    return false;
}

bool BpsReader::next(BpsAction& action) {
    if (dataLeft_ > 0) {
        if (!input_.seek(input_.position() + dataLeft_)) return fail(Fault::Input);
        dataLeft_ = 0;
    }
    if (input_.position() == actionsEnd_) return out_ == header_.targetSize ? false : fail(Fault::FewerBytes);
    uint64_t n;
    if (!actionNumber(n)) return false;
    action.kind = static_cast<BpsKind>(n & 3);
    action.length = (n >> 2) + 1;
    action.to = out_;
    if (action.length > header_.targetSize - out_) return fail(Fault::WritesPast);
    const uint64_t sourceSize = header_.sourceSize;
    switch (action.kind) {
        case BpsKind::SourceRead:
            if (out_ > sourceSize || action.length > sourceSize - out_) return fail(Fault::SourcePast);
            action.from = out_;
            break;
        case BpsKind::TargetRead:
            if (action.length > actionsEnd_ - input_.position()) return fail(Fault::ActionFooter);
            action.from = input_.position();
            dataLeft_ = action.length;
            break;
        case BpsKind::SourceCopy:
        case BpsKind::TargetCopy: {
            uint64_t d;
            if (!actionNumber(d)) return false;
            const bool source = action.kind == BpsKind::SourceCopy;
            uint64_t& cursor = source ? sourceCursor_ : targetCursor_;
            const uint64_t move = d >> 1;
            // Bytes a copy may read from: the whole source, or the target bytes already written.
            const uint64_t readable = source ? sourceSize : out_;
            const Fault past = source ? Fault::SourcePast : Fault::TargetUnwritten;
            if (d & 1) {
                if (move > cursor) return fail(source ? Fault::SourceBefore : Fault::TargetBefore);
                cursor -= move;
            } else {
                if (cursor > readable || move > readable - cursor) return fail(past);
                cursor += move;
            }
            // A TargetCopy may read what it writes itself, but must start on a written byte.
            if (source ? action.length > readable - cursor : cursor >= readable) return fail(past);
            action.from = cursor;
            cursor += action.length;
            break;
        }
    }
    out_ += action.length;
    ++count_;
    return true;
}

const uint8_t* BpsReader::data(uint64_t& n) {
    if (n > dataLeft_) n = dataLeft_;
    const uint8_t* bytes = input_.take(n);
    if (bytes == nullptr) {
        fault_ = Fault::Input;
        return nullptr;
    }
    dataLeft_ -= n;
    return bytes;
}

}  // namespace patch
