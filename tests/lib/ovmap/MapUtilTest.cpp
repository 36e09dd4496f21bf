// The map's numeric, text and file helpers: arithmetic and legend texts as tables, line-break escaping, the
// index sort, Unix text files and the GDI checks.
#include "lib/ovmapbase/Integer1d.h"
#include "lib/ovmap/MapUtil.h"
#include "tests/lib/ovglob/RecordingHooks.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

using namespace MapUtil;

namespace {
// Angles below are in radians, so the expected values are written as fractions of this constant.
constexpr double Pi = std::numbers::pi;

// Writes Bytes unchanged, since the file is opened without the text flag and no line end is
// translated. Truncating lets a name be used again. The file is closed when f goes out of scope,
// so a caller that gets the path finds all bytes on disk.
QString Scratch(const char *Name, const QByteArray &Bytes)
{
    const QString dir = TestSupport::SandboxDir() + QStringLiteral("/maputil");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + QLatin1String(Name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(Bytes);
    return path;
}
} // namespace

TEST(MapUtil, Arithmetic)
{
    struct TCase {
        double Got, Expected;
    };
    const double dx = -1, dy = -1, zero = 0, negx = -1;
    // atang takes x before y: (-1, 0) is a half turn and (0, -1) a quarter turn down. The
    // remainder keeps the dividend's sign, and Sign counts 0 as positive. RoundTo cuts 2.75 / 0.5
    // = 5.5 steps to 5, giving 2.5. MapTrimFloat sends exact halves to the even digit, 2.5 to 2
    // but 3.5 to 4, and has to return 1e308 intact although scaling it by ten decimals would
    // overflow.
    const TCase cases[] = {
        {MapUtil::fmod(7, 3), 1},
        {MapUtil::fmod(-7, 3), -1},
        {MapUtil::fmod(7.5, -2), 1.5},
        {double(Sign(0)), 1},
        {double(Sign(-0.1)), -1},
        {double(Sign(3)), 1},
        {atang(negx, zero), Pi},
        {atang(zero, zero), 0},
        {atang(dx, dy), -3 * Pi / 4},
        {atang(zero, dy), -Pi / 2},
        {atang(1, 1), Pi / 4},
        {atang(-1, 1), 3 * Pi / 4},
        {RoundTo(17, 5), 15},
        {RoundTo(-17, 5), -15},
        {RoundTo(2.75, 0.5), 2.5},
        {MapTrimFloat(2.5, 0), 2},
        {MapTrimFloat(3.5, 0), 4},
        {MapTrimFloat(2.3451, 2), 2.35},
        {MapTrimFloat(-0.125, 2), -0.12},
        {MapTrimFloat(1e308, 10), 1e308},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(cases[i].Got, cases[i].Expected, 1e-12) << "case " << i;
    // NaN lies within no tolerance of anything, itself included, so it cannot be a row of the
    // table.
    EXPECT_TRUE(std::isnan(MapTrimFloat(NAN, 2)));
    // The colour is random, hence many draws. No channel may reach 255, and the last shift is
    // unmasked, so a bit set just above the third channel would make the value 256 or more and
    // fail too.
    for (int i = 0; i < 50; ++i) {
        const int colour = GetRandomColor();
        EXPECT_LT(colour & 0xFF, 255);
        EXPECT_LT((colour >> 8) & 0xFF, 255);
        EXPECT_LT(colour >> 16, 255);
    }
}

TEST(MapUtil, LegendTexts)
{
    TestSupport::PinFormatSettings();
    struct TCase {
        double Value, Low, High;
        const char *Text;
    };
    // The span High - Low picks the precision: two decimals for 0.5, one for 10, steps of a half
    // for 50 and 100, whole numbers for 500, tens from 1000. In half steps a tie goes to the even
    // count: 12.25 is 24.5 halves, taken as 24, so 12.0, while 12.75 is 25.5, taken as 26, so
    // 13.0. A reversed range has a negative span and gets two decimals.
    const TCase cases[] = {
        {1.234, 0, 0.5, "1.23"},   {1.25, 0, 10, "1.3"},      {12.3, 0, 50, "12.5"},   {12.2, 0, 50, "12.0"},
        {12.8, 0, 50, "13.0"},     {12.25, 0, 100, "12.0"},   {12.75, 0, 100, "13.0"}, {150.5, 0, 500, "151"},
        {1234.5, 0, 5000, "1230"}, {1234.5, 0, 1000, "1230"}, {5, 10, 0, "5.00"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(AutoFormat(c.Value, c.Low, c.High), QLatin1String(c.Text)) << c.Value << " " << c.High;
    // The separator is the locale's.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(AutoFormat(1.234, 0, 0.5), QStringLiteral("1,23"));
    // The format settings are shared by the whole process, so the comma must not stay behind for
    // later tests.
    TestSupport::PinFormatSettings();
}

TEST(MapUtil, EscapesLineBreaks)
{
    // The last text holds a backslash sequence spelled out as characters, which must come back as
    // it was and not turn into a control character.
    for (const char *text : {"", "plain", "two\r\nlines", "\n\r\r\n", "tab\tand \\x0b"}) {
        const QString original = QLatin1String(text);
        const QString encoded = EncodeString(original);
        EXPECT_FALSE(encoded.contains(QLatin1Char('\r')) || encoded.contains(QLatin1Char('\n')));
        EXPECT_EQ(DecodeString(encoded), original);
        EXPECT_EQ(EncodeString(DecodeString(encoded)), encoded);
    }
    // Each break becomes four plain characters. The b after the second one is itself a hex digit,
    // so a code has to be read as exactly two digits.
    EXPECT_EQ(EncodeString(QStringLiteral("a\r\nb")), QStringLiteral("a\\x0d\\x0ab"));
}

TEST(MapUtil, ShellSortGivesEveryRowOnce)
{
    // The outer vector holds columns and the inner ones rows. Column 0 is empty because only the
    // key column, 1, is read.
    const std::vector<std::vector<QVariant>> sortable = {
        {}, {QVariant(5), QVariant(1), QVariant(4), QVariant(1), QVariant(3), QVariant(2)}};
    std::unique_ptr<TInteger1DArray> order;
    ASSERT_TRUE(ShellSort(sortable, 1, 0, 5, true, order));
    QList<int> rows;
    for (int i = 0; i < 6; ++i)
        rows << order->GetItem(i);
    ASSERT_EQ(rows.size(), 6);
    // order holds row numbers, not values, so keys are looked up through it. The key 1 occurs
    // twice, which is why neighbours may be equal.
    for (int i = 1; i < 6; ++i)
        EXPECT_LE(sortable[1][size_t(rows[i - 1])].toInt(), sortable[1][size_t(rows[i])].toInt());

    // Keys that cannot be compared: the order is the sort's own, but every row occurs once.
    const std::vector<std::vector<QVariant>> mixed = {
        {QVariant(3), QVariant(), QVariant(QStringList{"x"}), QVariant(1), QVariant(QSizeF(1, 1)), QVariant(2)}};
    ASSERT_TRUE(ShellSort(mixed, 0, 0, 5, true, order));
    QList<int> seen;
    for (int i = 0; i < 6; ++i)
        seen << order->GetItem(i);
    // Six sorted row numbers equal to 0..5 prove a permutation: a lost row would show up as a
    // repeat of another.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3, 4, 5}));

    // An error outside the comparisons is shown and reported.
    TRecordingHooks hooks;
    // Column 7 does not exist in data with two columns, so the failure comes from reaching the
    // data, not from comparing keys.
    EXPECT_FALSE(ShellSort(sortable, 7, 0, 5, true, order));
    ASSERT_EQ(hooks.Messages.size(), 1);
    EXPECT_TRUE(hooks.Messages[0].startsWith(QStringLiteral("Unexpected error sorting data - ")));
}

TEST(MapUtil, ConvertsUnixFilesWithoutLoss)
{
    TRecordingHooks hooks;
    // The first line has 200 bytes, short enough for the file to be left alone, so its bare LF
    // ends stay. The cases below with 600 bytes and more are converted.
    const QByteArray shortLines = QByteArray(200, 'a') + "\n" + QByteArray(199, 'b') + "\n";
    const QString shortFile = Scratch("short.txt", shortLines);
    ConvertUnixFile(shortFile);
    EXPECT_EQ(TestSupport::FileBytes(shortFile), shortLines);

    // The last line has no end of its own but gets one: 2000 bytes become 1500 + 2 + 499 + 2 =
    // 2003.
    const QByteArray longLines = QByteArray(1500, 'a') + "\n" + QByteArray(499, 'b');
    const QString longFile = Scratch("long.txt", longLines);
    ConvertUnixFile(longFile);
    EXPECT_EQ(TestSupport::FileBytes(longFile), QByteArray(1500, 'a') + "\r\n" + QByteArray(499, 'b') + "\r\n");
    EXPECT_FALSE(QFile::exists(SysUtils::ChangeFileExt(longFile, QStringLiteral(".$$$"))));

    // A file with CR line ends whose first line is long keeps every line, each now ended by CR LF.
    const QByteArray crLines = QByteArray(600, 'c') + "\r" + QByteArray(10, 'd') + "\r" + QByteArray(5, 'e');
    const QString crFile = Scratch("cr.txt", crLines);
    ConvertUnixFile(crFile);
    EXPECT_EQ(TestSupport::FileBytes(crFile),
              QByteArray(600, 'c') + "\r\n" + QByteArray(10, 'd') + "\r\n" + QByteArray(5, 'e') + "\r\n");
    // A long first line ended by CR LF: no doubled CR.
    const QString dosFile = Scratch("dos.txt", QByteArray(600, 'f') + "\r\nend");
    ConvertUnixFile(dosFile);
    EXPECT_EQ(TestSupport::FileBytes(dosFile), QByteArray(600, 'f') + "\r\nend\r\n");
    EXPECT_TRUE(hooks.Messages.isEmpty());

    // A file in a folder that cannot take the temporary file: the message, then the silent abort.
    if (geteuid() != 0) {
        // Root ignores folder permissions, so the failure can be provoked only for an ordinary
        // user.
        const QString locked = TestSupport::SandboxDir() + QStringLiteral("/maputil/locked");
        QDir().mkpath(locked);
        const QString path = locked + QStringLiteral("/unix.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(800, 'u') + "\n");
        f.close();
        // Without write permission on the folder the existing file can still be read, but no new
        // file can be created beside it.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_THROW(ConvertUnixFile(path), EAbort);
        // Restored before the ASSERT, which may leave the test early, so that the sandbox can
        // still be cleared.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_EQ(hooks.Messages.size(), 1);
        EXPECT_TRUE(hooks.Messages[0].startsWith(QStringLiteral("Unable to convert file ") + path +
                                                 QStringLiteral(" from Unix format to Windows format")));
    }
}

TEST(MapUtil, FilterStringsAndButtonMenus)
{
    // A label that already names its pattern is kept as it is. Otherwise the patterns are appended
    // in brackets, with spaces in place of semicolons.
    EXPECT_EQ(QtNameFilters(QStringLiteral("Shape Files (*.shp)|*.shp|All Files (*.*)|*.*")),
              (QStringList{QStringLiteral("Shape Files (*.shp)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_EQ(QtNameFilters(QStringLiteral("Images|*.jpg;*.bmp")), QStringList{QStringLiteral("Images (*.jpg *.bmp)")});

    QWidget window;
    window.resize(200, 100);
    auto *button = new QPushButton(&window);
    button->setGeometry(10, 20, 80, 30);
    window.show();
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    QObject notAControl;
    PopMenu(&menu, &notAControl);
    EXPECT_FALSE(menu.isVisible());
    // The call returns while the menu is still open, which is what lets the next lines inspect it.
    PopMenu(&menu, button);
    EXPECT_TRUE(menu.isVisible());
    // The menu opens one pixel below the button: top 20 + height 30 + 1 = 51, at the button's left
    // edge.
    EXPECT_EQ(menu.pos(), window.mapToGlobal(QPoint(10, 51)));
    menu.hide();
}

TEST(MapUtil, ObjectKindsInAComboBox)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    // The old item is dropped. Five kinds give four texts, so one of those ahead of 2 adds no
    // item, and the chosen item cannot be found by the kind's position in the list.
    MapUtil::FillObjectTypes(&combo, {1, 16, 15, 2, 11}, 2);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Polygon"), QStringLiteral("Logo"), QStringLiteral("Line"),
                                  QStringLiteral("Rectangle")}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Line"));
    // A wanted kind that is not in the list still leaves an item current, but an empty list leaves
    // none.
    MapUtil::FillObjectTypes(&combo, {5, 6}, 99);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Symbol"));
    MapUtil::FillObjectTypes(&combo, {}, 1);
    EXPECT_EQ(combo.currentIndex(), -1);
    QPushButton other;
    MapUtil::FillObjectTypes(&other, {1}, 1); // not a combo box: left alone
}

TEST(MapUtil, GDIChecks)
{
    // A non-zero handle passes straight through, so a call can be wrapped in the check; zero
    // raises the exception instead.
    EXPECT_EQ(GDICheck(42), 42);
    EXPECT_EQ(TestSupport::MessageOf([] { GDICheck(0); }), QStringLiteral("Out of resources"));
    EXPECT_THROW(GDIError(), EOutOfResources);
}
