#pragma once
// A growable one-dimensional array of doubles kept in blocks of 32,768 bytes: growing adds blocks and never moves
// the values already held. Indexes 0 to Size inclusive are addressable; shrinking never frees a block.

#include "lib/ovmapbase/Double2d.h"

class TDouble1DArray {
public:
    explicit TDouble1DArray(int ASize) { Redim(ASize); }
    ~TDouble1DArray() { FreeArrayMem(); }
    TDouble1DArray(const TDouble1DArray &) = delete;
    TDouble1DArray &operator=(const TDouble1DArray &) = delete;

    void Redim(int ASize);
    double GetItem(int I) { return *Slot(I); }
    void SetItem(int I, double Value) { *Slot(I) = Value; }
    void Zero();
    void FreeArrayMem();
    void SaveToFile(const QString &FileName);
    // A stated size the file cannot hold is refused with EDoubleIndexErr before anything is allocated.
    void ReadFromFile(const QString &FileName);

    int Size() const { return FSize; }
    int BlockSize() const { return Double2d::BlockBytes; }
    int BlockCount() const { return int(FBlocks.size()); }
    int LastBlock() const { return FLastBlock; }

private:
    static constexpr int PerBlock = Double2d::BlockBytes / 8;

    double *Slot(int I)
    {
        if (I < 0 || I > FSize)
            IndexError(I);
        FLastBlock = I / PerBlock;
        if (FLastBlock >= int(FBlocks.size()))
            BlockError();
        return FBlocks[size_t(FLastBlock)].get() + I % PerBlock;
    }
    [[noreturn]] void IndexError(int I) const;
    [[noreturn]] void BlockError() const;

    std::vector<std::unique_ptr<double[]>> FBlocks;
    int FSize = 0;
    int FLastBlock = 0;
};

namespace Double1d {
// Fills an array of 150,000 and shows how many values read back wrong.
void Test1DArray();
} // namespace Double1d
