#pragma once
// A four-dimensional array of doubles for large grids, kept in blocks of 32,768 bytes. Cell (I1, I2, I3, I4) is
// the double at I1 + D1 × (I2 + D2 × (I3 + D3 × I4)); only the block of a position is checked, not each index.

#include "lib/ovmapbase/Double2d.h"

class TDouble4DArray {
public:
    TDouble4DArray(int AD1, int AD2, int AD3, int AD4) { Redim(AD1, AD2, AD3, AD4); }
    ~TDouble4DArray() { FreeArrayMem(); }
    TDouble4DArray(const TDouble4DArray &) = delete;
    TDouble4DArray &operator=(const TDouble4DArray &) = delete;

    // Old contents are lost.
    void Redim(int AD1, int AD2, int AD3, int AD4);
    double GetItem(int I1, int I2, int I3, int I4) { return *Slot(I1, I2, I3, I4); }
    void SetItem(int I1, int I2, int I3, int I4, double Value) { *Slot(I1, I2, I3, I4) = Value; }
    void Zero();
    void FreeArrayMem();

    int D1() const { return FD1; }
    int D2() const { return FD2; }
    int D3() const { return FD3; }
    int D4() const { return FD4; }
    int BlockSize() const { return Double2d::BlockBytes; }
    int BlockCount() const { return int(FBlocks.size()); }
    int LastBlock() const { return FLastBlock; }

private:
    static constexpr int PerBlock = Double2d::BlockBytes / 8;

    double *Slot(int I1, int I2, int I3, int I4)
    {
        const std::int64_t linear =
            I1 + std::int64_t(FD1) * (I2 + std::int64_t(FD2) * (I3 + std::int64_t(FD3) * I4));
        const std::int64_t block = linear >= 0 ? linear / PerBlock : -((-linear + PerBlock - 1) / PerBlock);
        FLastBlock = int(block);
        if (block < 0 || block >= std::int64_t(FBlocks.size()))
            RangeError();
        return FBlocks[size_t(block)].get() + (linear - block * PerBlock);
    }
    [[noreturn]] void RangeError() const;

    std::vector<std::unique_ptr<double[]>> FBlocks;
    int FD1 = 0, FD2 = 0, FD3 = 0, FD4 = 0;
    int FLastBlock = 0;
};

namespace Double4d {
// Writes running numbers into every cell of a 25 × 10 × 5 × 12 array and shows how many read back wrong.
void Test4DArray();
} // namespace Double4d
