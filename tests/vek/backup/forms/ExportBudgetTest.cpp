// The dataset export window's budget page: the accounting file's header and rows from the client database's
// ExportAgrimaster query (here a view over literal rows in place of the schema's empty placeholder), the codes
// written differently, the cattle-station option, the separators, the date check and the notes.

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/backup/ExportTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/forms/ExportBudget.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// 15/12/2026 09:30, the day the export runs.
constexpr double kToday = 46371.0 + 9.5 / 24;

class ExportBudget : public TVekDataFixture {
  protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        UseClientDatabaseSettings();
        SysUtils::SetProgramClock([] { return TDateTime(kToday); });
        Saved = SysUtils::FormatSettings();
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
        SysUtils::FormatSettings().DateSeparator = QLatin1Char('/');
        Exec(S("DELETE FROM ClientBudget"), S("VEKCBLocal"));
        Exec(S("INSERT INTO ClientBudget (ID, ChildName, ChildType) VALUES (1, 'Smith \"&\" Sons', 'CLIENT')"),
             S("VEKCBLocal"));
        Exec(S("INSERT INTO PABR (PABRID, ClientID, PABRName, PABRType) VALUES (77, 1, 'North/South \"&\" Co', 4)"));
        PABR::Context().CurrentPABRMode = 3;
        PABR::Context().CurrentPABRID = 77;
    }
    void TearDown() override
    {
        PABR::ResetPABRContext();
        ProgramOptions::Flags().CattleStation = false;
        SysUtils::FormatSettings() = Saved;
        // Back to the program's own clock, which the data services set at start-up.
        SysUtils::SetProgramClock(&dbUtil::GetCurrentDateTime);
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // The installation's query, as literal rows: (date, code, item, subitem, amount, quantity, unit, budget).
    void DefineRows(const QStringList &Rows)
    {
        QStringList selects;
        for (const QString &r : Rows)
            selects << S("SELECT ") + r;
        RawSQL(ClientFile(), S("DROP VIEW ExportAgrimaster"));
        RawSQL(ClientFile(), S("CREATE VIEW ExportAgrimaster ([Date], Code, Item, SubItem, Amount, Quantity, Unit, "
                               "PABRID) AS ") +
                                 selects.join(S(" UNION ALL ")));
    }
    static QStringList Lines(const QString &File) { return ExportFileLines(File); }
    TFormatSettings Saved;
};

TEST_F(ExportBudget, TheBudgetsRowsAreWrittenWithTheAccountingCodesRules)
{
    DefineRows({S("46300, 'P2', 'H', 'Round \"up\"', 1234.5, 2, 'L', 77"),
                S("46301, 'p3', '9', 'Urea', 10, 0.1235, 'kg', 77"),
                S("46301, 'P3', '1', 'Urea', 10.005, 1, 'kg', 77"),
                S("46302, 'P12CB', 'Steers', '', -5, 3, 'hd', 77"),
                S("46303, 'R3CB', 'Weaners', 'x', 7, 1, 'hd', 77"),
                S("46304, 'E1', 'Fuel, diesel', '', 0, 0, '', 77"),
                // Another budget, and a day outside the range.
                S("46304, 'E1', 'Other budget', '', 1, 1, '', 78"),
                S("46000, 'E1', 'Last year', '', 1, 1, '', 77")});
    {
        TfmExportBudget form;
        form.Prepare();
        EXPECT_EQ(form.pnlTitle->text(), S("North/South \"&\" Co"));
        // The proposed file: slashes as dashes, "&" as "and", quotes dropped.
        EXPECT_TRUE(form.FileName().endsWith(S("/VEK Budget Export for North-South and Co.CSV")))
            << form.FileName().toStdString();
        // A budget without a season: the page opens on 1 January to today.
        EXPECT_EQ(form.DatePanel1->FromDate(), SysUtils::EncodeDate(2026, 1, 1));
        EXPECT_EQ(form.DatePanel1->ToDate(), SysUtils::EncodeDate(2026, 12, 15));
    }
    {
        // A budget of a season opens on that season, whatever today is.
        Exec(S("UPDATE PABR SET Season = '2025' WHERE PABRID = 77"));
        TfmExportBudget form;
        form.Prepare();
        EXPECT_EQ(form.DatePanel1->FromDate(), SysUtils::EncodeDate(2025, 1, 1));
        EXPECT_EQ(form.DatePanel1->ToDate(), SysUtils::EncodeDate(2025, 12, 31));
    }
    // A budget with its periods opens on them: from its first period's start to its last period's end.
    struct TPeriods {
        int Type;
        TDateTime First, Last, From, To;
    };
    const TPeriods periods[] = {
        {0, SysUtils::EncodeDate(2025, 3, 1), SysUtils::EncodeDate(2026, 2, 1), SysUtils::EncodeDate(2025, 3, 1),
         SysUtils::EncodeDate(2026, 2, 28)},
        {1, SysUtils::EncodeDate(2025, 1, 6), SysUtils::EncodeDate(2025, 12, 29), SysUtils::EncodeDate(2025, 1, 6),
         SysUtils::EncodeDate(2026, 1, 4)},
    };
    for (const TPeriods &p : periods) {
        SCOPED_TRACE(p.Type);
        Exec(S("UPDATE PABR SET BudgetType = %1, StartOrRecheckedDate = %2, EndDate = %3 WHERE PABRID = 77")
                 .arg(p.Type)
                 .arg(double(p.First))
                 .arg(double(p.Last)));
        TfmExportBudget form;
        form.Prepare();
        EXPECT_EQ(form.DatePanel1->FromDate(), p.From);
        EXPECT_EQ(form.DatePanel1->ToDate(), p.To);
    }
    Exec(S("UPDATE PABR SET Season = NULL, BudgetType = 0, StartOrRecheckedDate = 0, EndDate = 0 WHERE PABRID = 77"));

    const QStringList header{S("$Source:VEK"), S("$Version:1.0"), S("$ExportDate:15/12/2026"),
                             S("$TradingName:\"Smith & Sons\""), S("$BudgetName:\"North/South & Co\""),
                             S("Date,Code,Item,SubItem,Amount,Quantity,Unit")};
    struct TCase {
        bool CattleStation;
        QChar Decimal, DateSeparator;
        QStringList Rows;
    };
    const TCase cases[] = {
        {false, QLatin1Char('.'), QLatin1Char('/'),
         {S("05/10/2026,P2,\"Herbicide\",\"Round up\",1234.50,2.000,\"L\""),
          S("06/10/2026,P3,\"Granular\",\"Urea\",10.01,1.000,\"kg\""),
          S("06/10/2026,p3,\"Liquid\",\"Urea\",10.00,0.124,\"kg\""), S("09/10/2026,E1,\"Fuel, diesel\",\"\",0.00,0.000,\"\"")}},
        {true, QLatin1Char(','), QLatin1Char('-'),
         {S("05-10-2026,P2,\"Herbicide\",\"Round up\",1234,50,2,000,\"L\""),
          S("06-10-2026,P3,\"Granular\",\"Urea\",10,01,1,000,\"kg\""),
          S("06-10-2026,p3,\"Liquid\",\"Urea\",10,00,0,124,\"kg\""),
          S("07-10-2026,P12,\"Steers\",\"\",-5,00,3,000,\"hd\""), S("08-10-2026,R3,\"Weaners\",\"x\",7,00,1,000,\"hd\""),
          S("09-10-2026,E1,\"Fuel, diesel\",\"\",0,00,0,000,\"\"")}},
    };
    for (const TCase &c : cases) {
        ProgramOptions::Flags().CattleStation = c.CattleStation;
        SysUtils::FormatSettings().DecimalSeparator = c.Decimal;
        SysUtils::FormatSettings().DateSeparator = c.DateSeparator;
        // The user's separators hold for the window's whole life.
        TfmExportBudget form;
        form.Prepare();
        form.SetFileName(Dir() + S("/budget.csv"));
        Shell.Messages.clear();
        ASSERT_TRUE(form.DoExportToAgriMaster());
        QStringList expected = header;
        if (c.DateSeparator != QLatin1Char('/'))
            expected[2] = S("$ExportDate:15-12-2026");
        expected << c.Rows;
        EXPECT_EQ(Lines(Dir() + S("/budget.csv")), expected) << c.CattleStation;
        // The count includes the rows left out.
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, S("6 records successfully exported.\n\nProcess Complete"));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(ExportBudget, NothingToExportAnInvalidRangeAndAWritingErrorEachSaySo)
{
    // The schema's placeholder maps no record: the note says so, and an older file of the name stays as it was.
    TfmExportBudget form;
    form.Prepare();
    const QString file = Dir() + S("/old.csv");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    form.SetFileName(file);
    EXPECT_FALSE(form.DoExportToAgriMaster());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text,
              S("There are no records to export: this dataset's query ExportAgrimaster maps none of the budget's "
                "records to the accounting package's transaction codes.\n\nAn installation of the accounting package "
                "provides that query."));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("kept"));
    }
    // A query that maps the budget's records, none of them in the range: the range is what to change.
    DefineRows({S("46000, 'E1', 'Fuel', '', 1, 1, 'L', 77"), S("46300, 'E1', 'Fuel', '', 1, 1, 'L', 78")});
    Shell.Messages.clear();
    EXPECT_FALSE(form.DoExportToAgriMaster());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, S("There are no records to export for your selected date range.\n\nPlease adjust "
                                        "your settings and try again."));

    // A range that is not valid: the note, and the export button stays off.
    EXPECT_TRUE(form.btOK->isEnabled());
    form.DatePanel1->edToDate->setText(QString());
    EXPECT_FALSE(form.btOK->isEnabled());
    Shell.Messages.clear();
    EXPECT_FALSE(form.DoExportToAgriMaster());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, S("Invalid Date detected.\n\nPlease try again."));

    // A file that cannot be written goes to the error trap under the routine's name.
    DefineRows({S("46300, 'E1', 'Fuel', '', 1, 1, 'L', 77")});
    form.DatePanel1->SetToDate(46371);
    form.SetFileName(Dir() + S("/no such folder/budget.csv"));
    EXPECT_FALSE(form.DoExportToAgriMaster());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().startsWith(S("DoExportToAgriMaster()"))) << Shell.TrapTexts().first().toStdString();
    EXPECT_EQ(ExportDataset::QuoteCSVText(QString()), S("\"\""));
}

} // namespace
