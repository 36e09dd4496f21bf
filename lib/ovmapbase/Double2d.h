#pragma once
// Large two-dimensional numeric arrays kept in blocks of 32,768 bytes rather than one allocation, so that
// grids of several hundred thousand cells never need one huge memory block. They write and read a plain grid
// text and write a Surfer ASCII grid ("DSAA").

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class EDoubleIndexErr : public Exception {
public:
    using Exception::Exception;
};

namespace Double2d {
constexpr int BlockBytes = 32768;
} // namespace Double2d

template <typename T> class T2DBlockArray {
public:
    T2DBlockArray(int ACols, int ARows) { Redim(ACols, ARows); }
    ~T2DBlockArray() { FreeArrayMem(); }
    T2DBlockArray(const T2DBlockArray &) = delete;
    T2DBlockArray &operator=(const T2DBlockArray &) = delete;

    // Old contents are lost.
    void Redim(int ACols, int ARows);
    T GetItem(int Col, int Row) { return *Slot(Col, Row); }
    void SetItem(int Col, int Row, T Value) { *Slot(Col, Row) = Value; }
    void Zero();
    void FreeArrayMem();
    // Cells within 1 of Blank are empty and skipped; with none, Min stays 1E10 and Max -1E10.
    void GetMaxMin(double &Min, double &Max, double Blank);
    void SaveToFile(const QString &FileName);
    void ReadFromFile(const QString &FileName);
    void SaveToGRD(const QString &FileName);

    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    int BlockSize() const { return Double2d::BlockBytes; }
    int BlockCount() const { return int(FBlocks.size()); }
    int LastBlock() const { return FLastBlock; }

private:
    static constexpr int PerBlock = Double2d::BlockBytes / int(sizeof(T));

    T *Slot(int Col, int Row)
    {
        const std::int64_t linear = std::int64_t(Row) * FCols + Col;
        // Rounded down, so negative positions give negative blocks.
        const std::int64_t block = linear >= 0 ? linear / PerBlock : -((-linear + PerBlock - 1) / PerBlock);
        FLastBlock = int(block);
        if (block < 0 || block >= std::int64_t(FBlocks.size()))
            RangeError();
        return FBlocks[size_t(block)].get() + (linear - block * PerBlock);
    }
    [[noreturn]] void RangeError() const;

    std::vector<std::unique_ptr<T[]>> FBlocks;
    int FCols = 0;
    int FRows = 0;
    int FLastBlock = 0;
};

using TDouble2DArray = T2DBlockArray<double>;
using TSingle2DArray = T2DBlockArray<float>;

extern template class T2DBlockArray<double>;
extern template class T2DBlockArray<float>;

namespace Double2d {
// Fills a 500 × 500 array and shows how many values read back wrong.
void Test2DArray();
} // namespace Double2d
