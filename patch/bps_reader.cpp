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

Status BpsReader::fault(const char* what) const {
    return failure({FileAction::Read, input_.name(), "Action " + std::to_string(count_ + 1) + " of the BPS patch " + what});
}

Status BpsReader::headerFault(const char* what) const {
    return failure({FileAction::Read, input_.name(), std::string("The BPS patch's header ") + what});
}

Status BpsReader::start() {
    const uint64_t size = input_.size();
    uint8_t head[bpsHeaderSize];
    for (uint8_t& b : head)
        if (!input_.byte(b)) return size == 0 ? failure({FileAction::Read, input_.name(), "The BPS patch is too short"}) : inputFailure();
    if (!isBpsHeader(head)) return failure({FileAction::Read, input_.name(), "The file holds no BPS patch"});
    if (size < bpsSmallest) return failure({FileAction::Read, input_.name(), "The BPS patch is too short"});

    // The patch's own CRC-32 covers every byte before it.
    if (!input_.seek(0)) return inputFailure();
    uint32_t crc = 0;
    for (uint64_t left = size - 4; left > 0;) {
        uint64_t n = left;
        const uint8_t* bytes = input_.take(n);
        if (bytes == nullptr) return inputFailure();
        crc = crc32(crc, bytes, static_cast<size_t>(n));
        left -= n;
    }
    uint8_t footer[bpsFooterSize];
    if (!input_.seek(size - bpsFooterSize)) return inputFailure();
    for (uint8_t& b : footer)
        if (!input_.byte(b)) return inputFailure();
    header_.sourceCrc = littleEndian32(footer);
    header_.targetCrc = littleEndian32(footer + 4);
    header_.patchCrc = littleEndian32(footer + 8);
    if (header_.patchCrc != crc)
        return failure({FileAction::Read, input_.name(), "The BPS patch is damaged: its CRC-32 does not match"});

    actionsEnd_ = size - bpsFooterSize;
    if (!input_.seek(bpsHeaderSize)) return inputFailure();
    for (uint64_t* field : {&header_.sourceSize, &header_.targetSize, &header_.metadataSize}) {
        switch (number(*field)) {
            case Number::Ok: break;
            case Number::Footer: return headerFault("runs into its footer");
            case Number::TooLarge: return headerFault("holds a number too large to be read");
            case Number::Failed: return inputFailure();
        }
    }
    if (header_.metadataSize > actionsEnd_ - input_.position())
        return headerFault("runs into its footer");
    if (!input_.seek(input_.position() + header_.metadataSize)) return inputFailure();
    return {};
}

BpsReader::Number BpsReader::number(uint64_t& value) {
    uint64_t v = 0;
    uint64_t shift = 1;
    for (;;) {
        if (input_.position() >= actionsEnd_) return Number::Footer;
        uint8_t b;
        if (!input_.byte(b)) return Number::Failed;
        uint64_t part;
        if (__builtin_mul_overflow(uint64_t{b & 0x7Fu}, shift, &part) || __builtin_add_overflow(v, part, &v))
            return Number::TooLarge;
        if (b & 0x80) {
            value = v;
            return Number::Ok;
        }
        if (shift > (~uint64_t{0} >> 7)) return Number::TooLarge;
        shift <<= 7;
        if (__builtin_add_overflow(v, shift, &v)) return Number::TooLarge;
    }
}

bool BpsReader::actionNumber(uint64_t& value, Status& status) {
    switch (number(value)) {
        case Number::Ok: return true;
        case Number::Footer: status = fault("runs into the footer"); break;
        case Number::TooLarge: status = fault("holds a number too large to be read"); break;
        case Number::Failed: status = inputFailure(); break;
    }
    return false;
}

bool BpsReader::next(BpsAction& action, Status& status) {
    if (dataLeft_ > 0) {
        if (!input_.seek(input_.position() + dataLeft_)) {
            status = inputFailure();
            return false;
        }
        dataLeft_ = 0;
    }
    if (input_.position() == actionsEnd_) {
        if (out_ != header_.targetSize)
            status = failure({FileAction::Read, input_.name(),
                              "The BPS patch's actions write " + std::to_string(out_) + " of the target's " +
                                  std::to_string(header_.targetSize) + " bytes"});
        else
            status = {};
        return false;
    }
    uint64_t n;
    if (!actionNumber(n, status)) return false;
    action.kind = static_cast<BpsKind>(n & 3);
    action.length = (n >> 2) + 1;
    action.to = out_;
    if (action.length > header_.targetSize - out_) {
        status = fault("writes past the end of the target");
        return false;
    }
    const uint64_t sourceSize = header_.sourceSize;
    switch (action.kind) {
        case BpsKind::SourceRead:
            if (out_ > sourceSize || action.length > sourceSize - out_) {
                status = fault("reads past the end of the source");
                return false;
            }
            action.from = out_;
            break;
        case BpsKind::TargetRead:
            if (action.length > actionsEnd_ - input_.position()) {
                status = fault("runs into the footer");
                return false;
            }
            action.from = input_.position();
            dataLeft_ = action.length;
            break;
        case BpsKind::SourceCopy:
        case BpsKind::TargetCopy: {
            uint64_t d;
            if (!actionNumber(d, status)) return false;
            const bool source = action.kind == BpsKind::SourceCopy;
            uint64_t& cursor = source ? sourceCursor_ : targetCursor_;
            const uint64_t move = d >> 1;
            // Bytes a copy may read from: the whole source, or the target bytes already written.
            const uint64_t readable = source ? sourceSize : out_;
            if (d & 1) {
                if (move > cursor) {
                    status = fault(source ? "reads before the start of the source" : "copies from before the start of the target");
                    return false;
                }
                cursor -= move;
            } else {
                if (cursor > readable || move > readable - cursor) {
                    status = fault(source ? "reads past the end of the source" : "copies target bytes not yet written");
                    return false;
                }
                cursor += move;
            }
            // A TargetCopy may read what it writes itself, but must start on a written byte.
            if (source ? action.length > readable - cursor : cursor >= readable) {
                status = fault(source ? "reads past the end of the source" : "copies target bytes not yet written");
                return false;
            }
            action.from = cursor;
            cursor += action.length;
            break;
        }
    }
    out_ += action.length;
    ++count_;
    return true;
}

const uint8_t* BpsReader::data(uint64_t& n, Status& failed) {
    if (n > dataLeft_) n = dataLeft_;
    const uint8_t* bytes = input_.take(n);
    if (bytes == nullptr) {
        failed = inputFailure();
        return nullptr;
    }
    dataLeft_ -= n;
    return bytes;
}

}  // namespace patch
