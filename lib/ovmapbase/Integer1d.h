#pragma once
// A large one-dimensional array of 32-bit integers kept in blocks of 32,768 bytes. Indexes 0 to Size inclusive
// are addressable; growing keeps the values, and shrinking never frees a block.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class EintegerIndexErr : public Exception {
public:
    using Exception::Exception;
};

class TInteger1DArray {
public:
    explicit TInteger1DArray(int ASize) { Redim(ASize); }
    ~TInteger1DArray() { FreeArrayMem(); }
    TInteger1DArray(const TInteger1DArray &) = delete;
    TInteger1DArray &operator=(const TInteger1DArray &) = delete;

    void Redim(int ASize);
    std::int32_t GetItem(int I) { return *Slot(I); }
    void SetItem(int I, std::int32_t Value) { *Slot(I) = Value; }
    void FreeArrayMem();
    void SaveToFile(const QString &FileName);
    void ReadFromFile(const QString &FileName);

    int Size() const { return FSize; }
    int BlockSize() const { return BlockBytes; }
    int BlockCount() const { return int(FBlocks.size()); }
    int LastBlock() const { return FLastBlock; }

private:
    static constexpr int BlockBytes = 32768;
    static constexpr int PerBlock = BlockBytes / 4;

    std::int32_t *Slot(int I)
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

    std::vector<std::unique_ptr<std::int32_t[]>> FBlocks;
    int FSize = 0;
    int FLastBlock = 0;
};

namespace Integer1d {
// Fills an array of 150,000 and shows how many values read back wrong.
void Test1DArray();
} // namespace Integer1d
