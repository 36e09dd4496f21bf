/*
 * Sizes a blocked series of doubles and moves it to and from a text file. Redim sets the size and
 * adds the blocks; element access then goes through Slot in the header, which calls the two error
 * functions here when an index or its block is out of reach. Saving writes the size first and the
 * values after it, the order in which loading needs them to call Redim before storing.
 */
#include "lib/ovmapbase/Double1d.h"

#include "lib/ovmapbase/GridText.h"
#include "lib/ovutil/AppRequests.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

void TDouble1DArray::IndexError(int I) const
{
    throw EDoubleIndexErr(QStringLiteral("1d Index ") + QString::number(I) + QStringLiteral(" out of range 0 to ") +
                          QString::number(FSize));
}

void TDouble1DArray::BlockError() const
{
    // Slot stores FLastBlock before testing it, so the message names the block that was asked for.
    throw EDoubleIndexErr(QStringLiteral("1d Index out of range - (Block ") + QString::number(FLastBlock) +
                          QStringLiteral(" > ") + QString::number(BlockCount()) + QLatin1Char(')'));
}

void TDouble1DArray::Redim(int ASize)
{
    // The extra block keeps index ASize addressable: 4,096 values give 32,768 / 32,768 + 1 = 2
    // blocks, and index 4,096 is the first double of the second. Added blocks hold indeterminate
    // values until written.
    const std::int64_t wanted = std::int64_t(ASize) * 8 / Double2d::BlockBytes + 1;
    while (std::int64_t(FBlocks.size()) < wanted)
        FBlocks.push_back(std::make_unique_for_overwrite<double[]>(size_t(PerBlock)));
    FSize = ASize;
}

void TDouble1DArray::Zero()
{
    for (int i = 0; i < FSize; ++i)
        SetItem(i, 0);
}

void TDouble1DArray::FreeArrayMem()
{
    // FSize is left as it was, so a later access within range ends in BlockError until Redim
    // allocates again.
    FBlocks.clear();
    FBlocks.shrink_to_fit();
}

void TDouble1DArray::SaveToFile(const QString &FileName)
{
    TGridTextFile f(FileName, QIODevice::WriteOnly | QIODevice::Truncate);
    QString text = QString::number(FSize) + QStringLiteral("\r\n");
    for (int i = 0; i < FSize; ++i)
        text += GridText::FloatText(GetItem(i)) + QLatin1Char('\r');
    f.Write(text);
    f.Close();
}

void TDouble1DArray::ReadFromFile(const QString &FileName)
{
    TGridTextFile f(FileName, QIODevice::ReadOnly);
    f.Load();
    const int size = f.NextInt();
    // Every value takes a digit and a separator at least.
    const qint64 room = QFileInfo(FileName).size() / 2;
    if (size < 0 || size > room)
        throw EDoubleIndexErr(QStringLiteral("1d Index ") + QString::number(size) +
                              QStringLiteral(" out of range 0 to ") + QString::number(room));
    Redim(size);
    for (int i = 0; i < size; ++i)
        SetItem(i, f.NextFloat());
    f.Close();
}

namespace Double1d {

void Test1DArray()
{
    constexpr int size = 150000;
    TDouble1DArray array(size);
    for (int i = 0; i < size; ++i)
        array.SetItem(i, i);
    int errors = 0;
    for (int i = 0; i < size; ++i)
        if (std::fabs(array.GetItem(i) - i) > 1)
            ++errors;
    AppHooks::ShowMessage(QString::number(errors) +
                          QCoreApplication::translate("Double1d", " errors in array of size ") +
                          QString::number(size));
}

} // namespace Double1d
