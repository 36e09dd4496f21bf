// The trait browser's column work on SA_Browse: merges under every choice of value, date and missing-data setting
// (one row with values on both dates, one with the later only, one with none), the refusals, the percentage
// filter's animals and a dropped column leaving the others' values.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/traits/BrowseColumns.h"

#include <gtest/gtest.h>

namespace {

using namespace BrowseColumns;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class BrowseColumnsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // The tests write their settings at location 3, so it must lead to a database that exists
        // here.
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        // The TraitType differs, N for trait 10 and T for trait 11, while both browse columns are
        // TEXT; the Mergeable checks of the second test rely on this.
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 10, 'Score', 'N', 'M', -1)"));
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 11, 'Colour', 'T', 'M', -1)"));
        RawSQL(WorkFile(), S("DROP TABLE IF EXISTS SA_Browse"));
        RawSQL(WorkFile(), S("CREATE TABLE SA_Browse (VisualID TEXT, [W-1~01/08/2006] DOUBLE, [W-1~01/07/2006] DOUBLE, "
                             "[T10~15/03/2005] TEXT, [T11~15/03/2005] TEXT)"));
        // A3 has an empty text as its score while A4 has NULL, a difference the last check of the
        // second test shows as an empty part against a dash.
        for (const char *row : {"INSERT INTO SA_Browse VALUES ('A1', 260, 250.5, '4', 'Red')",
                                "INSERT INTO SA_Browse VALUES ('A2', 301, NULL, '6', NULL)",
                                "INSERT INTO SA_Browse VALUES ('A3', NULL, NULL, '', NULL)",
                                "INSERT INTO SA_Browse VALUES ('A4', 180, 170, NULL, NULL)"})
            RawSQL(WorkFile(), S(row));
    }
};

TEST_F(BrowseColumnsTest, MergesTakeTheValueTheSettingsChoose)
{
    const QStringList weights{S("W-1~01/08/2006"), S("W-1~01/07/2006")};
    // For A1 the July weight is 250.5 and the August weight 260: the first case expects the
    // former, the second the latter and the third their average, (260 + 250.5) / 2 = 255.25. A2
    // has one weight, so 301 stands in every case, and A3 has none, so Missing decides between
    // NULL (a dash), 0 and -999999.
    struct {
        int Multiple, FieldDate, Missing;
        const char *Name;
        QStringList Values;
    } cases[] = {
        {1, 2, 1, "W-1~01/07/2006~(Merge 1)", {S("A1|250.5"), S("A2|301"), S("A3|-"), S("A4|170")}},
        {2, 3, 2, "W-1~01/08/2006~(Merge 2)", {S("A1|260"), S("A2|301"), S("A3|0"), S("A4|180")}},
        {3, 2, 3, "W-1~01/07/2006~(Merge 3)", {S("A1|255.25"), S("A2|301"), S("A3|-999999"), S("A4|175")}},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ConfigFiler::SetConfigInteger(3, S("TBSM_MultipleD"), c.Multiple);
        ConfigFiler::SetConfigInteger(3, S("TBSM_FieldDate"), c.FieldDate);
        ConfigFiler::SetConfigInteger(3, S("TBSG_MissingDUse9"), c.Missing);
        int told = 0;
        // The number ends the new column's name, so each merge adds a column of its own; the
        // progress calls must end at the four rows of the table.
        const QString name = MergeColumns(weights, ++number, [&](int Done, int Total) {
            EXPECT_EQ(Total, 4);
            told = Done;
        });
        EXPECT_EQ(name, S(c.Name));
        EXPECT_EQ(told, 4);
        EXPECT_EQ(QueryRows(S("SELECT VisualID, [") + name + S("] FROM SA_Browse ORDER BY VisualID"), true), c.Values);
    }
    // Today's date by default; the average with the decimals of the setting.
    ConfigFiler::SetConfigInteger(3, S("TBSM_FieldDate"), 1);
    ConfigFiler::SetConfigInteger(3, S("TBSG_DecPlaces"), 0);
    // Multiple and Missing still hold 3 from the last case, so A1's average of 255.25 becomes 255
    // without decimals and A3 is again -999999.
    const QString name = MergeColumns(weights, 4);
    EXPECT_EQ(name, S("W-1~") + SysUtils::FormatDateTime(S("dd/mm/yyyy"), SysUtils::Date()) + S("~(Merge 4)"));
    EXPECT_EQ(QueryRows(S("SELECT [") + name + S("] FROM SA_Browse ORDER BY VisualID"), true),
              (QStringList{S("255"), S("301"), S("-999999"), S("175")}));
}

TEST_F(BrowseColumnsTest, RefusalsFilterAndDroppedColumns)
{
    EXPECT_EQ(MergeRefusal({S("W-1~01/08/2006")}), S("You need to select 2 or more fields to merge"));
    EXPECT_EQ(MergeRefusal({S("W-1~01/08/2006"), S("T10~15/03/2005")}),
              S("You can only merge fields of the same Trait Type"));
    EXPECT_EQ(MergeRefusal(QStringList{S("W-1~01/08/2006"), S("W-1~01/07/2006")}), QString());
    // MergeColumns refuses a single column by itself, even when the caller has not asked
    // MergeRefusal first.
    EXPECT_ANY_THROW(MergeColumns({S("W-1~01/08/2006")}, 1));
    EXPECT_TRUE(Mergeable(S("W-1~01/08/2006")));
    EXPECT_TRUE(Mergeable(S("T10~15/03/2005")));
    EXPECT_FALSE(Mergeable(S("T11~15/03/2005")));
    EXPECT_FALSE(Mergeable(S("VisualID")));

    // The share is taken of all four rows: 50 percent is two animals, from the top 301 and 260, 25
    // percent is one, and 100 percent includes A3, which has no weight.
    EXPECT_EQ(PercentageIDs(S("W-1~01/08/2006"), 50, true), (QSet<QString>{S("A2"), S("A1")}));
    EXPECT_EQ(PercentageIDs(S("W-1~01/08/2006"), 25, false).size(), 1);
    EXPECT_EQ(PercentageIDs(S("W-1~01/08/2006"), 100, true).size(), 4);

    EXPECT_EQ(BrowseSQL({{S("W-1~01/08/2006"), true}, {S("VisualID"), false}}),
              S("SELECT * FROM SA_Browse ORDER BY [W-1~01/08/2006] DESC, [VisualID]"));
    DropColumn(S("W-1~01/07/2006"));
    // SQLite sorts NULL below every value, so A3 comes last in a descending order.
    EXPECT_EQ(QueryRows(BrowseSQL({{S("W-1~01/08/2006"), true}}), true),
              (QStringList{S("A2|301|6|-"), S("A1|260|4|Red"), S("A4|180|-|-"), S("A3|-||-")}));
}

} // namespace

namespace {

// Output headings: cut at the merge or calculation suffix (any case), "~" as blanks; short and export names in
// place of the name part.
TEST(BrowseHeadings, PrintedAndExportedHeadings)
{
    // With short names on, an empty one and ID 12, the expected heading is the first word alone,
    // Fleece, while ID 0 keeps Nick Name whole. Export puts EW in place of the name and keeps the
    // tilde before the date.
    const struct {
        const char *Label;
        bool UseShort;
        const char *Short;
        int ID;
        const char *Printed, *Exported;
    } cases[] = {
        {"Weight~01/07/2006~(Merge 3)", false, "", 0, "Weight 01/07/2006", "EW~01/07/2006"},
        {"Fleece Weight~01/07/2006", true, "FW", 12, "FW 01/07/2006", "EW~01/07/2006"},
        {"Fleece Weight~01/07/2006~(CALC 2)", true, "", 12, "Fleece", "EW~01/07/2006"},
        {"Nick Name", true, "", 0, "Nick Name", "EW"},
        {"Score", false, "", 5, "Score", "EW"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(PrintHeading(S(c.Label), c.UseShort, S(c.Short), c.ID), S(c.Printed));
        EXPECT_EQ(ExportHeading(S(c.Label), S("EW")), S(c.Exported));
    }
}

} // namespace
