// BPS patches built byte by byte from the format's description, and a model of what their actions
// write, for the tests and tools/bigbps. Both stay independent of the engine (patch/bps_reader.h
// and the applying code): the CRC-32 is zlib's, the numbers are encoded here, and the model
// applies each action a byte at a time and decides by itself whether a patch is well formed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_bps {

using Bytes = std::vector<uint8_t>;

enum Kind { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

struct Action {
    Kind kind;
    uint64_t length;
    int64_t move = 0;  // copies: how far the cursor moves first
    Bytes data;        // TargetRead: the bytes written
};

inline Action sourceRead(uint64_t length) { return {SourceRead, length, 0, {}}; }
inline Action targetRead(Bytes data) { return {TargetRead, data.size(), 0, std::move(data)}; }
inline Action sourceCopy(uint64_t length, int64_t move) { return {SourceCopy, length, move, {}}; }
inline Action targetCopy(uint64_t length, int64_t move) { return {TargetCopy, length, move, {}}; }

// The number's bytes in the format's variable-length code.
void addNumber(Bytes& out, uint64_t value);
void addLittle32(Bytes& out, uint32_t value);
uint32_t zlibCrc(const Bytes& bytes);

// The actions' bytes, without header or footer.
Bytes encodeActions(const std::vector<Action>& actions);

// A whole patch: "BPS1", the sizes, the metadata, `actions` as bytes, the source's and target's
// CRC-32 and the patch's own.
Bytes patchBytes(uint64_t sourceSize, uint64_t targetSize, const Bytes& actions, uint32_t sourceCrc,
                 uint32_t targetCrc, const Bytes& metadata = {});
// The patch that turns `source` into the model's result of `actions`, with its true sizes and
// CRC-32s. The model must find the actions sound.
Bytes patchFor(const Bytes& source, const std::vector<Action>& actions, const Bytes& metadata = {});

// The actions that `bytes` (all of them) spell, read as the format says with numbers of any
// size; nothing when a number does not fit 64 bits or the bytes end inside an action.
std::optional<std::vector<Action>> decodeActions(const Bytes& bytes);

// What the actions write from `source`, or nothing when one of them breaks a rule of the format
// (a read before the start or past the end of the source, a copy from target bytes not yet
// written, more than `limit` bytes written). The result's size is whatever the actions write.
std::optional<Bytes> applyModel(const Bytes& source, const std::vector<Action>& actions, uint64_t limit = 1u << 30);

}  // namespace testing_bps
