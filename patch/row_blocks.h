// The rows of a listing's table, in blocks of a fixed size, so that the table grows without moving
// what it holds and needs no single stretch of address space as large as all of it.
#pragma once
#include <cstddef>
#include <memory>
#include <new>

namespace patch {

template <class Row>
class RowBlocks {
public:
    Row& operator[](size_t row) { return blocks_[row / blockRows][row % blockRows]; }
    const Row& operator[](size_t row) const { return blocks_[row / blockRows][row % blockRows]; }
    // Returns whether row `row` (at most one past the last row with room) has room, adding a block
    // when it has none; false when the memory for the block cannot be had.
    bool makeRoomFor(size_t row) { return row < blockCount_ * blockRows || grow(); }
    // Releases every block.
    void clear() {
        blocks_.reset();
        blockCount_ = blockSlots_ = 0;
    }

private:
    static constexpr size_t blockRows = size_t{1} << 16;
    using Block = std::unique_ptr<Row[]>;

    // Adds one more block, and room for its pointer.
    bool grow() {
        if (blockCount_ == blockSlots_) {
            const size_t slots = blockSlots_ == 0 ? 16 : 2 * blockSlots_;
            std::unique_ptr<Block[]> wider(new (std::nothrow) Block[slots]);
            if (!wider) return false;
            for (size_t b = 0; b < blockCount_; ++b) wider[b] = std::move(blocks_[b]);
            blocks_ = std::move(wider);
            blockSlots_ = slots;
        }
        blocks_[blockCount_].reset(new (std::nothrow) Row[blockRows]);
        if (!blocks_[blockCount_]) return false;
        ++blockCount_;
        return true;
    }

    std::unique_ptr<Block[]> blocks_;
    size_t blockCount_ = 0;  // blocks held
    size_t blockSlots_ = 0;  // room in blocks_
};

}  // namespace patch
