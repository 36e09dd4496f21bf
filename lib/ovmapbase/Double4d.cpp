/*
 * Allocates and clears a four-dimensional grid of doubles spread over fixed-size blocks. Redim
 * fixes the four extents that Slot in the header uses to turn indexes into one running position,
 * so changing an extent moves the cells and needs a fresh allocation. The self-test writes and
 * reads through the same access path and reports the mismatches.
 */
#include "lib/ovmapbase/Double4d.h"

#include "lib/ovutil/AppRequests.h"

#include <QCoreApplication>

void TDouble4DArray::RangeError() const
{
    throw EDoubleIndexErr(QCoreApplication::translate("Double2d", "Index out of range - (Block ") +
                          QString::number(FLastBlock) + QStringLiteral(" > ") + QString::number(BlockCount()) +
                          QLatin1Char(')'));
}

void TDouble4DArray::Redim(int AD1, int AD2, int AD3, int AD4)
{
    FreeArrayMem();
    // Widening the first factor keeps the whole product in 64 bits. For 25 × 10 × 5 × 12 it is
    // 15,000 cells, and 120,000 / 32,768 + 1 gives 4 blocks.
    const std::int64_t cells = std::int64_t(AD1) * AD2 * AD3 * AD4;
    const std::int64_t blocks = cells * 8 / Double2d::BlockBytes + 1;
    FBlocks.reserve(size_t(blocks));
    for (std::int64_t i = 0; i < blocks; ++i)
        FBlocks.push_back(std::make_unique_for_overwrite<double[]>(size_t(PerBlock)));
    FD1 = AD1;
    FD2 = AD2;
    FD3 = AD3;
    FD4 = AD4;
}

void TDouble4DArray::Zero()
{
    // The first index varies fastest, so the loops walk through memory in storage order.
    for (int i4 = 0; i4 < FD4; ++i4)
        for (int i3 = 0; i3 < FD3; ++i3)
            for (int i2 = 0; i2 < FD2; ++i2)
                for (int i1 = 0; i1 < FD1; ++i1)
                    SetItem(i1, i2, i3, i4, 0);
}

void TDouble4DArray::FreeArrayMem()
{
    FBlocks.clear();
    FBlocks.shrink_to_fit();
}

namespace Double4d {

void Test4DArray()
{
    constexpr int d1 = 25, d2 = 10, d3 = 5, d4 = 12;
    TDouble4DArray array(d1, d2, d3, d4);
    double written = 0;
    // Here the last index varies fastest, so successive writes lie 25 × 10 × 5 = 1,250 cells apart
    // and keep moving between blocks.
    for (int i1 = 0; i1 < d1; ++i1)
        for (int i2 = 0; i2 < d2; ++i2)
            for (int i3 = 0; i3 < d3; ++i3)
                for (int i4 = 0; i4 < d4; ++i4)
                    array.SetItem(i1, i2, i3, i4, written++);
    int errors = 0;
    double expected = 0;
    for (int i1 = 0; i1 < d1; ++i1)
        for (int i2 = 0; i2 < d2; ++i2)
            for (int i3 = 0; i3 < d3; ++i3)
                for (int i4 = 0; i4 < d4; ++i4)
                    if (array.GetItem(i1, i2, i3, i4) != expected++)
                        ++errors;
    AppHooks::ShowMessage(QString::number(errors) +
                          QCoreApplication::translate("Double2d", " errors in array of size ") +
                          QString::number(qint64(written)));
}

} // namespace Double4d
