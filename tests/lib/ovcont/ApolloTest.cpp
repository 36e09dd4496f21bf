/*
 * Tests how TApollo moves through, reads, edits and filters the dataset behind a data source, and
 * how TApolloEnv changes the process-wide date settings. The fixture chains table, source and
 * apollo, so an edit made through apollo shows in the table's state and values written to the
 * table are read back through apollo. The filter test links a TTable instead, because Query raises
 * for the fixture's TMemTable. The date test writes to settings shared by the whole process and
 * has to put them back.
 */
#include "lib/ovcont/Apollo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/DBTables.h"
#include "platform/db/MemTable.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class ApolloTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Name"), ftString, 10);
        table.FieldDefs().Add(QStringLiteral("Head"), ftInteger);
        table.FieldDefs().Add(QStringLiteral("Live"), ftBoolean);
        table.CreateTable();
        // The records are (abc, 10, true), (x, 20, false) and (x, 30, true), so Head alone
        // identifies the current record.
        for (int i = 1; i <= 3; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("Name"))->SetAsString(i == 1 ? QStringLiteral("abc") : QStringLiteral("x"));
            table.FieldByName(QStringLiteral("Head"))->SetAsInteger(i * 10);
            table.FieldByName(QStringLiteral("Live"))->SetAsBoolean(i != 2);
            table.Post();
        }
        // Appending leaves the cursor on the last record, while the tests count their moves from
        // the first.
        table.First();
        source.SetDataSet(&table);
        apollo.SetDataSource(&source);
    }
    // Destruction runs in reverse order: apollo goes before the source it is linked to, and source
    // before its table.
    TMemTable table;
    TDataSource source;
    TApollo apollo;
};

TEST_F(ApolloTest, ReadsAndMovesThroughTheDataset)
{
    EXPECT_TRUE(apollo.IsActive());
    // A string is padded to the field's defined size: abc and seven blanks make 10 characters.
    EXPECT_EQ(apollo.GetString(QStringLiteral("Name")), QStringLiteral("abc       "));
    EXPECT_EQ(apollo.GetString(QStringLiteral("Head")), QStringLiteral("10"));
    // Skip returns the distance really moved: 5 from the first of three records stops at the last,
    // after 2.
    EXPECT_EQ(apollo.Skip(5), 2);
    EXPECT_EQ(apollo.GetInteger(QStringLiteral("Head")), 30);
    EXPECT_TRUE(apollo.GetLogical(QStringLiteral("Live")));
    EXPECT_EQ(apollo.Skip(-1), -1);
    EXPECT_FALSE(apollo.GetLogical(QStringLiteral("Live")));
    EXPECT_DOUBLE_EQ(apollo.GetDouble(QStringLiteral("Head")), 20);
}

TEST_F(ApolloTest, AppendCommitDelete)
{
    apollo.Append();
    EXPECT_EQ(table.State(), dsInsert);
    table.FieldByName(QStringLiteral("Head"))->SetAsInteger(99);
    apollo.Commit();
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.RecordCount(), 4);
    apollo.Commit();  // nothing pending
    apollo.Delete();
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(ApolloTest, NonTablesRefuseZapAndFilter)
{
    EXPECT_EQ(TestSupport::MessageOf([&] { apollo.Zap(); }), QStringLiteral("Can't Zap a non-table!"));
    EXPECT_THROW(apollo.Query(QStringLiteral("Live = .T.")), Exception);
    TApollo unlinked;
    EXPECT_THROW(unlinked.CopyFile(QStringLiteral("x.dbf")), Exception);
    // A linked dataset that is no table makes CopyFile return quietly, whereas the missing link
    // above raises.
    apollo.CopyFile(QStringLiteral("x.dbf"));
}

TEST(ApolloQueryTest, XBaseExpressionBecomesTheTableFilter)
{
    TTable table;
    TDataSource source(&table);
    TApollo apollo;
    apollo.SetDataSource(&source);
    apollo.Query(QStringLiteral("Live = .T. and Name = \"x\" or Sold = .F."));
    EXPECT_EQ(table.Filter(), QStringLiteral("Live = True and Name = 'x' or Sold = False"));
    EXPECT_TRUE(table.Filtered());
    // An empty expression must also switch Filtered off, not just clear the text.
    apollo.Query(QString());
    EXPECT_EQ(table.Filter(), QString());
    EXPECT_FALSE(table.Filtered());
}

TEST(ApolloEnvTest, DateFormatsSetTheProcessSettings)
{
    const TFormatSettings saved = SysUtils::FormatSettings();
    const struct {
        TApolloDateFrmt format;
        bool century;
        QChar sep;
        const char *picture;
    } cases[] = {
        {dfGerman, true, QLatin1Char('.'), "dd.mm.yyyy"}, {dfAmerican, false, QLatin1Char('/'), "mm/dd/yy"},
        {dfAnsi, true, QLatin1Char('.'), "yyyy.mm.dd"},   {dfSpanish, false, QLatin1Char('-'), "dd-mm-yy"},
    };
    for (const auto &c : cases) {
        TApolloEnv env;
        // The century flag is set first and SetDateFormat picks it up: dfGerman with it gives
        // dd.mm.yyyy, dfAmerican without it mm/dd/yy.
        env.SetCentury(c.century);
        env.SetDateFormat(c.format);
        EXPECT_EQ(SysUtils::FormatSettings().DateSeparator, c.sep);
        EXPECT_EQ(SysUtils::FormatSettings().ShortDateFormat, QString::fromLatin1(c.picture));
    }
    // Century alone leaves the separator.
    SysUtils::FormatSettings().DateSeparator = QLatin1Char('#');
    // The loop left dd-mm-yy in the settings, so the month-first picture below comes from the new
    // object, not from the current settings.
    TApolloEnv env;
    env.SetCentury(true);
    EXPECT_EQ(SysUtils::FormatSettings().ShortDateFormat, QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(SysUtils::FormatSettings().DateSeparator, QLatin1Char('#'));
    SysUtils::FormatSettings() = saved;
}

}  // namespace
