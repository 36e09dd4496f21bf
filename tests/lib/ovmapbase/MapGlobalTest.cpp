// The map globals: the hourglass count over Qt's override cursor, the text helpers, searches in lists and grids,
// the map help file, and the units list.
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/UnitInfo.h"
#include "platform/rtl/Classes.h"
#include "tests/support/TestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace MapGlobal;

// The checks read the globals without setting them first, so they hold only while nothing run
// earlier in the same process has changed one of them and left it changed.
TEST(MapGlobal, StartValues)
{
    EXPECT_FALSE(gMetric);
    EXPECT_EQ(gAreaUnit, 0);
    EXPECT_EQ(gCurrentDecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(gCurrentThousandSeparator, QLatin1Char(','));
}

TEST(MapGlobal, HourglassNestsOverTheOverrideCursor)
{
    // Qt keeps override cursors on a stack for the whole application. A cursor left behind by
    // another test would still be there at the end and make the closing null check fail, so the
    // test stops here in that case.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The core busy cursor underneath is left alone.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    // Three pushes meet four pops. After two pops the count is 1 and the wait cursor still shows;
    // the third uncovers the busy cursor. The fourth is surplus: the count must stay at 0, and the
    // busy cursor, which the hourglass did not push, must stay in place.
    for (int i = 0; i < 3; ++i)
        PushCursorWait();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PopCursorWait();
    PopCursorWait();
    EXPECT_EQ(CursorWaitCount(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PopCursorWait();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    PopCursorWait();
    EXPECT_EQ(CursorWaitCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    PushCursorWait();
    PushCursorWait();
    // Two levels are open here and one call drops both, but it must stop at the hourglass's own
    // entry. The busy cursor is then removed by the test itself, which leaves Qt's stack as empty
    // as it was at the start.
    ForceDefaultCursor();
    EXPECT_EQ(CursorWaitCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MapGlobal, TextAndNumberHelpers)
{
    // The limit counts the characters kept, not the length of the result: limit 4 gives "Padd..."
    // with seven characters. A text exactly as long as its limit, 8 here, gets no ellipsis.
    EXPECT_EQ(TrimWithEllipsis(QStringLiteral("Paddocks"), 4), QStringLiteral("Padd..."));
    EXPECT_EQ(TrimWithEllipsis(QStringLiteral("Paddocks"), 8), QStringLiteral("Paddocks"));
    // A zero divisor gives 0 instead of infinity or an error, and 5 by 2 gives 2.5, so integer
    // arguments are not divided as integers.
    EXPECT_EQ(SafeDiv(5, 0), 0);
    EXPECT_EQ(SafeDiv(5, 2), 2.5);

    struct TCase {
        const char *Text;
        bool Numeric;
    };
    // A sign, a leading point and a complete exponent are accepted. A comma, a leading blank, an
    // empty text, an exponent without digits and the word "inf" are not, although some number
    // parsers take the last.
    for (const TCase c : {TCase{"1.5", true}, TCase{"-2", true}, TCase{"+3e2", true}, TCase{".5", true},
                          TCase{"1,5", false}, TCase{"abc", false}, TCase{"", false}, TCase{" 1", false},
                          TCase{"1e", false}, TCase{"inf", false}, TCase{"1.2.3", false}})
        EXPECT_EQ(IsNumeric(QLatin1String(c.Text)), c.Numeric) << c.Text;

    // StrToFloatDef depends on the process-wide decimal separator, so it is fixed before the
    // conversions are checked.
    TestSupport::PinFormatSettings();
    EXPECT_EQ(StrToFloatDef(QStringLiteral("1.5"), 7), 1.5);
    EXPECT_EQ(StrToFloatDef(QStringLiteral("abc"), 7), 7);
    EXPECT_EQ(StrToFloatDef(QString(), 7), 7);
    // After the "." test the locale's conversion decides.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    // Under a comma locale both spellings end at the default of 7: "1.5" passes the first test but
    // not the conversion, "1,5" fails the first test. A text without a decimal mark, such as "2",
    // still converts.
    EXPECT_EQ(StrToFloatDef(QStringLiteral("1.5"), 7), 7);
    EXPECT_EQ(StrToFloatDef(QStringLiteral("1,5"), 7), 7);
    EXPECT_EQ(StrToFloatDef(QStringLiteral("2"), 7), 2);
    TestSupport::PinFormatSettings();

    SwitchLocaleToAus();
    SwitchLocaleToCurrent();
    EXPECT_EQ(SysUtils::FormatSettings().DecimalSeparator, QLatin1Char('.'));
}

TEST(MapGlobal, FindsTextInListsAndGrids)
{
    TStringList list;
    for (const char *s : {"North", "farm", "South Farm"})
        list.Add(QLatin1String(s));
    // The blanks around the search text and the letter case are ignored, and the index of the
    // first hit is returned.
    EXPECT_EQ(StrInList(list, QStringLiteral(" Farm ")), 1);
    EXPECT_EQ(StrInList(list, QStringLiteral("East")), -1);

    int pos = -5;
    // The first flag allows a hit inside a longer text, the second asks for the same letter case.
    // The position is counted from 1: "Farm" starts at character 7 of "South Farm".
    EXPECT_EQ(FindStrInObject(list, QStringLiteral("FARM"), false, false, pos), 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(FindStrInObject(list, QStringLiteral("Farm"), true, true, pos), 2);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(FindStrInObject(list, QStringLiteral("farm"), true, false, pos), 1);
    // An empty search text matches nothing, and the position is set back to 0 instead of keeping
    // the 1 of the search before.
    EXPECT_EQ(FindStrInObject(list, QString(), true, false, pos), -1);
    EXPECT_EQ(pos, 0);

    QStandardItemModel grid(7, 3);
    grid.setData(grid.index(2, 2), QStringLiteral("Wheat crop"));
    grid.setData(grid.index(5, 1), QStringLiteral("wheat"));
    grid.setData(grid.index(6, 0), QStringLiteral("Wheat"));
    int col = 0;
    // The result is the row, while the column and the position inside the cell come back through
    // the references. The two numbers before the last argument are the column and the row to start
    // from.
    EXPECT_EQ(FindStrInObject(&grid, QStringLiteral("wheat"), true, false, pos, 0, 0, col), 2);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(pos, 1);
    // Every row starts again at StartCol.
    EXPECT_EQ(FindStrInObject(&grid, QStringLiteral("wheat"), true, false, pos, 1, 3, col), 5);
    EXPECT_EQ(col, 1);
    // None of the three cells qualifies: "Wheat crop" is not the whole text asked for, "wheat"
    // differs in case, and "Wheat" stands in column 0, left of the start column 1.
    EXPECT_EQ(FindStrInObject(&grid, QStringLiteral("Wheat"), false, true, pos, 1, 0, col), -1);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(FindStrInObject(nullptr, QStringLiteral("x"), true, false, pos, 0, 0, col), -1);
}

TEST(MapGlobal, MapHelpRestoresTheApplicationsHelpFile)
{
    QString helpFile = QStringLiteral("/opt/vek/vek.chm");
    QStringList shown;
    bool fail = false;
    // The three callbacks read the help file name, set it and show a context. The last one records
    // the name in force at the moment of the call, which is how the temporary switch to the map's
    // own file becomes visible.
    SetHelpHost({[&] { return helpFile; }, [&](const QString &name) { helpFile = name; },
                 [&](int context) {
                     shown << helpFile + QLatin1Char('#') + QString::number(context);
                     if (fail)
                         throw Exception(QStringLiteral("no viewer"));
                 }});
    MappingHelpContext(120);
    EXPECT_EQ(shown, QStringList{QStringLiteral("/opt/vek/mapping.chm#120")});
    EXPECT_EQ(helpFile, QStringLiteral("/opt/vek/vek.chm"));
    // With the viewer raising, the application's file name must still be put back, and the
    // exception must reach the caller with its text unchanged.
    fail = true;
    EXPECT_EQ(TestSupport::MessageOf([] { MappingHelpContext(7); }), QStringLiteral("no viewer"));
    EXPECT_EQ(helpFile, QStringLiteral("/opt/vek/vek.chm"));
    // The callbacks refer to local variables of this test, so they are removed before those go out
    // of scope.
    SetHelpHost({});
}

TEST(UnitsList, FindsCopiesAndDescribesUnits)
{
    TestSupport::PinFormatSettings();
    TUnitsList list;
    for (const auto &[id, name] : {std::pair{2, "kg"}, std::pair{3, "Ha"}, std::pair{4, "t"}}) {
        auto unit = std::make_unique<TUnitInfo>();
        unit->UnitID = id;
        unit->NameShort = QLatin1String(name);
        unit->Scale = id * 1.5;
        list.Add(std::move(unit));
    }
    EXPECT_EQ(list.IndexOfUnitName(QStringLiteral("HA")), 1);
    EXPECT_EQ(list.IndexOfUnitName(QStringLiteral("ac")), -1);
    // A missing ID raises an exception that names it, whereas the two IndexOf searches answer -1.
    EXPECT_EQ(TestSupport::MessageOf([&] { list.FindUnitInfoObject(999); }), QStringLiteral("Unit 999 not found!"));

    auto acre = std::make_unique<TUnitInfo>();
    acre->UnitID = 9;
    acre->NameShort = QStringLiteral("ac");
    // The entry at index 1, with ID 3, is replaced and not moved along: ID 3 is gone afterwards,
    // and ID 9 leads to the object now at that index.
    list.PutObject(1, std::move(acre));
    EXPECT_EQ(list.IndexOfUnitID(3), -1);
    EXPECT_EQ(list.FindUnitInfoObject(9), list.GetObject(1));

    TUnitsList copy;
    copy.CopyFrom(&list);
    ASSERT_EQ(copy.Count(), 3);
    // The copy holds objects of its own, so the pointers differ while the values agree: the third
    // unit has ID 4 and the scale 4 * 1.5 = 6.
    EXPECT_NE(copy.GetObject(0), list.GetObject(0));
    EXPECT_EQ(copy.GetObject(2)->Scale, 6);
    EXPECT_EQ(UnitInfoAsText(*copy.GetObject(0)), copy.GetObject(0)->Description());
    EXPECT_TRUE(UnitInfoAsText(*copy.GetObject(0)).startsWith(QStringLiteral("UnitID = 2, Name Long = \"\"")));
    // Copying from null is allowed and empties the list.
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.Count(), 0);
}
