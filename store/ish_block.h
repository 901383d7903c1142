#pragma once
// One block of ISH data lines with its vertical and diagonal check lines, and the
// rebuilding of up to two lost lines from them.
//
// The block is a grid of n = L-2 rows and n columns: rows 1...L-3 are the data lines
// (column 0 their sequence number, columns 1...n-1 their payload), row n the vertical
// check line. Rows a short last block lacks are virtual: their sequence number and
// zeros. Every column c >= 1 sums to 0 (mod 256); cell (r, c) lies on diagonal
// (c - r + 2) mod n, and byte k of the diagonal line makes diagonal k sum to 0.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace miruka {

class IshBlock {
public:
    explicit IshBlock(int rawLength);

    int RawLength() const { return rawLength_; }
    // Keeps a checked raw line under its sequence number: data lines 1...L-3, the
    // vertical line L-2, the diagonal line L. A repeat replaces the earlier copy.
    void Put(int sequence, const uint8_t* raw);
    bool Empty() const { return lines_ == 0; }
    void Clear();

    // Rebuilds the lost rows among data rows 1...dataLines. Returns how many data rows
    // it rebuilt, or -1 when the block cannot be repaired.
    int Repair(int dataLines);
    // The payload of data row r (L-3 bytes); valid after Repair succeeded.
    const uint8_t* Payload(int row) const { return &grid_[Cell(row, 1)]; }
    // Data rows among 1...dataLines that are lost.
    int LostRows(int dataLines) const;

private:
    size_t Cell(int row, int column) const { return static_cast<size_t>(row) * n_ + column; }
    uint8_t& At(int row, int column) { return grid_[Cell(row, column)]; }
    int Diagonal(int row, int column) const;
    int ColumnOf(int diagonal, int row) const;
    uint8_t ColumnSumExcept(int column, int row) const;
    uint8_t DiagonalSumExcept(int diagonal, int row) const;
    void RebuildFromColumns(int row);
    void RebuildTwo(int e1, int e2);

    int rawLength_;
    int n_;
    int lines_ = 0;
    std::vector<uint8_t> grid_;      // rows 0...n, row 0 unused
    std::vector<bool> present_;      // per row
    std::vector<uint8_t> diagonal_;  // Y[0...n-1]
    bool hasDiagonal_ = false;
};

}  // namespace miruka
