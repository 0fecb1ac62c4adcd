// Where records are applied. A target keeps a window of its bytes in memory, and a record that lies
// within the window is copied straight into it; what happens around the window depends on the kind
// of target: a file gathers its writes (patch/target_writer.h), bytes in memory grow (MemoryTarget
// below). Records are placed through a RecordPlacer:
//
//   patch::RecordPlacer placer(target);
//   patch::Status status;
//   uint8_t* space = placer.place(offset, length, status);  // nullptr: status says why
//   std::memcpy(space, data, length);  // all `length` bytes, before the next place
//   ...
//   placer.release();
//   status = target.flush();
#pragma once
#include <cstdint>
#include <vector>

#include "patch/file_error.h"

namespace patch {

class Target {
public:
    // Writes out what the window holds.
    virtual Status flush() = 0;

protected:
    ~Target() = default;
    // Moves or widens the window so that a record of `length` bytes at `offset` can be placed in
    // it: windowStart_ <= offset <= filledEnd_ and offset + length <= windowEnd_.
    virtual Status makeRoom(uint32_t offset, uint32_t length) = 0;

    // The window in memory: target position windowStart_ is window_[0]. [windowStart_, filledEnd_)
    // holds the target's bytes as they are to be; the window may reach up to windowEnd_, which is
    // 0 while it holds nothing; placedEnd_ ends the last record byte placed.
    uint8_t* window_ = nullptr;
    uint32_t windowStart_ = 0;
    uint32_t filledEnd_ = 0;
    uint32_t windowEnd_ = 0;
    uint32_t placedEnd_ = 0;

    friend class RecordPlacer;
};

// Places records into a target, keeping copies of the target's window bounds meanwhile: the
// compiler can keep those in registers, while the target's own could be changed by any copy of a
// record's bytes, for all it knows. release() gives the bounds back.
class RecordPlacer {
public:
    explicit RecordPlacer(Target& target) : target_(target) { take(); }

    // Returns space for the `length` bytes (at least one) that a record writes at `offset`,
    // holding what the target has there now; the caller overwrites all of them before the next
    // call. Returns nullptr on a file error, with `status` saying why.
    uint8_t* place(uint32_t offset, uint32_t length, Status& status) {
        const uint32_t end = offset + length;  // at most 0x100FFFE
        if (offset < windowStart_ || offset > filledEnd_ || end > windowEnd_) {
            release();
            status = target_.makeRoom(offset, length);
            if (!status.ok()) return nullptr;
            take();
        }
        if (end > filledEnd_) filledEnd_ = end;
        if (end > placedEnd_) placedEnd_ = end;
        return window_ + (offset - windowStart_);
    }

    void release() {
        target_.filledEnd_ = filledEnd_;
        target_.placedEnd_ = placedEnd_;
    }

private:
    void take() {
        window_ = target_.window_;
        windowStart_ = target_.windowStart_;
        filledEnd_ = target_.filledEnd_;
        windowEnd_ = target_.windowEnd_;
        placedEnd_ = target_.placedEnd_;
    }

    Target& target_;
    uint8_t* window_;
    uint32_t windowStart_, filledEnd_, windowEnd_, placedEnd_;
};

// A target wholly in memory. A record beyond its end grows it, with zero bytes in any gap.
class MemoryTarget final : public Target {
public:
    explicit MemoryTarget(std::vector<uint8_t>& bytes);
    Status flush() override { return {}; }

private:
    Status makeRoom(uint32_t offset, uint32_t length) override;
    void hold();

    std::vector<uint8_t>& bytes_;
};

}  // namespace patch
