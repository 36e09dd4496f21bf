// The block arrays: block counts, range checks by block, the integer and paged arrays' Size + 1 elements, the
// grid files compared byte for byte with fixtures, the four-dimensional cells, and the self tests.
#include "lib/ovmapbase/Double1d.h"
#include "lib/ovmapbase/Double2d.h"
#include "lib/ovmapbase/Double4d.h"
#include "lib/ovmapbase/GridText.h"
#include "lib/ovmapbase/Integer1d.h"
#include "tests/lib/ovutil/RecordingRequests.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString Fixture(const char *Name)
{
    return TestSupport::FixturePath(QStringLiteral("ovmap/") + QLatin1String(Name));
}

// The folder is made on each call, so a test can ask for a file before anything else has run. Just
// blockarrays itself is created: a name with further folders in it, such as no/such/folder.txt,
// stays unwritable, and the failing save below relies on that.
QString Scratch(const char *Name)
{
    const QString dir = TestSupport::SandboxDir() + QStringLiteral("/blockarrays");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(Name);
}

} // namespace

TEST(BlockArrays, BlockCountsAndChecksByBlock)
{
    // A cell's position is column + row × columns, cut into blocks of 4096 doubles, and the count
    // is cells / 4096 + 1. 250000 / 4096 gives 61, so there are 62 blocks, numbered 0 to 61.
    TDouble2DArray doubles(500, 500);
    EXPECT_EQ(doubles.BlockCount(), 62);
    doubles.SetItem(499, 499, 7.5);
    EXPECT_EQ(doubles.GetItem(499, 499), 7.5);
    // Past the last element but still inside the last block: not reported.
    doubles.SetItem(500, 500, 1);
    // Position 500 + 500 × 500 = 250500 is still below 62 × 4096 = 253952, so the write landed in
    // block 61.
    EXPECT_EQ(doubles.LastBlock(), 61);
    // Position 600 × 500 = 300000 falls in block 73. The figure after the sign is the block count,
    // not the highest block number.
    EXPECT_EQ(TestSupport::MessageOf([&] { doubles.GetItem(0, 600); }),
              QStringLiteral("Index out of range - (Block 73 > 62)"));
    // Negative positions fall in negative blocks.
    EXPECT_EQ(TestSupport::MessageOf([&] { doubles.SetItem(-1, 0, 1); }),
              QStringLiteral("Index out of range - (Block -1 > 62)"));

    // An exact multiple still gets one block more: 4096 / 4096 + 1 = 2. Singles are half as wide
    // and go 8192 to a block: 1000000 / 8192 + 1 = 123.
    EXPECT_EQ(TDouble2DArray(4096, 1).BlockCount(), 2);
    EXPECT_EQ(TSingle2DArray(1000, 1000).BlockCount(), 123);
    TSingle2DArray singles(3, 2);
    singles.Zero();
    singles.SetItem(2, 1, 0.5f);
    EXPECT_EQ(singles.GetItem(2, 1), 0.5f);
    EXPECT_EQ(singles.GetItem(0, 1), 0.0f);
    // Redim starts afresh.
    singles.Redim(10, 10);
    EXPECT_EQ(singles.Cols(), 10);
    EXPECT_EQ(singles.BlockCount(), 1);
}

TEST(BlockArrays, IntegerArrayAddressesSizePlusOne)
{
    // Size 10 means indexes 0 to 10, eleven elements. Unlike the grids, this array checks the
    // index itself, so 11 is refused although it would fall inside the first block.
    TInteger1DArray ints(10);
    ints.SetItem(10, 5);
    EXPECT_EQ(ints.GetItem(10), 5);
    EXPECT_EQ(TestSupport::MessageOf([&] { ints.GetItem(11); }), QStringLiteral("1d Index 11 out of range 0 to 10"));
    EXPECT_EQ(TestSupport::MessageOf([&] { ints.GetItem(-1); }), QStringLiteral("1d Index -1 out of range 0 to 10"));

    TInteger1DArray kept(100);
    for (int i = 0; i <= 100; ++i)
        kept.SetItem(i, i * 3);
    // A smaller size moves the upper limit without clearing what lies past it: index 50 is refused
    // at size 10, yet 11 to 99 still hold three times their index once the size is 100 again.
    kept.Redim(10);
    EXPECT_EQ(TestSupport::MessageOf([&] { kept.GetItem(50); }), QStringLiteral("1d Index 50 out of range 0 to 10"));
    kept.Redim(100);
    for (int i = 11; i <= 99; ++i)
        ASSERT_EQ(kept.GetItem(i), i * 3) << i;
    // Growing across blocks keeps the old ones.
    kept.Redim(20000);
    // 20000 / 8192 + 1 = 3 blocks of integers, and index 20000 lies in the last of them, block 2.
    EXPECT_EQ(kept.BlockCount(), 3);
    EXPECT_EQ(kept.GetItem(99), 297);
    kept.SetItem(20000, -4);
    EXPECT_EQ(kept.GetItem(20000), -4);
}

TEST(BlockArrays, MaxAndMinSkipTheBlank)
{
    TDouble2DArray grid(3, 1);
    grid.SetItem(0, 0, 12345678.5);
    grid.SetItem(1, 0, 12345680);
    grid.SetItem(2, 0, -3);
    double min = 0;
    double max = 0;
    grid.GetMaxMin(min, max, 12345678);
    EXPECT_EQ(min, -3);
    EXPECT_EQ(max, 12345680);
    // With nothing but blanks the results are the starting values, 1E10 and -1E10, so a minimum
    // above the maximum shows that the grid held no data. What min and max held before the call is
    // overwritten, not merged.
    TDouble2DArray blank(1, 1);
    blank.SetItem(0, 0, 12345678);
    blank.GetMaxMin(min, max, 12345678);
    EXPECT_EQ(min, 1E10);
    EXPECT_EQ(max, -1E10);
}

TEST(BlockArrays, GridFilesByteForByte)
{
    struct TCase {
        double Value;
        const char *Text;
    };
    // The text is 23 characters wide: a minus or a space, one digit, the point, fourteen decimals,
    // then E with a sign and four digits. 12345678 is 1.2345678 × 10^7, hence E+0007.
    for (const TCase c : {TCase{1.5, " 1.50000000000000E+0000"}, TCase{-2.25, "-2.25000000000000E+0000"},
                          TCase{0, " 0.00000000000000E+0000"}, TCase{1.25e-300, " 1.25000000000000E-0300"},
                          TCase{12345678, " 1.23456780000000E+0007"}})
        EXPECT_EQ(GridText::FloatText(c.Value), QLatin1String(c.Text));

    TDouble2DArray grid(2, 2);
    grid.SetItem(0, 0, 1.5);
    grid.SetItem(1, 0, -2.25);
    grid.SetItem(0, 1, 12345678);
    grid.SetItem(1, 1, 100);
    grid.SaveToGRD(Scratch("grid.grd"));
    EXPECT_EQ(TestSupport::FileBytes(Scratch("grid.grd")), TestSupport::FileBytes(Fixture("grid2x2.grd")));
    grid.SaveToFile(Scratch("grid.txt"));
    EXPECT_EQ(TestSupport::FileBytes(Scratch("grid.txt")), TestSupport::FileBytes(Fixture("grid2x2.txt")));

    // The array starts as 1 × 1 and takes its dimensions from the file. The values checked, -2.25
    // and 100, are exact in single precision, so plain equality works.
    TSingle2DArray read(1, 1);
    read.ReadFromFile(Fixture("grid2x2.txt"));
    EXPECT_EQ(read.Cols(), 2);
    EXPECT_EQ(read.GetItem(1, 0), -2.25f);
    EXPECT_EQ(read.GetItem(1, 1), 100.0f);

    TInteger1DArray ints(3);
    ints.SetItem(0, 7);
    ints.SetItem(1, -1);
    ints.SetItem(2, 0);
    ints.SaveToFile(Scratch("ints.txt"));
    EXPECT_EQ(TestSupport::FileBytes(Scratch("ints.txt")), TestSupport::FileBytes(Fixture("int3.txt")));
    TInteger1DArray back(0);
    back.ReadFromFile(Fixture("int3.txt"));
    EXPECT_EQ(back.Size(), 3);
    EXPECT_EQ(back.GetItem(1), -1);

    // Checked input and output: the runtime's input/output error.
    EXPECT_THROW(grid.ReadFromFile(Scratch("missing.txt")), EInOutError);
    EXPECT_THROW(grid.SaveToFile(Scratch("no/such/folder.txt")), EInOutError);
    // This fixture is a grid, not a list of integers, and fails with the same error type as a
    // missing file.
    EXPECT_THROW(back.ReadFromFile(Fixture("grid2x2.grd")), EInOutError);
}

TEST(BlockArrays, SelfTestsReportNoErrors)
{
    // The recorder has to exist before the self tests run, since it collects the messages they
    // show. The list is compared in order, so swapping the two calls would fail the test.
    TRecordingRequests hooks;
    Double2d::Test2DArray();
    Integer1d::Test1DArray();
    EXPECT_EQ(hooks.Messages, (QStringList{QStringLiteral("0 errors in array of size 250000"),
                                           QStringLiteral("0 errors in array of size 150000")}));
}

TEST(BlockArrays, PagedDoublesGrowByBlocksAndCheckTheirRange)
{
    // Size 0 still has index 0, and 0 / 4096 + 1 gives the one block that holds it.
    TDouble1DArray empty(0);
    EXPECT_EQ(empty.BlockCount(), 1);
    empty.SetItem(0, 2.5);
    EXPECT_EQ(empty.GetItem(0), 2.5);
    EXPECT_EQ(TestSupport::MessageOf([&] { empty.GetItem(1); }), QStringLiteral("1d Index 1 out of range 0 to 0"));
    EXPECT_THROW(empty.SetItem(-1, 0), EDoubleIndexErr);

    TDouble1DArray a(50);
    for (int i = 0; i <= 50; ++i)
        a.SetItem(i, i * 0.5);
    // Growing adds a second block (5000 / 4096 + 1 = 2) and keeps the first, so index 50 still
    // reads 25 below.
    a.Redim(5000);
    EXPECT_EQ(a.BlockCount(), 2);
    // Values across the block end: 4095 is the last of block 0, 4096 the first of block 1.
    a.SetItem(4095, -1);
    EXPECT_EQ(a.LastBlock(), 0);
    a.SetItem(4096, -2);
    EXPECT_EQ(a.LastBlock(), 1);
    EXPECT_EQ(a.GetItem(4095), -1);
    EXPECT_EQ(a.GetItem(4096), -2);
    EXPECT_EQ(a.GetItem(50), 25);
    // Shrinking keeps the blocks and the values; past the new size is out of range.
    a.Redim(10);
    EXPECT_EQ(a.BlockCount(), 2);
    EXPECT_EQ(TestSupport::MessageOf([&] { a.GetItem(11); }), QStringLiteral("1d Index 11 out of range 0 to 10"));
    a.Redim(5000);
    EXPECT_EQ(a.GetItem(4096), -2);
    a.Zero();
    EXPECT_EQ(a.GetItem(4999), 0);
    // The index equal to Size lies in a block that exists only for it.
    TDouble1DArray edge(4095);
    // 4095 / 4096 + 1 = 1: the 4096 elements 0 to 4095 fill one block exactly.
    EXPECT_EQ(edge.BlockCount(), 1);
    edge.SetItem(4095, 1);
    // Freeing the blocks leaves the size as it was: index 3 still passes the range check, and the
    // block check, now with a count of 0, refuses it.
    edge.FreeArrayMem();
    EXPECT_EQ(TestSupport::MessageOf([&] { edge.GetItem(3); }),
              QStringLiteral("1d Index out of range - (Block 0 > 0)"));
}

TEST(BlockArrays, PagedDoublesTextAndFilesStatingTooMuch)
{
    TDouble1DArray a(3);
    a.SetItem(0, 1.5);
    a.SetItem(1, -2.25);
    a.SetItem(2, 12345678);
    a.SaveToFile(Scratch("doubles.txt"));
    // The size line ends in CR LF but each value in a lone CR. Size 3 writes three values, so the
    // extra element at index 3 is not saved.
    EXPECT_EQ(TestSupport::FileBytes(Scratch("doubles.txt")),
              QByteArray("3\r\n 1.50000000000000E+0000\r-2.25000000000000E+0000\r 1.23456780000000E+0007\r"));
    TDouble1DArray back(0);
    back.ReadFromFile(Scratch("doubles.txt"));
    EXPECT_EQ(back.Size(), 3);
    EXPECT_EQ(back.GetItem(1), -2.25);
    EXPECT_EQ(back.GetItem(2), 12345678);

    // A file stating a size it cannot hold is refused before anything is allocated.
    QFile f(Scratch("huge.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2000000000\r\n1\r2\r");
    f.close();
    TDouble1DArray small(2);
    // The limit in the message, 8, is half of the file's 16 bytes, as a value takes at least a
    // digit and its CR. The array keeps its old size and block.
    EXPECT_EQ(TestSupport::MessageOf([&] { small.ReadFromFile(Scratch("huge.txt")); }),
              QStringLiteral("1d Index 2000000000 out of range 0 to 8"));
    EXPECT_EQ(small.BlockCount(), 1);
    EXPECT_EQ(small.Size(), 2);
    // A size it could hold but does not: the runtime's read error.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Seven bytes leave room for 7 / 2 = 3 values, so the stated size passes the limit and the
    // failure comes at the missing third value.
    f.write("3\r\n1\r2\r");
    f.close();
    EXPECT_THROW(small.ReadFromFile(Scratch("huge.txt")), EInOutError);
}

TEST(BlockArrays, FourDimensionsEveryCellAndTheBlockCheck)
{
    TDouble4DArray one(1, 1, 1, 1);
    EXPECT_EQ(one.BlockCount(), 1);
    one.SetItem(0, 0, 0, 0, 3.25);
    EXPECT_EQ(one.GetItem(0, 0, 0, 0), 3.25);

    TDouble4DArray a(20, 10, 6, 5); // 6000 cells, two blocks
    EXPECT_EQ(a.BlockCount(), 2);
    // The value counts up with the first index fastest, so each cell holds its own position. Two
    // cells sharing a place would overwrite each other and show as mismatches in the second pass.
    double v = 0;
    for (int i4 = 0; i4 < 5; ++i4)
        for (int i3 = 0; i3 < 6; ++i3)
            for (int i2 = 0; i2 < 10; ++i2)
                for (int i1 = 0; i1 < 20; ++i1)
                    a.SetItem(i1, i2, i3, i4, v++);
    v = 0;
    int wrong = 0;
    for (int i4 = 0; i4 < 5; ++i4)
        for (int i3 = 0; i3 < 6; ++i3)
            for (int i2 = 0; i2 < 10; ++i2)
                for (int i1 = 0; i1 < 20; ++i1)
                    wrong += a.GetItem(i1, i2, i3, i4) != v++;
    EXPECT_EQ(wrong, 0);
    // Position 4096 (= 16 + 20 × (4 + 10 × (2 + 6 × 3))) starts block 1.
    EXPECT_EQ(a.GetItem(16, 4, 2, 3), 4096);
    EXPECT_EQ(a.LastBlock(), 1);
    // Past a dimension but inside the blocks: no check.
    EXPECT_NO_THROW(a.GetItem(25, 0, 0, 0));
    // 7 × 6 × 10 × 20 = 8400, and 8400 / 4096 gives block 2, one past the last.
    EXPECT_EQ(TestSupport::MessageOf([&] { a.GetItem(0, 0, 0, 7); }),
              QStringLiteral("Index out of range - (Block 2 > 2)"));
    a.Zero();
    EXPECT_EQ(a.GetItem(19, 9, 5, 4), 0);
    a.Redim(2, 2, 2, 2);
    EXPECT_EQ(a.BlockCount(), 1);
    EXPECT_EQ(a.D4(), 2);
}

TEST(BlockArrays, PagedAndFourDimensionalSelfTests)
{
    TRecordingRequests hooks;
    Double1d::Test1DArray();
    Double4d::Test4DArray();
    EXPECT_EQ(hooks.Messages, (QStringList{QStringLiteral("0 errors in array of size 150000"),
                                           QStringLiteral("0 errors in array of size 15000")}));
}
