// The block arrays: block counts, range checks by block, the integer array's Size + 1 elements, the grid files
// compared byte for byte with fixtures, and the self tests.
#include "lib/ovmapbase/Double2d.h"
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

QString Scratch(const char *Name)
{
    const QString dir = TestSupport::SandboxDir() + QStringLiteral("/blockarrays");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(Name);
}

} // namespace

TEST(BlockArrays, BlockCountsAndChecksByBlock)
{
    TDouble2DArray doubles(500, 500);
    EXPECT_EQ(doubles.BlockCount(), 62);
    doubles.SetItem(499, 499, 7.5);
    EXPECT_EQ(doubles.GetItem(499, 499), 7.5);
    // Past the last element but still inside the last block: not reported.
    doubles.SetItem(500, 500, 1);
    EXPECT_EQ(doubles.LastBlock(), 61);
    EXPECT_EQ(TestSupport::MessageOf([&] { doubles.GetItem(0, 600); }),
              QStringLiteral("Index out of range - (Block 73 > 62)"));
    // Negative positions fall in negative blocks.
    EXPECT_EQ(TestSupport::MessageOf([&] { doubles.SetItem(-1, 0, 1); }),
              QStringLiteral("Index out of range - (Block -1 > 62)"));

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
    TInteger1DArray ints(10);
    ints.SetItem(10, 5);
    EXPECT_EQ(ints.GetItem(10), 5);
    EXPECT_EQ(TestSupport::MessageOf([&] { ints.GetItem(11); }), QStringLiteral("1d Index 11 out of range 0 to 10"));
    EXPECT_EQ(TestSupport::MessageOf([&] { ints.GetItem(-1); }), QStringLiteral("1d Index -1 out of range 0 to 10"));

    TInteger1DArray kept(100);
    for (int i = 0; i <= 100; ++i)
        kept.SetItem(i, i * 3);
    kept.Redim(10);
    EXPECT_EQ(TestSupport::MessageOf([&] { kept.GetItem(50); }), QStringLiteral("1d Index 50 out of range 0 to 10"));
    kept.Redim(100);
    for (int i = 11; i <= 99; ++i)
        ASSERT_EQ(kept.GetItem(i), i * 3) << i;
    // Growing across blocks keeps the old ones.
    kept.Redim(20000);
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
    EXPECT_THROW(back.ReadFromFile(Fixture("grid2x2.grd")), EInOutError);
}

TEST(BlockArrays, SelfTestsReportNoErrors)
{
    TRecordingRequests hooks;
    Double2d::Test2DArray();
    Integer1d::Test1DArray();
    EXPECT_EQ(hooks.Messages, (QStringList{QStringLiteral("0 errors in array of size 250000"),
                                           QStringLiteral("0 errors in array of size 150000")}));
}
