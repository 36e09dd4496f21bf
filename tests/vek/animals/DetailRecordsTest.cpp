// The data side of the register's detail pages and grid columns on the animal fixture: which rows the BreedPlan,
// LambPlan and other options list, the cell texts, the multiple-trait filter's choices, the deletes of a trait
// record of each type, a weighing and a breeding value (a value that does not survive 15-digit text is still the
// row deleted), and the grid's column settings: the catalogue, saved rows in two passes, forced Visual ID, offered
// and withdrawn lifetime columns, the column matching of the save, and the chooser's ticks.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "vek/animals/DetailRecords.h"
#include "vek/animals/GridColumns.h"
#include "vek/animals/TraitObjects.h"
#include "vek/base/Registry.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace DetailRecords;

// Adds to the animal data a user who may write global settings, and a reader for the trait
// records. The grid column tests build on this class as well.
class DetailRecordsTest : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), true);
    }
    // Reads each value column, so a record changed by mistake shows up as clearly as a deleted
    // one. AutoRecID gives the rows a fixed order.
    static QStringList TraitRows()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, TraitID, TheDate, Rate, TextValue, Boolean, Date FROM "
                                        "SA_TraitRecs ORDER BY AutoRecID"));
    }
};

// Checks the flags as a table of cases, then which rows they let through. An option that is off
// makes its setting count for nothing.
TEST(DetailRecordsPlan, FlagsAndListedRowsFollowTheOptionsAndSettings)
{
    // Options BP, LP; settings BP, LP, other; then the flags and the offered items.
    const struct {
        // The first five are the inputs, the next six the expected flags. In the second case LPSet
        // is true but LPOption is not, so the expected LP is false.
        bool BPOption, LPOption, BPSet, LPSet, OtherSet;
        bool BP, LP, Other, BPOffered, LPOffered, OtherOffered;
    } cases[] = {
        {false, false, true, true, false, false, false, true, false, false, false}, // no item: every row listed
        {true, false, true, true, false, true, false, false, true, false, true},    // other's setting decides
        {true, false, true, true, true, true, false, true, true, false, true},
        {true, true, false, true, true, false, true, true, true, true, true},
        {false, true, true, false, false, false, false, false, false, true, true},
    };
    for (const auto &c : cases) {
        const TPlanFlags f = PlanFlags(c.BPOption, c.LPOption, c.BPSet, c.LPSet, c.OtherSet);
        // Comparing arrays puts all six flags into one check; the inputs printed behind it tell
        // which case failed.
        EXPECT_EQ((std::array{f.BreedPlan, f.LambPlan, f.Other, f.BreedPlanOffered, f.LambPlanOffered, f.OtherOffered}),
                  (std::array{c.BP, c.LP, c.Other, c.BPOffered, c.LPOffered, c.OtherOffered}))
            << c.BPOption << c.LPOption << c.BPSet << c.LPSet << c.OtherSet;
    }
    // Both options are on, but only the BreedPlan setting is ticked.
    const TPlanFlags onlyBP = PlanFlags(true, true, true, false, false);
    EXPECT_TRUE(RowListed(onlyBP, true, false));
    // A row of both kinds is listed as soon as one of its kinds is.
    EXPECT_TRUE(RowListed(onlyBP, true, true));
    EXPECT_FALSE(RowListed(onlyBP, false, true));
    // A row of neither kind depends on the Other flag, which is off here.
    EXPECT_FALSE(RowListed(onlyBP, false, false));
    // Without options Other is on even though its setting is off, so rows of neither kind are not
    // lost from the list.
    EXPECT_TRUE(RowListed(PlanFlags(false, false, false, false, false), false, false));
}

// One record is reused for several kinds, so values of earlier kinds remain in it and the text
// must be chosen by TraitType alone.
TEST(DetailRecordsTexts, CellTextsOfEachKind)
{
    TTraitRecObj r;
    // -999999 is read as no value only when the second argument is true; otherwise it is an
    // ordinary number with its unit.
    r.Rate = -999999;
    r.Unit = QStringLiteral("mm");
    EXPECT_EQ(TraitValueText(r, true), QStringLiteral("-"));
    EXPECT_EQ(TraitValueText(r, false), QStringLiteral("-999999 mm"));
    r.Rate = 17.456;
    r.DecimalPlaces = 2;
    // 17.456 rounded to two decimals gives 17.46.
    EXPECT_EQ(TraitValueText(r, false), QStringLiteral("17.46 mm"));
    r.TraitType = 1;
    // Quotes of both sorts come back as they are, without escaping, and the unit "mm" still set on
    // the record is not added.
    r.TextValue = QStringLiteral("O'Neil \"Jo\"");
    EXPECT_EQ(TraitValueText(r, false), r.TextValue);
    r.TraitType = 3;
    r.Boolean = true;
    EXPECT_EQ(TraitValueText(r, false), QStringLiteral("Yes"));
    r.TraitType = 4;
    r.Date = SysUtils::EncodeDate(2024, 3, 5);
    EXPECT_EQ(TraitValueText(r, false), SysUtils::DateToStr(r.Date));
    // A date of 0 gives an empty text, not the first day of the calendar.
    r.Date = 0;
    EXPECT_EQ(TraitValueText(r, false), QString());

    TBreedIndexRecObj index;
    // A text that is no number is passed through; "1.26" is rounded to the one decimal place set
    // below.
    index.IndexValue = QStringLiteral("NULL");
    EXPECT_EQ(BreedIndexValueText(index), QStringLiteral("NULL"));
    index.IndexValue = QStringLiteral("1.26");
    index.DecimalPlaces = 1;
    EXPECT_EQ(BreedIndexValueText(index), QStringLiteral("1.3"));
    // -99 stands for no accuracy; a real one is rounded to a whole number.
    EXPECT_EQ(AccuracyText(-99), QStringLiteral("-"));
    EXPECT_EQ(AccuracyText(61.6), QStringLiteral("62"));
    // Without a birth date there is no age to show.
    EXPECT_EQ(WeightAgeDays(0, 45000), QString());
    // 10.9 days give 10: the age counts completed days and is not rounded, unlike the weights and
    // accuracies around it.
    EXPECT_EQ(WeightAgeDays(45000, 45010.9), QStringLiteral("10"));
    EXPECT_EQ(WeightText(41.26), QStringLiteral("41.3Kg"));
    EXPECT_EQ(BreedPercentText(62.5), QStringLiteral("62.5%"));
    // A weighing without a kind has no name in the sixth column.
    EXPECT_EQ(WeightKindText(TWeightObj{}, QStringLiteral("AF00001"), 1, QStringLiteral("M01"), 45000), QString());
}

// Adds two current traits and one that is not current. The names sort the other way round from the
// IDs, so the expected order can only come from the names.
TEST_F(DetailRecordsTest, TraitFilterOffersTheCurrentMultipleTraits)
{
    // The create type is a small m here and a capital M below; both count as multiple traits.
    Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
         "(1, 3101, 'Zeta score', 'N', 'm', True)");
    Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
         "(1, 3102, 'Alpha score', 'N', 'M', True)");
    Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
         "(1, 3103, 'Beta score', 'N', 'M', False)");
    // "All" stands first with 0, the value that gives an empty condition below, so choosing it
    // filters nothing.
    const QList<QPair<QString, int>> expected{{"All", 0}, {"Alpha score", 3102}, {"Zeta score", 3101}};
    EXPECT_EQ(TraitFilterChoices(), expected);
    EXPECT_EQ(TraitFilterCondition(3102), QStringLiteral("(SA_TraitRecs.TraitID=3102)"));
    EXPECT_EQ(TraitFilterCondition(0), QString());
}

// Gives each trait type two records of the same animal and day that differ only in their value,
// then deletes one of them. The delete therefore has to compare the value in the column that
// belongs to the type.
TEST_F(DetailRecordsTest, DeletesTakeExactlyTheRecordOfEachTraitType)
{
    const TDateTime day = SysUtils::EncodeDate(2024, 2, 1);
    const QString hostile = TestSupport::HostileNames().at(0);
    // A numeric value that 15-digit text does not give back: 0.1 + 0.2.
    const double awkward = 0.1 + 0.2;
    // Guards the test's own premise: 15 digits turn the sum into 0.3, which is exactly the value
    // of the other record. A delete that compared such text would miss the right row or take its
    // twin.
    ASSERT_NE(QString::number(awkward, 'g', 15).toDouble(), awkward);
    // Column is the field that holds the value for the type. Date stands in brackets because it
    // goes into the SQL as a name and is also a keyword.
    const struct {
        int TraitID;
        const char *Type;
        const char *Column;
        QVariant Value, Other;
    } traits[] = {
        {3201, "N", "Rate", awkward, 0.3},
        {3202, "T", "TextValue", hostile, QStringLiteral("plain")},
        {3203, "B", "Boolean", true, false},
        {3204, "D", "[Date]", day + 3, day + 4},
    };
    for (const auto &t : traits) {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, "
                                            "CreateType, IsCurrent) VALUES (1, :T, :N, :Y, 'S', True)"),
                             {{"T", t.TraitID}, {"N", QStringLiteral("Trait %1").arg(t.TraitID)}, {"Y", QLatin1String(t.Type)}});
        // Value is inserted before Other, so it has the lower AutoRecID and is the row read as
        // gone further down. A column name cannot be a bound parameter, so it is put into the
        // text; the values are bound and keep their exact bits and quotes.
        for (const QVariant &v : {t.Value, t.Other})
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, %1) "
                                                "VALUES (1, :A, :T, :D, :V)")
                                     .arg(QLatin1String(t.Column)),
                                 {{"A", AnimalFixture::Daughter}, {"T", t.TraitID}, {"D", day}, {"V", v}});
    }
    // A second loop, so that the records of all four types are present when the first one is
    // deleted.
    for (const auto &t : traits) {
        TKeyedList<TTraitRecObj> list;
        TraitObjects::LoadAnimalTraitRecs(AnimalFixture::Daughter, list, QStringLiteral("S"),
                                          QStringLiteral("SA_TraitRecs.TraitID = %1").arg(t.TraitID));
        // Stops here if the load did not find both records, as the first one is dereferenced
        // below.
        ASSERT_EQ(list.Count(), 2) << t.TraitID;
        QStringList before = TraitRows();
        // The first loaded record goes, its twin of another value stays.
        const QString gone = QueryRows(QStringLiteral("SELECT AnimalID, TraitID, TheDate, Rate, TextValue, Boolean, "
                                                      "Date FROM SA_TraitRecs WHERE TraitID = %1 ORDER BY AutoRecID")
                                           .arg(t.TraitID))
                                 .at(0);
        EXPECT_EQ(DeleteTraitRecord(AnimalFixture::Daughter, *list.Objects(0)), 1) << t.TraitID;
        // Removes a single entry, so the remaining list has to match row for row, including the
        // records of the other traits.
        before.removeOne(gone);
        EXPECT_EQ(TraitRows(), before) << t.TraitID;
    }
}

// Covers the two other kinds of record: a weighing, which is deleted one at a time, and a breeding
// value, which goes with all its dates.
TEST_F(DetailRecordsTest, WeightAndBreedValueDeletes)
{
    const QString weights = QStringLiteral("SELECT AnimalID, WeightID, TheDate, Weight FROM SA_WeightRecs ORDER BY AutoRecID");
    const double awkward = 41.1 + 0.2; // 41.300000000000004
    const TDateTime day = SysUtils::EncodeDate(2024, 2, 1);
    // Two weighings of the same day and weight, one with a kind and one with WeightID 0 for none.
    for (int kind : {2002, 0})
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) "
                                            "VALUES (1, :A, :D, :W, :V)"),
                             {{"A", AnimalFixture::Daughter}, {"D", day}, {"W", kind}, {"V", awkward}});
    const QStringList before = QueryRows(weights);
    TKeyedList<TWeightObj> list;
    TraitObjects::LoadAnimalWeights(AnimalFixture::Daughter, list);
    // The fixture's own weighing and the two added above.
    ASSERT_EQ(list.Count(), 3);
    // The kind-less weighing is deleted by date and value alone; the kind's by its WeightID too.
    const TWeightObj *deleted = nullptr;
    // The list was loaded before the deletes and keeps its objects, so it can be walked while the
    // rows disappear. Comparing the day spares the fixture's weighing.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Objects(i)->TheDate == day) {
            EXPECT_EQ(DeleteWeightRecord(AnimalFixture::Daughter, *list.Objects(i)), 1) << list.Objects(i)->WeightID;
            // Points into the list, which lives until the end of the test, so the record can be
            // used again after its row is gone.
            deleted = list.Objects(i);
        }
    // The first row by AutoRecID is the fixture's weighing, the only one left.
    EXPECT_EQ(QueryRows(weights), QStringList{before.at(0)});
    // A record that no longer matches deletes nothing.
    ASSERT_TRUE(deleted);
    // A count of 0 is the normal answer for a record that has already gone, not an exception.
    EXPECT_EQ(DeleteWeightRecord(AnimalFixture::Daughter, *deleted), 0);

    // Every record of the breeding value for the animal goes, other animals' stay.
    Exec("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) VALUES (1, 3, 45300, 2003, 2)");
    Exec("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) VALUES (1, 2, 45300, 2003, 2)");
    // One of the two was added above, the other comes with the fixture. The row of animal 2 has
    // the same date, breeding value and rate and differs only in its animal.
    EXPECT_EQ(DeleteBreedValueRecords(AnimalFixture::Daughter, 2003), 2);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, BreedValueID FROM SA_BreedValueRecs")), QStringList{"2|2003"});
}

// ---- Grid columns

class GridColumnsTest : public DetailRecordsTest {
protected:
    // The caller owns the query. Caption, width, visibility and place belong to its fields, so
    // opening a new one starts again without earlier settings.
    std::unique_ptr<TovQuery> View()
    {
        auto q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM SA_AllAnimalsDetails"), dbUtil::ooReRaise);
        return q;
    }
    // Lists the shown fields in their present order as name=title/width, so a single comparison
    // checks the choice of columns, their titles and widths.
    static QStringList Visible(TovQuery *Q)
    {
        QStringList v;
        for (TField *f : Q->Fields())
            if (f->Visible())
                v << f->FieldName() + QLatin1Char('=') + f->DisplayLabel() + QLatin1Char('/') +
                         QString::number(f->DisplayWidth());
        return v;
    }
    // A grid row holds width, visibility and position, in this order and as text, so a test can
    // also save a width that is no number.
    static void Saved(const char *Field, const char *Width, const char *Visible, const char *Position)
    {
        ConfigFiler::SetConfigStringMultiple(2, QStringLiteral("IAR_") + QLatin1String(Field), QLatin1String(Width),
                                             QLatin1String(Visible), QLatin1String(Position), QString(), QString());
    }
    // Writes the row that the detail columns read for their captions. Here it decides whether the
    // grid may offer the column and under which title.
    static void Lifetime(const char *Field, const char *Caption, const char *Offered)
    {
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(Field), QLatin1String(Caption),
                                             QLatin1String(Offered), QString(), QString(), QString());
    }
};

// Each step changes the saved row and asks again: no row, an offered column, a longer caption, and
// a withdrawn column.
TEST_F(GridColumnsTest, LifetimeCaptionsAsGridTitles)
{
    QString caption;
    EXPECT_FALSE(GridColumns::GetLifetimeColumnCaption(QStringLiteral("NickName"), caption));
    // The small "true" counts as well as the "True" used below.
    Lifetime("NickName", "Pet name", "true");
    EXPECT_TRUE(GridColumns::GetLifetimeColumnCaption(QStringLiteral("NickName"), caption));
    EXPECT_EQ(caption, QStringLiteral("Pet~name"));
    Lifetime("MobCode", "Mob / Group code", "True");
    EXPECT_TRUE(GridColumns::GetLifetimeColumnCaption(QStringLiteral("MobCode"), caption));
    // Only one of the three blanks becomes the line break, so the title takes two lines: "Mob /"
    // and "Group code".
    EXPECT_EQ(caption, QStringLiteral("Mob /~Group code"));
    Lifetime("MobCode", "Mob", "False");
    EXPECT_FALSE(GridColumns::GetLifetimeColumnCaption(QStringLiteral("MobCode"), caption));
}

// Applies the settings first with nothing saved and then with a row for each special case, each
// time to a newly opened query.
TEST_F(GridColumnsTest, SavedRowsApplyInTwoPassesWithForcedVisualIDAndOfferedColumns)
{
    auto q = View();
    // Nothing saved: only Visual ID, with the catalogue's caption and width.
    EXPECT_EQ(GridColumns::ApplyColumnSettings(q.get()), 1);
    EXPECT_EQ(Visible(q.get()), QStringList{"VisualID=Visual ID/20"});
    // Tag 1 marks a column that the grid can show; NickName has it although it is still hidden.
    EXPECT_EQ(q->FieldByName(QStringLiteral("NickName"))->Tag(), 1);

    // Visual ID hidden by its row is shown anyway; a system column, an offered and a withdrawn lifetime column, a
    // column never shown (Tag 0, not a system column) and a row of no field.
    Saved("VisualID", "25", "0", "2");
    // The positions are saved in a different order from the rows, so the result has to follow the
    // numbers.
    Saved("ElectronicID", "30", "1", "0");
    Saved("NickName", "12", "1", "1");
    // Its grid row says visible, but the lifetime row below withdraws the column, and that
    // decides.
    Saved("Pdk", "9", "1", "3");
    Saved("MobID", "5", "1", "4");
    Saved("NoSuchColumn", "5", "1", "5");
    // Position 10 lies well past the other shown columns, which leaves hidden fields in between.
    Saved("Sex", "x", "1", "10");
    Lifetime("NickName", "Pet name", "True");
    Lifetime("Pdk", "Paddock", "False");
    // Opened again, so that nothing set by the first call can help the second.
    q = View();
    EXPECT_EQ(GridColumns::ApplyColumnSettings(q.get()), 2);
    QStringList order;
    for (TField *f : q->Fields())
        if (f->Visible())
            order << f->FieldName();
    EXPECT_EQ(order, (QStringList{"ElectronicID", "NickName", "VisualID", "Sex"}));
    // The index is the saved position itself and not the rank among the shown columns: Sex is the
    // fourth one shown but has index 10.
    EXPECT_EQ(q->FieldByName(QStringLiteral("ElectronicID"))->Index(), 0);
    EXPECT_EQ(q->FieldByName(QStringLiteral("NickName"))->Index(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("VisualID"))->Index(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Sex"))->Index(), 10);
    // The title comes from the lifetime row, with its blank as line break, while the width comes
    // from the grid row.
    EXPECT_EQ(q->FieldByName(QStringLiteral("NickName"))->DisplayLabel(), QStringLiteral("Pet~name"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("NickName"))->DisplayWidth(), 12);
    EXPECT_EQ(q->FieldByName(QStringLiteral("VisualID"))->DisplayWidth(), 25);
    // A width that is not a number keeps the catalogue's.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Sex"))->DisplayWidth(), 10);
    EXPECT_FALSE(q->FieldByName(QStringLiteral("Pdk"))->Visible());
    // A saved visible row is not enough to show a column that the grid does not offer.
    EXPECT_FALSE(q->FieldByName(QStringLiteral("MobID"))->Visible());
}

// Follows the settings from the grid to storage and back to the fields. The grid knows its columns
// only by title, so each field must first be matched to one.
TEST_F(GridColumnsTest, SaveMatchesGridColumnsByCaptionMappingAndLength)
{
    auto q = View();
    GridColumns::ApplyColumnSettings(q.get());
    // Shown by hand, as nothing is saved; with Visual ID this makes four visible fields for the
    // four grid columns below.
    for (const char *f : {"ElectronicID", "OffFarm", "NickName"})
        q->FieldByName(QLatin1String(f))->SetVisible(true);
    TField *nick = q->FieldByName(QStringLiteral("NickName"));
    // While the grid is sorted, the field's title carries an addition that the grid column's
    // caption does not have.
    nick->SetDisplayLabel(QStringLiteral("Nickname~(A-Z) 1"));
    const QList<GridColumns::TGridColumn> columns{
        {QStringLiteral("Nickname"), 33},       // agrees with the sorted caption on the shorter length
        {QStringLiteral("visual id"), 18},      // letter case ignored
        {QStringLiteral("External~Animal"), 6}, // the system column's caption
        {QStringLiteral("Electronic ID"), 22}};
    // Without the last argument the whole titles are compared, and "Nickname" is not
    // "Nickname~(A-Z) 1". With it, the length of the shorter one decides and column 0 is found.
    EXPECT_EQ(GridColumns::FindGridColumn(nick, columns, 4, false), -1);
    EXPECT_EQ(GridColumns::FindGridColumn(nick, columns, 4, true), 0);
    // The field's own title is in none of the grid columns, so the match at 2 can only come from
    // the caption mapping.
    q->FieldByName(QStringLiteral("OffFarm"))->SetDisplayLabel(QStringLiteral("Off farm"));
    EXPECT_EQ(GridColumns::FindGridColumn(q->FieldByName(QStringLiteral("OffFarm")), columns, 4, false), 2);
    // Only the first n (visible) columns are searched.
    EXPECT_EQ(GridColumns::FindGridColumn(q->FieldByName(QStringLiteral("ElectronicID")), columns, 3, false), -1);

    GridColumns::SaveColumnSettings(q.get(), columns);
    // Reads a stored grid row back as width|visible|position.
    const auto row = [](const char *Field) -> QString {
        QString v2, v3, v4, v5;
        const QString v1 = ConfigFiler::GetConfigStringMultiple(2, QStringLiteral("IAR_") + QLatin1String(Field),
                                                                QString(), v2, v3, v4, v5);
        return v1 + QLatin1Char('|') + v2 + QLatin1Char('|') + v3;
    };
    // The width and the position both come from the grid column matched, here column 0 with 33,
    // and not from the field.
    EXPECT_EQ(row("NickName"), QStringLiteral("33|1|0"));
    EXPECT_EQ(row("VisualID"), QStringLiteral("18|1|1"));
    EXPECT_EQ(row("OffFarm"), QStringLiteral("6|1|2"));
    EXPECT_EQ(row("ElectronicID"), QStringLiteral("22|1|3"));
    // A field without a grid column is stored as hidden, with its own width and index, so its
    // place is not lost.
    const TField *sire = q->FieldByName(QStringLiteral("SireVID"));
    EXPECT_EQ(row("SireVID"), QStringLiteral("%1|0|%2").arg(sire->DisplayWidth()).arg(sire->Index()));

    // The widths come back into the fields; the performance group is never shown.
    q->FieldByName(QStringLiteral("CurrentPerformanceGroup"))->SetVisible(true);
    // The opposite direction: the fields take over the widths of their grid columns, 22 and 18,
    // again matched by title.
    GridColumns::SyncColumnWidths(q.get(), columns);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ElectronicID"))->DisplayWidth(), 22);
    EXPECT_EQ(q->FieldByName(QStringLiteral("VisualID"))->DisplayWidth(), 18);
    // The field was made visible just before, so it was this call that hid it again.
    EXPECT_FALSE(q->FieldByName(QStringLiteral("CurrentPerformanceGroup"))->Visible());

    // A chooser tick: the lifetime caption as a grid title, and the row written with the field's own place.
    Lifetime("MobCode", "Mob / Group", "True");
    TField *mob = q->FieldByName(QStringLiteral("MobCode"));
    // Changes the field and stores its row in one step, so no SaveColumnSettings is needed
    // afterwards.
    GridColumns::ApplyTick(mob, true);
    EXPECT_EQ(mob->DisplayLabel(), QStringLiteral("Mob /~Group"));
    // The grid has no column for this field yet, so width and position are the field's own.
    EXPECT_EQ(row("MobCode"), QStringLiteral("%1|1|%2").arg(mob->DisplayWidth()).arg(mob->Index()));
}

} // namespace
