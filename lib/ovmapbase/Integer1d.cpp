/*
 * Grows and frees the block storage, raises the index errors, and saves or loads the values as
 * text. Reads and writes go through Slot, which checks the index and records the block it lands
 * in, so BlockError can report that block. Loading resizes the array before it stores a value.
 */
#include "lib/ovmapbase/Integer1d.h"

#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/GridText.h"

#include <QCoreApplication>

#include <cstdlib>

void TInteger1DArray::IndexError(int I) const
{
    throw EintegerIndexErr(QStringLiteral("1d Index ") + QString::number(I) + QStringLiteral(" out of range 0 to ") +
                           QString::number(FSize));
}

void TInteger1DArray::BlockError() const
{
    throw EintegerIndexErr(QStringLiteral("1d Index out of range - (Block ") + QString::number(FLastBlock) +
                           QStringLiteral(" > ") + QString::number(BlockCount()) + QLatin1Char(')'));
}

void TInteger1DArray::Redim(int ASize)
{
    // The extra block keeps index ASize itself addressable: 8192 values fill one block exactly,
    // and the formula gives 2. New blocks are not zeroed, so a slot holds no defined value until
    // SetItem writes it.
    const std::int64_t wanted = std::int64_t(ASize) * 4 / BlockBytes + 1;
    while (std::int64_t(FBlocks.size()) < wanted)
        FBlocks.push_back(std::make_unique_for_overwrite<std::int32_t[]>(size_t(PerBlock)));
    FSize = ASize;
}

void TInteger1DArray::FreeArrayMem()
{
    // A later Redim starts again from no blocks.
    FBlocks.clear();
    FBlocks.shrink_to_fit();
}

void TInteger1DArray::SaveToFile(const QString &FileName)
{
    TGridTextFile f(FileName, QIODevice::WriteOnly | QIODevice::Truncate);
    QString text = QString::number(FSize) + QStringLiteral("\r\n");
    // The slot at index FSize is addressable but not saved. NextInt splits at whitespace, so the
    // bare carriage returns separate the values on reading.
    for (int i = 0; i < FSize; ++i)
        text += QString::number(GetItem(i)) + QLatin1Char('\r');
    f.Write(text);
    f.Close();
}

void TInteger1DArray::ReadFromFile(const QString &FileName)
{
    TGridTextFile f(FileName, QIODevice::ReadOnly);
    f.Load();
    const int size = f.NextInt();
    Redim(size);
    for (int i = 0; i < size; ++i)
        SetItem(i, f.NextInt());
    f.Close();
}

namespace Integer1d {

void Test1DArray()
{
    constexpr int size = 150000;
    TInteger1DArray array(size);
    for (int i = 0; i < size; ++i)
        array.SetItem(i, i);
    int errors = 0;
    for (int i = 0; i < size; ++i)
        if (std::abs(array.GetItem(i) - i) > 1)
            ++errors;
    AppHooks::ShowMessage(QString::number(errors) +
                          QCoreApplication::translate("Integer1d", " errors in array of size ") +
                          QString::number(size));
}

} // namespace Integer1d
