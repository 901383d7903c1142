#include "store/ish_block.h"

#include <cstring>

namespace miruka {

IshBlock::IshBlock(int rawLength)
    : rawLength_(rawLength), n_(rawLength - 2), grid_(static_cast<size_t>(n_ + 1) * n_),
      present_(static_cast<size_t>(n_ + 1)), diagonal_(static_cast<size_t>(n_))
{
}

void IshBlock::Put(int sequence, const uint8_t* raw)
{
    ++lines_;
    if (sequence == rawLength_) {
        std::memcpy(diagonal_.data(), raw, static_cast<size_t>(n_));
        hasDiagonal_ = true;
        return;
    }
    if (sequence < 1 || sequence > n_) return;
    std::memcpy(&At(sequence, 0), raw, static_cast<size_t>(n_));
    present_[static_cast<size_t>(sequence)] = true;
}

void IshBlock::Clear()
{
    lines_ = 0;
    hasDiagonal_ = false;
    present_.assign(present_.size(), false);
}

int IshBlock::LostRows(int dataLines) const
{
    int lost = 0;
    for (int r = 1; r <= dataLines; ++r) lost += present_[static_cast<size_t>(r)] ? 0 : 1;
    return lost;
}

int IshBlock::Diagonal(int row, int column) const { return ((column - row + 2) % n_ + n_) % n_; }
int IshBlock::ColumnOf(int diagonal, int row) const { return ((diagonal + row - 2) % n_ + n_) % n_; }

uint8_t IshBlock::ColumnSumExcept(int column, int row) const
{
    unsigned sum = 0;
    for (int r = 1; r <= n_; ++r)
        if (r != row) sum += grid_[Cell(r, column)];
    return static_cast<uint8_t>(sum);
}

uint8_t IshBlock::DiagonalSumExcept(int diagonal, int row) const
{
    unsigned sum = diagonal_[static_cast<size_t>(diagonal)];
    for (int r = 1; r <= n_; ++r)
        if (r != row) sum += grid_[Cell(r, ColumnOf(diagonal, r))];
    return static_cast<uint8_t>(sum);
}

// One unknown row: every column sums to 0.
void IshBlock::RebuildFromColumns(int row)
{
    At(row, 0) = static_cast<uint8_t>(row);
    for (int c = 1; c < n_; ++c) At(row, c) = static_cast<uint8_t>(-ColumnSumExcept(c, row));
}

// Two unknown rows e1 < e2 (e2 may be the vertical row). Diagonal 0 is not stored;
// the whole grid sums to n(n+1)/2, which gives it. Walking from column 0 in steps of
// d = e2 - e1, each diagonal through a known cell of e1 yields e2's cell d columns on,
// and that column then yields e1's cell; n prime makes the walk visit every column.
void IshBlock::RebuildTwo(int e1, int e2)
{
    At(e1, 0) = static_cast<uint8_t>(e1);
    At(e2, 0) = static_cast<uint8_t>(e2);
    unsigned y0 = static_cast<unsigned>(-(n_ * (n_ + 1) / 2));
    for (int k = 1; k < n_; ++k) y0 -= diagonal_[static_cast<size_t>(k)];
    diagonal_[0] = static_cast<uint8_t>(y0);

    const int d = e2 - e1;
    int c = 0;
    for (int step = 1; step < n_; ++step) {
        const int k = Diagonal(e1, c);
        const int next = (c + d) % n_;
        At(e2, next) = static_cast<uint8_t>(-DiagonalSumExcept(k, e2));
        At(e1, next) = static_cast<uint8_t>(-ColumnSumExcept(next, e1));
        c = next;
    }
}

int IshBlock::Repair(int dataLines)
{
    for (int r = dataLines + 1; r < n_; ++r) {
        std::memset(&At(r, 0), 0, static_cast<size_t>(n_));
        At(r, 0) = static_cast<uint8_t>(r);
    }
    int lost[2];
    int count = 0;
    for (int r = 1; r <= dataLines; ++r) {
        if (present_[static_cast<size_t>(r)]) continue;
        if (count == 2) return -1;
        lost[count++] = r;
    }
    const bool hasVertical = present_[static_cast<size_t>(n_)];
    if (count == 0) return 0;
    if (count == 1 && hasVertical) {
        RebuildFromColumns(lost[0]);
        return 1;
    }
    if (!hasDiagonal_) return -1;
    if (count == 1) {
        RebuildTwo(lost[0], n_);
        return 1;
    }
    if (!hasVertical) return -1;
    RebuildTwo(lost[0], lost[1]);
    return 2;
}

}  // namespace miruka
