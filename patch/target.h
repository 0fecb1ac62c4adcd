// Where records are applied. A target holds a stretch of its bytes in memory, and a record that
// lies within the stretch is copied straight into it; what happens around the stretch is up to the
// kind of target: a file gathers its writes (patch/target_writer.h), bytes in memory grow
// (MemoryTarget below). Records are placed through a Placing:
//
//   patch::Placing placing(target);
//   uint8_t* space = placing.place(offset, length);  // nullptr: target.error says why
//   std::memcpy(space, data, length);                 // all `length` bytes, before the next place
//   ...
//   placing.release();
//   target.flush();
#pragma once
#include <cstdint>
#include <vector>

#include "patch/file_error.h"

namespace patch {

class Target {
public:
    // Writes out what is held. False on a file error, with `error` set.
    virtual bool flush() = 0;

    FileError error;

protected:
    ~Target() = default;
    // Moves or widens the stretch so that a record of `length` bytes at `offset` can be placed in
    // it: start_ <= offset <= ready_ and offset + length <= limit_. False on a file error, with
    // `error` set.
    virtual bool makeRoom(uint32_t offset, uint32_t length) = 0;

    uint8_t* held_ = nullptr;  // the stretch in memory; target position start_ is held_[0]
    uint32_t start_ = 0;
    uint32_t ready_ = 0;    // [start_, ready_) holds the target's bytes as they are to be
    uint32_t limit_ = 0;    // the stretch may reach up to here; 0 while nothing is held
    uint32_t written_ = 0;  // end of the last record byte placed

    friend class Placing;
};

// Places records into a target, keeping the target's stretch in variables of its own meanwhile:
// the compiler can keep those in registers, while the target's own could be changed by any copy
// of a record's bytes, for all it knows. release() gives the stretch back.
class Placing {
public:
    explicit Placing(Target& target) : target_(target) { take(); }

    // Space for the `length` bytes (at least one) that a record writes at `offset`, holding what
    // the target has there now; the caller overwrites all of them before the next call. nullptr
    // on a file error, with the target's `error` set.
    uint8_t* place(uint32_t offset, uint32_t length) {
        const uint32_t end = offset + length;  // at most 0x100FFFE + 512 (after a copier header)
        if (offset < start_ || offset > ready_ || end > limit_) {
            release();
            if (!target_.makeRoom(offset, length)) return nullptr;
            take();
        }
        if (end > ready_) ready_ = end;
        if (end > written_) written_ = end;
        return held_ + (offset - start_);
    }

    void release() {
        target_.ready_ = ready_;
        target_.written_ = written_;
    }

private:
    void take() {
        held_ = target_.held_;
        start_ = target_.start_;
        ready_ = target_.ready_;
        limit_ = target_.limit_;
        written_ = target_.written_;
    }

    Target& target_;
    uint8_t* held_;
    uint32_t start_, ready_, limit_, written_;
};

// A target wholly in memory. A record beyond its end grows it, with zero bytes in any gap.
class MemoryTarget final : public Target {
public:
    explicit MemoryTarget(std::vector<uint8_t>& bytes);
    bool flush() override { return true; }

private:
    bool makeRoom(uint32_t offset, uint32_t length) override;
    void hold();

    std::vector<uint8_t>& bytes_;
};

}  // namespace patch
