/*
 * Allocates, clears, scans and stores a grid of cells laid out row after row across fixed-size
 * blocks. Redim must have set the dimensions and blocks before a cell is touched; the loops then
 * reach cells through GetItem and SetItem, whose Slot turns column and row into a block and an
 * offset. The plain text and DSAA writers share WriteRows and differ in their headers. Reading
 * takes the dimensions first, calls Redim and fills the cells in the order they were written.
 */
#include "lib/ovmapbase/Double2d.h"

#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/GridText.h"

#include <QCoreApplication>
#include <cmath>

template <typename T> void T2DBlockArray<T>::RangeError() const
{
    throw EDoubleIndexErr(QCoreApplication::translate("Double2d", "Index out of range - (Block ") +
                          QString::number(FLastBlock) + QStringLiteral(" > ") + QString::number(BlockCount()) +
                          QLatin1Char(')'));
}

template <typename T> void T2DBlockArray<T>::Redim(int ACols, int ARows)
{
    // Freeing first means the old and new grids are not held in memory together. The new cells are
    // not cleared, so call Zero or write them before reading.
    FreeArrayMem();
    // The product is widened to 64 bits before multiplying. A 500 × 500 grid of doubles takes
    // 2,000,000 bytes, and 2,000,000 / 32,768 + 1 gives 62 blocks.
    const std::int64_t bytes = std::int64_t(ACols) * ARows * std::int64_t(sizeof(T));
    const std::int64_t count = bytes / Double2d::BlockBytes + 1;
    FBlocks.reserve(size_t(count));
    for (std::int64_t i = 0; i < count; ++i)
        FBlocks.push_back(std::make_unique_for_overwrite<T[]>(size_t(PerBlock)));
    FCols = ACols;
    FRows = ARows;
}

template <typename T> void T2DBlockArray<T>::Zero()
{
    for (int row = 0; row < FRows; ++row)
        for (int col = 0; col < FCols; ++col)
            SetItem(col, row, 0);
}

template <typename T> void T2DBlockArray<T>::FreeArrayMem()
{
    // FCols and FRows keep their values, so GetItem or SetItem raises RangeError from here until
    // the next Redim.
    FBlocks.clear();
    FBlocks.shrink_to_fit();
}

template <typename T> void T2DBlockArray<T>::GetMaxMin(double &Min, double &Max, double Blank)
{
    // The start values are reversed so that the first cell in use replaces both. This relies on
    // data lying between -1E10 and 1E10.
    Min = 1E10;
    Max = -1E10;
    for (int row = 0; row < FRows; ++row)
        for (int col = 0; col < FCols; ++col) {
            const double v = GetItem(col, row);
            if (std::fabs(v - Blank) <= 1)
                continue;
            // Two separate tests, not an else: a grid whose one used cell is 5 must end with both
            // Min and Max at 5.
            if (v < Min)
                Min = v;
            if (v > Max)
                Max = v;
        }
}

namespace {

template <typename A> void WriteRows(A &Array, TGridTextFile &F)
{
    for (int row = 0; row < Array.Rows(); ++row) {
        QString line;
        for (int col = 0; col < Array.Cols(); ++col)
            line += GridText::FloatText(Array.GetItem(col, row)) + QLatin1Char(' ');
        F.Write(line + QStringLiteral("\r\n"));
    }
}

} // namespace

template <typename T> void T2DBlockArray<T>::SaveToFile(const QString &FileName)
{
    TGridTextFile f(FileName, QIODevice::WriteOnly | QIODevice::Truncate);
    f.Write(QString::number(FCols) + QLatin1Char(' ') + QString::number(FRows) + QStringLiteral("\r\n"));
    WriteRows(*this, f);
    f.Close();
}

template <typename T> void T2DBlockArray<T>::ReadFromFile(const QString &FileName)
{
    TGridTextFile f(FileName, QIODevice::ReadOnly);
    f.Load();
    const int cols = f.NextInt();
    const int rows = f.NextInt();
    Redim(cols, rows);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            SetItem(col, row, T(f.NextFloat()));
    f.Close();
}

template <typename T> void T2DBlockArray<T>::SaveToGRD(const QString &FileName)
{
    double min = 0;
    double max = 0;
    // The scan leaves out cells within 1 of 12345678, so they do not stretch the range in the
    // header. WriteRows still writes them with their stored value.
    GetMaxMin(min, max, 12345678);
    TGridTextFile f(FileName, QIODevice::WriteOnly | QIODevice::Truncate);
    const QString cols = QString::number(FCols);
    const QString rows = QString::number(FRows);
    // The X and Y ranges run to the counts, as the readers of these files expect.
    f.Write(QStringLiteral("DSAA\r\n") + cols + QLatin1Char(' ') + rows + QStringLiteral("\r\n0 ") + cols +
            QStringLiteral("\r\n0 ") + rows + QStringLiteral("\r\n") + GridText::FloatText(min) + QLatin1Char(' ') +
            GridText::FloatText(max) + QStringLiteral("\r\n"));
    WriteRows(*this, f);
    f.Close();
}

// The member bodies are in this source file, so the element types used elsewhere must be
// instantiated here, matching the extern declarations in the header.
template class T2DBlockArray<double>;
template class T2DBlockArray<float>;

namespace Double2d {

void Test2DArray()
{
    // Indexes run from 1 to 500, not from 0. The highest position is 500 × 500 + 500 = 250,500,
    // which falls in block 61 of the 62 allocated, so the block check accepts it.
    TDouble2DArray array(500, 500);
    double written = 0;
    for (int i = 1; i <= 500; ++i)
        for (int j = 1; j <= 500; ++j)
            array.SetItem(i, j, written++);
    int errors = 0;
    double expected = 0;
    for (int i = 1; i <= 500; ++i)
        for (int j = 1; j <= 500; ++j)
            if (array.GetItem(i, j) - expected++ > 1)
                ++errors;
    AppHooks::ShowMessage(QString::number(errors) +
                          QCoreApplication::translate("Double2d", " errors in array of size ") +
                          QString::number(qint64(written)));
}

} // namespace Double2d
