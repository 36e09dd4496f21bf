// The animal file export's data on three animals of their own: each kind written and compared byte by byte with
// the expected files under tests/fixtures/animalio, the value rules as a table, weight lines, the users' selection
// rows, Save Format in one transaction and reloaded with renamed items, the date formats, and an export that fails
// or is refused leaving the old file as it was.

#include "tests/support/KilledWriter.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animalio/CSVExport.h"
#include "vek/animalio/CSVFormats.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/Progress.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace CSVExport;

namespace {

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty file. The
// bytes are read without text mode, which keeps line ends part of the comparison.
QByteArray FileBytes(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class CSVExportData : public TAnimalIOFixture {
protected:
    // EX1 has a value of every kind, EX2 a breed and a fate without a list entry, and EX3 little
    // more than its tag. The weaning weights go in as 1 March, 3 July and 2 May, so an export that
    // lists them newest first must have sorted them. The scan is recorded on 3 July but holds 30
    // June as its value, which tells the two dates apart.
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        const TDateTime d1 = SysUtils::EncodeDate(2024, 3, 1), d2 = SysUtils::EncodeDate(2024, 5, 2),
                        d3 = SysUtils::EncodeDate(2024, 7, 3);
        // Dates go into the SQL as day numbers, 1 March 2024 as 45352, so no date format comes
        // into play.
        const auto n = [](TDateTime D) { return QString::number(D); };
        for (const QString &sql : {
                 QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalCode) VALUES (77, 1, 'Sold "
                                "on farm', 'S')"),
                 QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, ElectronicID, Sex, "
                                "Status, MobID, PdkID, OffFarm, BreedID, FateID, BirthDate) VALUES (1, 7001, 'EX1', "
                                "'Bo \"the\" ram', '982000000000001', 'M', 0, -99, -99, True, 41, 77, %1)")
                     .arg(SysUtils::EncodeDate(2023, 8, 15)),
                 QString::fromUtf8("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, ElectronicID, "
                                   "Sex, Status, MobID, PdkID, OffFarm, BreedID, FateID) VALUES (1, 7002, 'EX2', "
                                   "'Rémy, jr', NULL, 'F', 0, -99, -99, False, -1, 999)"),
                 QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID, "
                                "OffFarm, BreedID, FateID) VALUES (1, 7003, 'EX3', 'M', 0, -99, -99, False, NULL, NULL)"),
                 QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, "
                                "IsCurrent, DecimalPlaces, ExportName) VALUES (1, 7101, 'Fat', 'N', 'M', True, 1, "
                                "'FAT')"),
                 QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, "
                                "IsCurrent) VALUES (1, 7102, 'Polled', 'B', 'S', True)"),
                 QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, "
                                "IsCurrent) VALUES (1, 7103, 'Scan', 'D', 'S', True)"),
                 QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 7001, "
                                "7101, %1, 2.25)")
                     .arg(n(d1)),
                 QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 7001, "
                                "7101, %1, 3.14)")
                     .arg(n(d2)),
                 QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Boolean) VALUES (1, "
                                "7001, 7102, %1, True)")
                     .arg(n(d1)),
                 QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Boolean) VALUES (1, "
                                "7002, 7102, %1, False)")
                     .arg(n(d1)),
                 QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, [Date]) VALUES (1, "
                                "7001, 7103, %1, %2)")
                     .arg(n(d3), n(SysUtils::EncodeDate(2024, 6, 30))),
                 QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, DecimalPlaces, IsCurrent, "
                                "ExportName) VALUES (1, 7201, 'Wean', 1, True, 'WWT')"),
                 QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, DecimalPlaces, IsCurrent) "
                                "VALUES (1, 7202, 'Yearling', 0, True)"),
                 QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, "
                                "7001, 7201, %1, 30.75)")
                     .arg(n(d1)),
                 QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, "
                                "7001, 7201, %1, 40)")
                     .arg(n(d3)),
                 QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, "
                                "7001, 7201, %1, 35.5)")
                     .arg(n(d2)),
                 QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, "
                                "7001, 7202, %1, 401.6)")
                     .arg(n(d3)),
                 QStringLiteral("INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, IsCurrent, "
                                "DecimalPlaces) VALUES (1, 7301, 'IMF', True, 2)"),
                 QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, BreedValueID, TheDate, Rate) "
                                "VALUES (1, 7001, 7301, %1, 1.234)")
                     .arg(n(d2)),
             })
            Exec(sql);
        Settings.DateFormat = QStringLiteral("DD/MM/YYYY");
        Settings.YesText = QStringLiteral("Y");
        Settings.NoText = QStringLiteral("N");
        Select({7001, 7002, 7003});
    }
    void Select(const QList<int> &IDs)
    {
        // With no entry marked as selected, all the given IDs are written. They replace the rows
        // that the user had before, so a test can call this again to narrow its animals.
        WriteSelectionToFilter(IDs, QList<bool>(IDs.size(), false), nullptr);
    }
    // A column as a saved format gives it.
    static TExportColumn Col(int TypeID, int FieldID, const char *TableField, const char *Title, bool Quote = false,
                             const char *Default = "", int Start = 0, int End = 0)
    {
        TExportColumn c;
        c.TypeID = TypeID;
        c.FieldID = FieldID;
        c.TableFieldName = QLatin1String(TableField);
        c.Field = QLatin1String(TableField);
        c.Title = QLatin1String(Title);
        c.QuoteField = Quote;
        c.DefaultValue = QLatin1String(Default);
        // Positions stay unset unless a start is given; they count from 1, so 0 can stand for
        // none.
        if (Start > 0) {
            c.StartingPosition = Start;
            c.EndingPosition = End;
        }
        // This call fills in what follows from the type and the item's ID, as it does for a column
        // read from a saved format. The IDs and names above must be set before it.
        PostLoadedColumn(c);
        // A constant has no list item behind it: its text is the value. Field is set again so that
        // it holds the given text whatever the call above made of it.
        if (TypeID == ctConstant)
            c.Field = QLatin1String(TableField);
        return c;
    }
    QStringList Lines(int Kind, const TExportColumns &Columns)
    {
        int count = 0;
        // The day is passed in and fixed, so the lines do not depend on the date of the test run.
        // The count is dropped here; the test of the written files checks it through ExportToFile.
        return BuildExportLines(Kind, Columns, Settings, nullptr, count, SysUtils::EncodeDate(2026, 12, 29));
    }
    // Tests change these settings freely. GoogleTest builds a new fixture object for each test, so
    // a change lasts no longer than the test that made it.
    TExportSettings Settings;
};

} // namespace

TEST_F(CSVExportData, EachKindIsWrittenAsTheExpectedFile)
{
    Settings.EIDSpace = true;
    // The list mixes the column types so that one file shows how they share a line. Polled has "?"
    // as its default for EX3, which has no record of that trait, while EX2's stored False is a
    // value and not a gap.
    const TExportColumns delimited{Col(ctAnimal, 0, "VisualID", "Tag"),
                                   Col(ctAnimal, 0, "NickName", "Name", true),
                                   Col(ctAnimal, 0, "ElectronicID", "EID"),
                                   Col(ctAnimal, 0, "BREEDID", "Breed"),
                                   Col(ctAnimal, 0, "FATEID", "Fate"),
                                   Col(ctAnimal, 0, "OffFarm", "Away"),
                                   Col(ctAnimal, 0, "BirthDate", "Born"),
                                   Col(ctTrait, 7101, "", "Fat"),
                                   Col(ctTraitDate, 7101, "", "Fat date"),
                                   Col(ctTrait, 7102, "", "Polled", false, "?"),
                                   Col(ctTrait, 7103, "", "Scan"),
                                   Col(ctBreedValue, 7301, "", "IMF"),
                                   Col(ctWeight, 7201, "", "Wean"),
                                   Col(ctWeightDate, 7201, "", "Wean date"),
                                   Col(ctConstant, 0, "K1", "Kind")};
    const QString dir = Dir() + QStringLiteral("/out");
    QDir().mkpath(dir);
    const QString expected = TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/"));
    const struct {
        int Kind;
        TExportColumns Columns;
        const char *File;
        // Count is the number of data lines, without the heading line. Five are EX1's three
        // weaning weights plus one line each for EX2 and EX3; with the single yearling weight it
        // is three.
        int Count;
    } kinds[] = {
        {ekDelimited, delimited, "export-delimited.csv", 5},
        {ekSIL, {Col(ctAnimal, 0, "VisualID", "Tag"), Col(ctWeight, 7202, "", "YWT")}, "export-sil.csv", 3},
        {ekFixedWidth,
         {Col(ctAnimal, 0, "VisualID", "", false, "", 1, 5), Col(ctAnimal, 0, "NickName", "", false, "-", 8, 12),
          Col(ctWeight, 7201, "", "", false, "", 14, 18)},
         "export-fixed.dat", 5},
    };
    for (const auto &k : kinds) {
        Settings.FileName = dir + u'/' + QLatin1String(k.File);
        EXPECT_EQ(ExportToFile(k.Kind, k.Columns, Settings, nullptr, SysUtils::EncodeDate(2026, 12, 29)), k.Count)
            << k.File;
        // The returned count says nothing about the content, so the files are compared as bytes,
        // including line ends and the encoding of the accented name.
        EXPECT_EQ(FileBytes(Settings.FileName), FileBytes(expected + QLatin1String(k.File))) << k.File;
    }
}

TEST_F(CSVExportData, ValueRules)
{
    Select({7001});
    // Each case exports one column of EX1, so the line is the value itself. A trait gives its
    // newest record, rounded to its own decimal places: of 2.25 on 1 March and 3.14 on 2 May, the
    // fat column shows 3.1. The scan shows 06/2024 from its stored date value, not 07/2024 from
    // the day it was recorded.
    const struct {
        TExportColumn Column;
        const char *DateFormat;
        bool EIDSpace;
        const char *Value;
    } cases[] = {
        {Col(ctAnimal, 0, "OffFarm", "x"), "DD/MM/YYYY", false, "Y"},
        {Col(ctAnimal, 0, "offfarm", "x"), "DD/MM/YYYY", false, "Y"}, // names compared without case
        {Col(ctAnimal, 0, "BirthDate", "x"), "yyyymmdd", false, "20230815"},
        {Col(ctAnimal, 0, "BirthDate", "x"), "D-MMM-YY", false, "15-Aug-23"},
        {Col(ctAnimal, 0, "ElectronicID", "x"), "", true, "982 000000000001"},
        {Col(ctAnimal, 0, "ElectronicID", "x"), "", false, "982000000000001"},
        {Col(ctAnimal, 0, "BREEDID", "x"), "", false, "Angus"},
        {Col(ctAnimal, 0, "FateID", "x"), "", false, "Sold on farm"},
        {Col(ctAnimal, 0, "NoSuchColumn", "x", false, "dflt"), "", false, "dflt"},
        {Col(ctAnimal, 0, "NickName", "x", true), "", false, "\"Bo \"\"the\"\" ram\""},
        {Col(ctAnimal, 0, "NickName", "x"), "", false, "\"Bo \"\"the\"\" ram\""}, // quoted as the line needs
        {Col(ctTrait, 7101, "", "x"), "", false, "3.1"},
        {Col(ctTraitDate, 7101, "", "x"), "DD/MM/YYYY", false, "02/05/2024"},
        {Col(ctTrait, 7102, "", "x"), "", false, "Y"},
        {Col(ctTrait, 7103, "", "x"), "MM/YYYY", false, "06/2024"},
        {Col(ctBreedValue, 7301, "", "x"), "", false, "1.23"},
        {Col(ctBreedValueDate, 7301, "", "x"), "DD/MM/YY", false, "02/05/24"},
        {Col(ctConstant, 0, "ABC", "x"), "", false, "ABC"},
    };
    // With headings on, each result would have a second line and the one-line comparisons below
    // would fail.
    Settings.ColumnHeadings = false;
    for (const auto &c : cases) {
        // Both settings are set for each case, so none inherits them from the case before.
        Settings.DateFormat = QLatin1String(c.DateFormat);
        Settings.EIDSpace = c.EIDSpace;
        EXPECT_EQ(Lines(ekDelimited, {c.Column}), QStringList{QString::fromUtf8(c.Value)})
            << c.Column.TableFieldName.toStdString() << " " << c.Value;
    }
    // EX2: the unknown fate as its number, no breed, no electronic ID even with the space; EX3 alone has no value.
    Select({7002, 7003});
    // The space goes in after the third digit of an electronic ID. With it switched on, an animal
    // without an ID must still give an empty field and not a lone blank.
    Settings.EIDSpace = true;
    EXPECT_EQ(Lines(ekDelimited, {Col(ctAnimal, 0, "FATEID", "x"), Col(ctAnimal, 0, "BREEDID", "x"),
                                  Col(ctAnimal, 0, "ElectronicID", "x")}),
              QStringList{"999,,"});
    // A line of separators and quotes only is not written; a fixed-width line of blanks is.
    EXPECT_EQ(Lines(ekDelimited, {Col(ctAnimal, 0, "NickName", "x", true), Col(ctAnimal, 0, "Tattoo", "y")}),
              QStringList{QString::fromUtf8("\"Rémy, jr\",")});
    // Positions 3 to 6 leave two blanks in front and room for four characters, so "Rémy, jr" is
    // cut to "Rémy". The accented letter takes one position, however many bytes it needs in the
    // file. EX3 has no name and gives six blanks.
    EXPECT_EQ(Lines(ekFixedWidth, {Col(ctAnimal, 0, "NickName", "", false, "", 3, 6)}),
              (QStringList{QString::fromUtf8("  Rémy"), QStringLiteral("      ")}));
    // Fixed width: cut, padded, placed at the end position.
    Select({7001});
    // Positions 2 to 4 take "Bo" and the blank after it, 5 to 7 belong to no column, and EX1
    // starts at 8 with two blanks up to 12. The line is twelve characters long, the end position
    // of its last column.
    EXPECT_EQ(Lines(ekFixedWidth, {Col(ctAnimal, 0, "NickName", "", false, "", 2, 4),
                                   Col(ctAnimal, 0, "VisualID", "", false, "", 8, 12)}),
              QStringList{QStringLiteral(" Bo    EX1  ")});
}

TEST_F(CSVExportData, WeightLinesFollowTheWeightColumns)
{
    Settings.ColumnHeadings = false;
    const TExportColumn tag = Col(ctAnimal, 0, "VisualID", "T");
    // The tag is repeated on each of an animal's lines, and an animal without weights still gets
    // one line. Decimal places come from the weight type: with one place 40 is written as 40.0 and
    // 30.75 as 30.8, with none 401.6 becomes 402. Where one weight list is shorter than the other,
    // its column stays empty on the remaining lines.
    const struct {
        TExportColumns Columns;
        QStringList Lines;
    } cases[] = {
        // Three weaning weights: three lines, newest first, the dates beside them; the others one line each.
        {{tag, Col(ctWeight, 7201, "", "W"), Col(ctWeightDate, 7201, "", "D")},
         {"EX1,40.0,03/07/2024", "EX1,35.5,02/05/2024", "EX1,30.8,01/03/2024", "EX2,,", "EX3,,"}},
        // One weight of another kind: never the weaning weights.
        {{tag, Col(ctWeight, 7202, "", "Y")}, {"EX1,402", "EX2,", "EX3,"}},
        // A weight date alone: one line with the newest date.
        {{tag, Col(ctWeightDate, 7201, "", "D")}, {"EX1,03/07/2024", "EX2,", "EX3,"}},
        // Two weight columns: as many lines as the longer list, each column its own entries.
        {{tag, Col(ctWeight, 7202, "", "Y"), Col(ctWeight, 7201, "", "W")},
         {"EX1,402,40.0", "EX1,,35.5", "EX1,,30.8", "EX2,,", "EX3,,"}},
        // No weight column.
        {{tag}, {"EX1", "EX2", "EX3"}},
    };
    // The cases have no names, so a failure prints the expected lines to show which one it was.
    for (const auto &c : cases)
        EXPECT_EQ(Lines(ekDelimited, c.Columns), c.Lines) << c.Lines.join(u' ').toStdString();
}

TEST_F(CSVExportData, SelectionRowsBelongToTheirUser)
{
    const QString rows = QStringLiteral("SELECT UserID, Filter FROM RptFilter1 ORDER BY UserID, Filter");
    // The other user's row has a filter value that is none of this test's animals. It must come
    // through every call below, as a delete without the user ID would take it too.
    const int me = AppContext::UserID();
    Exec(QStringLiteral("INSERT INTO RptFilter1 (UserID, Filter) VALUES (%1, 1)").arg(me + 100));
    // None selected: all; then the selected ones only; an empty list clears this user's rows.
    EXPECT_EQ(WriteSelectionToFilter({7001, 7002}, {false, false}, nullptr), 2);
    // The set-up had already selected 7003 for this user. Its absence shows that the old rows are
    // removed before the new ones are written.
    EXPECT_EQ(QueryRows(rows), (QStringList{QStringLiteral("%1|7001").arg(me), QStringLiteral("%1|7002").arg(me),
                                            QStringLiteral("%1|1").arg(me + 100)}));
    TProgress progress;
    EXPECT_EQ(WriteSelectionToFilter({7001, 7002, 7003}, {false, true, true}, &progress), 2);
    EXPECT_EQ(progress.maximum(), 3);
    // Progress counts the entries gone through, not the rows written: three animals are looked at,
    // although two are selected.
    EXPECT_EQ(progress.progress(), 3);
    EXPECT_EQ(QueryRows(rows), (QStringList{QStringLiteral("%1|7002").arg(me), QStringLiteral("%1|7003").arg(me),
                                            QStringLiteral("%1|1").arg(me + 100)}));
    EXPECT_EQ(WriteSelectionToFilter({}, {}, nullptr), 0);
    EXPECT_EQ(QueryRows(rows), QStringList{QStringLiteral("%1|1").arg(me + 100)});
    // The export's own filters are this user's too.
    Select({7001});
    // The lines themselves do not matter here; the call is made for the filter rows it leaves
    // behind, one table each for traits, breed values and weights.
    Lines(ekDelimited, {Col(ctTrait, 7101, "", "F"), Col(ctWeight, 7201, "", "W"), Col(ctBreedValue, 7301, "", "B")});
    // The leading number names the table a row came from and fixes the order. UNION ALL keeps
    // duplicates, so a filter row written twice would show.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT 2, UserID, FilterID FROM rptFilter2 UNION ALL SELECT 3, UserID, FilterID "
                                       "FROM rptFilter3 UNION ALL SELECT 4, UserID, Filter FROM rptFilter4 ORDER BY 1")),
              (QStringList{QStringLiteral("2|%1|7101").arg(me), QStringLiteral("3|%1|7301").arg(me),
                           QStringLiteral("4|%1|7201").arg(me)}));
}

TEST_F(CSVExportData, PostingSaveFormatAndAFormatReloadedWithRenamedItems)
{
    TExportColumn trait;
    trait.Type = QStringLiteral("Trait");
    trait.Field = QStringLiteral("Fat");
    // The user's choice arrives as names alone. PostColumn looks up the type and the item and
    // writes their IDs, the title and the trait's value type into the column it is given.
    PostColumn(trait);
    EXPECT_EQ(trait.TypeID, ctTrait);
    EXPECT_EQ(trait.FieldID, 7101);
    EXPECT_EQ(trait.Title, QStringLiteral("FAT")); // the export name
    EXPECT_EQ(trait.FieldType, QStringLiteral("N"));
    TExportColumn constant;
    constant.Type = QStringLiteral("Constant");
    constant.Field = QStringLiteral("Herd 'A' \"1\"");
    constant.StartingPosition = QStringLiteral("x");
    constant.EndingPosition = QStringLiteral(" 12 ");
    PostColumn(constant);
    // The default value is cut to ten characters, which here ends just after the first double
    // quote. The title keeps the whole text, and the quotes inside it are left as typed.
    EXPECT_EQ(constant.DefaultValue, QStringLiteral("Herd 'A' \""));
    EXPECT_EQ(constant.Title, constant.Field);
    // Positions may arrive as typed text. Blanks around a number are ignored, so " 12 " gives 12,
    // and text that is no number gives 0.
    EXPECT_EQ(constant.StartingPosition, QVariant(0));
    EXPECT_EQ(constant.EndingPosition, QVariant(12));
    TExportColumn unknown;
    unknown.Type = QStringLiteral("Weight");
    unknown.Field = QStringLiteral("No such weight");
    PostColumn(unknown);
    // A name that is not in the list leaves ID 0 and raises no error, so a caller has to look at
    // FieldID to notice it.
    EXPECT_EQ(unknown.FieldID, 0);

    CSVFormats::TFormatScope scope{ekDelimited, -1, QStringLiteral("default")};
    const int id = CSVFormats::CreateFormat(scope, QStringLiteral("Mine"));
    // The third column is left empty on purpose. SaveFormat takes it out of the caller's list as
    // well, and the stored order then runs 1, 2, 3 without a gap.
    TExportColumns columns{trait, Col(ctWeight, 7201, "", "W"), TExportColumn{}, Col(ctAnimal, 0, "VisualID", "Tag", true)};
    TExportSettings settings;
    // The apostrophes in the name would end an SQL text early if the value were put into the
    // statement unescaped.
    settings.FileName = QStringLiteral("/tmp/x 'y'.csv");
    settings.YesText = QStringLiteral("Oui");
    settings.EIDSpace = true;
    ASSERT_TRUE(SaveFormat(id, ekDelimited, columns, settings));
    EXPECT_EQ(columns.size(), 3u); // the empty row went
    const QString stored = QStringLiteral("SELECT FieldOrder, TypeID, FieldID, Title, QuoteField FROM SA_CSVColumns "
                                          "WHERE FormatID = %1 ORDER BY FieldOrder")
                               .arg(id);
    // Each row is order, type, item, title and quote flag. The numbers 1, 2 and 3 for animal,
    // trait and weight columns are kept in users' files, so a change to those constants would turn
    // saved columns into another type. An animal column has no item ID and stores 0.
    const QStringList rows{"1|2|7101|FAT|0", "2|3|7201|W|0", "3|1|0|Tag|1"};
    EXPECT_EQ(QueryRows(stored), rows);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FileName, YesText, EIDSpace FROM SA_CSVFormats WHERE FormatID = %1").arg(id)),
              QStringList{"/tmp/x 'y'.csv|Oui|1"});
    // A failure in the middle keeps the stored rows and settings.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Fail BEFORE INSERT ON SA_CSVColumns WHEN NEW.FieldOrder = 2 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    TExportSettings changed = settings;
    changed.YesText = QStringLiteral("Ja");
    // The trigger stops the second of three rows, when the first is already in. ABORT takes back
    // that one statement, so the old rows and settings survive only if the whole save is a single
    // transaction that is rolled back.
    EXPECT_ANY_THROW(SaveFormat(id, ekDelimited, columns, changed));
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER Fail"));
    EXPECT_EQ(QueryRows(stored), rows);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT YesText FROM SA_CSVFormats WHERE FormatID = %1").arg(id)),
              QStringList{"Oui"});

    // Renamed items show their current names when loaded.
    Exec(QStringLiteral("UPDATE SA_TraitList SET TraitLongName = 'Rib fat' WHERE TraitID = 7101"));
    Exec(QStringLiteral("UPDATE SA_WeightList SET WeightName = 'Weaning' WHERE WeightID = 7201"));
    TExportColumns loaded;
    TExportSettings read;
    // A saved column is tied to its trait or weight by ID. The type and field names shown to the
    // user are looked up again on loading, which is why a renamed item is still found and appears
    // under its new name.
    LoadFormat(id, loaded, read);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].Type + u'|' + loaded[0].Field, QStringLiteral("Trait|Rib fat"));
    EXPECT_EQ(loaded[1].Type + u'|' + loaded[1].Field, QStringLiteral("Weight|Weaning"));
    // The columns come back in their stored order, so the third is the quoted tag column.
    EXPECT_TRUE(loaded[2].QuoteField);
    EXPECT_EQ(read.FileName, settings.FileName);
    EXPECT_TRUE(read.EIDSpace);
}

TEST(CSVExportDates, TheTypedCodesAndTheirExample)
{
    // Day and month have one digit each, so "DD/MM" and "d/m" give different texts, and they
    // differ from each other, so a swap would show.
    const TDateTime date = SysUtils::EncodeDate(2024, 3, 7);
    // The codes work in either case. A format is refused when it is empty, has no date code at
    // all, repeats the year three times or asks for hours and minutes.
    const struct {
        const char *Format;
        bool Valid;
        const char *Text;
    } cases[] = {{"DD/MM/YYYY", true, "07/03/2024"}, {"d/m/yy", true, "7/3/24"},      {"YYYYMMDD", true, "20240307"},
                 {"DD MMMM YYYY", true, "07 March 2024"}, {"MMM-YY", true, "Mar-24"}, {"DD/MM/YYY", false, ""},
                 {"HH:NN", false, ""},                    {"", false, ""},             {"--", false, ""}};
    for (const auto &c : cases) {
        // The flag starts as true, so for a refused format the function has to clear it itself;
        // the text it returns is then empty.
        bool valid = true;
        EXPECT_EQ(FormatExportDate(date, QLatin1String(c.Format), valid), QLatin1String(c.Text)) << c.Format;
        EXPECT_EQ(valid, c.Valid) << c.Format;
    }
    EXPECT_EQ(DateFormatExample(QStringLiteral("Q")), QStringLiteral("Invalid Date Format"));
}

TEST_F(CSVExportData, AFailedOrRefusedExportLeavesTheOldFileAsItWas)
{
    const QString dir = Dir() + QStringLiteral("/keep");
    QDir().mkpath(dir);
    Settings.FileName = dir + QStringLiteral("/animals.csv");
    {
        // The inner block closes the file at its end. Without that the old text could still sit in
        // the buffer when the export starts.
        QFile old(Settings.FileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old,file\r\n");
    }
    // The export's trait filter fails: nothing written.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER Fail BEFORE INSERT ON rptFilter2 BEGIN SELECT RAISE(ABORT, "
                                        "'injected'); END"));
    // The fat column is needed here: without a trait in the export no row would go into rptFilter2
    // and the trigger would not fire.
    EXPECT_ANY_THROW(ExportToFile(ekDelimited, {Col(ctAnimal, 0, "VisualID", "T"), Col(ctTrait, 7101, "", "F")},
                                  Settings, nullptr, SysUtils::Date()));
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER Fail"));
    EXPECT_EQ(FileBytes(Settings.FileName), QByteArray("old,file\r\n"));
    // Hidden files are listed too, so a temporary file left beside the old one would fail the
    // test.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"animals.csv"});

    // The file checks and their messages.
    const auto refused = [&](const QString &File) {
        // A refusal must show exactly one message. With none or several the helper returns a
        // marker text, and the comparison with the expected message fails.
        const int before = int(Shell.Messages.size());
        EXPECT_FALSE(CheckExportFile(File, QStringLiteral("Export to CSV File")));
        return Shell.Messages.size() == before + 1 ? Shell.Messages.back().Text : QStringLiteral("<no message>");
    };
    EXPECT_EQ(refused(QString()), QStringLiteral("Please select an export file"));
    QFile(Settings.FileName).setPermissions(QFileDevice::ReadOwner);
    if (!QFileInfo(Settings.FileName).isWritable()) { // not when the tests run as the superuser
        EXPECT_EQ(refused(Settings.FileName), QStringLiteral("Cannot overwrite this file: ") + Settings.FileName);
    }
    // The write permission is given back, so the checks that follow do not run against a read-only
    // file.
    QFile(Settings.FileName).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(refused(dir), QStringLiteral("Cannot overwrite this file: ") + dir); // a folder is no file
    // A plain file stands where a folder would be needed, so the folder below it cannot be
    // created, not even by the superuser. This makes the refusal the same for whoever runs the
    // tests.
    QFile blocker(Dir() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(refused(blocker.fileName() + QStringLiteral("/sub/out.csv")),
              QStringLiteral("This directory could not be found: ") + blocker.fileName() + QStringLiteral("/sub"));
    // The check is not a mere question: it creates the missing folder on the way, as the next line
    // confirms.
    EXPECT_TRUE(CheckExportFile(Dir() + QStringLiteral("/new folder/out.csv"), QString()));
    EXPECT_TRUE(QFileInfo(Dir() + QStringLiteral("/new folder")).isDir());
    // A name without a folder goes into the last export folder.
    ConfigFiler::SetConfigString(2, QStringLiteral("SA_CSVExLastPath"), dir);
    EXPECT_EQ(ResolveExportFileName(QStringLiteral("plain.csv")), dir + QStringLiteral("/plain.csv"));
    // A name that already has its folder comes back unchanged; the remembered folder is not put in
    // front of it.
    EXPECT_EQ(ResolveExportFileName(Settings.FileName), Settings.FileName);
}

TEST_F(CSVExportData, AnExportKilledWhileWritingLeavesTheOldFileWhole)
{
    const QString dir = Dir() + QStringLiteral("/killed");
    QDir().mkpath(dir);
    Settings.FileName = dir + QStringLiteral("/animals.csv");
    const QByteArray old = QByteArray("old,file\r\n").repeated(20);
    {
        QFile f(Settings.FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const TExportColumns columns{Col(ctAnimal, 0, "VisualID", "Tag"), Col(ctAnimal, 0, "NickName", "Name", true),
                                 Col(ctWeight, 7201, "", "Wean"), Col(ctWeightDate, 7201, "", "Date")};
    int count = 0;
    // The lines are built once, before any child is started, so each child does nothing but write
    // them and the limit falls within that step.
    const QStringList lines = BuildExportLines(ekDelimited, columns, Settings, nullptr, count, SysUtils::Date());
    // This counts characters, with the line end after the last line added. A character takes at
    // least one byte, so the size may be too small for an accented letter but not too large, and
    // every limit below it cuts the file short.
    const long size = long(lines.join(QStringLiteral("\r\n")).size()) + 2;
    int kills = 0;
    // Steps of seven bytes spread the cuts over the file, so they fall inside lines as well as
    // near their ends.
    for (long limit = 1; limit < size; limit += 7) {
        // The export's last step, writing its lines, in a child stopped at the limit.
        if (TestSupport::KilledWhileWriting(limit, [&] { TextFiles::WriteAllLines(Settings.FileName, lines); }))
            ++kills;
        // The old content can only stay whole if the new lines are written elsewhere and put in
        // its place when complete. Writing straight into the file would lose the old bytes at the
        // very first limit.
        ASSERT_EQ(FileBytes(Settings.FileName), old) << limit;
    }
    // Without this count the loop would also pass if no child had been stopped.
    EXPECT_GT(kills, 5);
    // A write that runs to its end must still succeed in the same folder, whatever the killed runs
    // left there.
    TextFiles::WriteAllLines(Settings.FileName, lines);
    EXPECT_TRUE(FileBytes(Settings.FileName).startsWith("Tag,Name,Wean,Date\r\nEX1,"));
}

TEST_F(CSVExportData, ColumnsOfTheDetailsViewAndOfTheAnimalTableGiveTheViewsValues)
{
    Settings.ColumnHeadings = false;
    // Table columns alone are read from the animal table; with a column only the details view works out, from the
    // view. Both give what the view holds.
    const QStringList expected = QueryRows(QStringLiteral("SELECT D.VisualID, D.Sex, D.MobCode FROM "
                                                          "SA_AllAnimalsDetails D WHERE D.AnimalID IN (7001, 7002, "
                                                          "7003) ORDER BY D.AnimalID"));
    // The test stops here if rows are missing, as the loop below would otherwise build
    // expectations that are too short.
    ASSERT_EQ(expected.size(), 3);
    QStringList tableOnly, withView;
    for (const QString &row : expected) {
        // QueryRows joins the columns of a row with a bar. A mob code of "-" is expected as an
        // empty field in the export, while any other code is expected as it stands.
        const QStringList v = row.split(u'|');
        tableOnly << v[0] + u',' + v[1];
        withView << v[0] + u',' + v[1] + u',' + (v[2] == QLatin1String("-") ? QString() : v[2]);
    }
    // The query sorts by animal ID because the export gives its animals in that order, and the
    // lists are compared line by line.
    EXPECT_EQ(Lines(ekDelimited, {Col(ctAnimal, 0, "VisualID", "Tag"), Col(ctAnimal, 0, "Sex", "Sex")}), tableOnly);
    // The mob code is the one column added here, and it alone moves the reading to the view. Tag
    // and sex must not change with the source, or adding a column to a format would alter its
    // other values.
    EXPECT_EQ(Lines(ekDelimited, {Col(ctAnimal, 0, "VisualID", "Tag"), Col(ctAnimal, 0, "Sex", "Sex"),
                                  Col(ctAnimal, 0, "MobCode", "Mob")}),
              withView);
}
