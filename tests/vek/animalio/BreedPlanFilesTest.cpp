// The BreedPlan files on small fixtures under tests/fixtures/animalio: each reader's records field by field (short
// lines, trimming, the EBV layouts by header version, weights grouped per ident without regard to case, the sort
// keeping equal keys), every failure with its message, the layouts against their documented widths, and the records
// handed through the matching engine.

#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "vek/animalio/BreedPlanFiles.h"
#include "vek/animalio/CSVImport.h"
#include "vek/db/GlobalPaths.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace BreedPlanFiles;

namespace {

// The path leads into the source tree, so the fixtures are read in place and must not be written
// to.
QString Fixture(const char *Name)
{
    return TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/")) + QLatin1String(Name);
}

// Goes the way an import does: the file is read into lines, then the lines are split by the
// layouts of the given type. The name is passed on because the error messages quote it. Steps may
// be null; otherwise it is raised at each progress call.
TReadOutcome Read(int Type, const char *Name, TReadResult &Out, int *Steps = nullptr)
{
    const QString file = Fixture(Name);
    return ReadLines(Type, CSVImport::ReadImportFile(file), file, Out, [Steps] {
        if (Steps)
            ++*Steps;
    });
}

// The IDs in list order, which shows both the sorting and whether equal keys were kept.
QStringList Keys(const TReadResult &R)
{
    QStringList keys;
    for (const TIncomingRecord &r : R.List)
        keys << r.ID;
    return keys;
}

int Sum(const TTraitLayout &L)
{
    int total = 0;
    for (const TTraitInfoRec &c : L)
        total += c.Width;
    return total;
}

} // namespace

// The widths decide where each later field starts, so one wrong width shifts all the columns
// behind it. The sums catch that even where no single column is checked.
TEST(BreedPlanFiles, LayoutsHaveTheirDocumentedColumnsAndWidths)
{
    EXPECT_EQ(AnimalLayout().size(), 38u);
    EXPECT_EQ(Sum(AnimalLayout()), 258);
    EXPECT_EQ(EBVHeaderLayout().size(), 14u);
    EXPECT_EQ(Sum(EBVHeaderLayout()), 236);
    EXPECT_EQ(EBVDetailLayout().size(), 75u);
    // The layout has 15 characters for column 65, which have to be taken off to get the length of
    // a real line, 268.
    EXPECT_EQ(Sum(EBVDetailLayout()) - 15, 268); // column 65 is never in the file
    EXPECT_EQ(WeightLayout().size(), 8u);
    EXPECT_EQ(Sum(WeightLayout()), 61);
    EXPECT_EQ(CarcassLayout().size(), 38u);
    EXPECT_EQ(Sum(CarcassLayout()), 115);
    // Spot checks of captions, types, units, codes and ranges.
    EXPECT_EQ(AnimalLayout()[11].LongName, QStringLiteral("By AI"));
    EXPECT_EQ(AnimalLayout()[11].TraitType, 2);
    EXPECT_EQ(AnimalLayout()[11].ListCodes, QStringLiteral("Y,A,N,P,H,"));
    EXPECT_EQ(AnimalLayout()[22].Unit, QStringLiteral("%"));
    EXPECT_EQ(AnimalLayout()[29].TraitType, 4);
    // Indexes count from 0, so 65 is column 66, the first one after the column that is never in
    // the file.
    EXPECT_EQ(EBVDetailLayout()[65].LongName, QStringLiteral("Docility EBV"));
    EXPECT_EQ(EBVDetailLayout()[24].Unit, QStringLiteral("%"));
    EXPECT_EQ(CarcassLayout()[35].ListCodes, QStringLiteral("0,2,6,9"));
    EXPECT_EQ(CarcassLayout()[32].RangeFrom, 500);
    EXPECT_EQ(CarcassLayout()[32].RangeTo, 5000);
    EXPECT_EQ(CarcassLayout()[28].RangeFrom, 45);
    EXPECT_EQ(DataTypeNames(), (QStringList{"Animals", "EBV's", "Weights", "Abattoir Carcass Data"}));
}

TEST(BreedPlanFiles, AnimalFileGivesTrimmedFieldsShortLinesAndSortedKeysKeepingDuplicates)
{
    TReadResult r;
    int steps = 0;
    ASSERT_EQ(Read(dtAnimals, "bp-animals.dat", r, &steps).Status, rsRead);
    // Progress is reported once for each of the three records.
    EXPECT_EQ(steps, 3);
    // "ncka001" and "NCKA001" sort together in file order, ahead of "NCKB003".
    EXPECT_EQ(Keys(r), (QStringList{"ncka001", "NCKA001", "NCKB003"}));
    // Sorting by key puts NCKB003 last, hence index 2.
    const QStringList &first = r.List[2].Record->Values;
    ASSERT_EQ(first.size(), 38);
    EXPECT_EQ(first[0], QStringLiteral("ANGUS"));
    EXPECT_EQ(first[1], QStringLiteral("NCK"));
    EXPECT_EQ(first[3], QStringLiteral("123456789"));
    EXPECT_EQ(first[8], QStringLiteral("M"));
    EXPECT_EQ(first[11], QStringLiteral("Y"));
    EXPECT_EQ(first[24], QStringLiteral("111"));
    EXPECT_EQ(first[25], QStringLiteral("222"));
    EXPECT_EQ(first[28], QStringLiteral("D"));
    // Dates stay as the eight digits of the file, since the reader trims fields but does not
    // convert them.
    EXPECT_EQ(first[29], QStringLiteral("20230105"));
    EXPECT_EQ(first[37], QStringLiteral("20200815"));
    EXPECT_EQ(r.List[0].Record->Values[6], QStringLiteral("Prefix"));
    // The short line ends inside the name prefix: that column is cut where the line ends, the rest are empty.
    const QStringList &shortLine = r.List[1].Record->Values;
    // Even a short line gives all 38 values, so code using the records can index any column
    // without checking the length.
    ASSERT_EQ(shortLine.size(), 38);
    EXPECT_EQ(shortLine[6], QStringLiteral("Short"));
    for (int i = 7; i < 38; ++i)
        EXPECT_TRUE(shortLine[i].isEmpty()) << i;
}

// The version in the file's header decides which optional columns a detail line has. Columns that
// are absent must come out empty and must not shift the ones around them.
TEST(BreedPlanFiles, EBVDetailColumnsFollowTheHeaderVersion)
{
    struct TCase {
        const char *File;
        bool Has47To64, Has66To75;
    };
    // Version 4.2 has both optional groups, 4.1 just columns 47 to 64, and 3.9 or a header without
    // a version neither.
    for (const TCase &c : {TCase{"bp-ebv-42.dat", true, true}, TCase{"bp-ebv-41.dat", true, false},
                           TCase{"bp-ebv-39.dat", false, false}, TCase{"bp-ebv-noversion.dat", false, false}}) {
        SCOPED_TRACE(c.File);
        TReadResult r;
        int steps = 0;
        ASSERT_EQ(Read(dtEBVs, c.File, r, &steps).Status, rsRead);
        ASSERT_FALSE(r.List.empty());
        EXPECT_EQ(steps, int(r.List.size())); // the header is not a record
        const TIncomingRecord &b = r.List.back();
        EXPECT_EQ(b.ID, QStringLiteral("NCKB003"));
        const QStringList &v = b.Record->Values;
        // The number of values is the same for all versions, so a column keeps its index whatever
        // the header says.
        ASSERT_EQ(v.size(), 75);
        EXPECT_EQ(v[1], QStringLiteral("20"));
        EXPECT_EQ(v[9], QStringLiteral("+3.1"));
        EXPECT_EQ(v[27], QStringLiteral("75"));
        EXPECT_EQ(v[45], QStringLiteral("2020"));
        // Index 46 is column 47 and index 63 is column 64, the two ends of the first optional
        // group.
        EXPECT_EQ(v[46], c.Has47To64 ? QStringLiteral("+101") : QString());
        EXPECT_EQ(v[63], c.Has47To64 ? QStringLiteral("62") : QString());
        // Column 65 stays empty in every version, including 4.2, where its neighbours on both
        // sides are filled.
        EXPECT_TRUE(v[64].isEmpty());
        // Index 65 is column 66 and index 74 is column 75, the two ends of the second group.
        EXPECT_EQ(v[65], c.Has66To75 ? QStringLiteral("+12") : QString());
        EXPECT_EQ(v[74], c.Has66To75 ? QStringLiteral("X9") : QString());
    }
    // A leading blank does no harm, and a text that is no number counts as version 0.
    EXPECT_EQ(EBVVersion(QStringLiteral(" 4.2")), 4.2);
    EXPECT_EQ(EBVVersion(QStringLiteral("V4X")), 0);
    // A 4.2 detail's column 66 starts at position 232.
    QString line(231, u' ');
    line += QStringLiteral("+12 ");
    // An absent column must take up no characters. The line is 231 + 4 = 235 long; if the 15
    // characters of column 65 were counted, column 66 would be looked for beyond its end and come
    // back empty.
    const QStringList v = SplitFixedWidth(line, EBVDetailLayout(), [](int C) { return EBVDetailColumnPresent(C, 4.2); });
    EXPECT_EQ(v[65], QStringLiteral("+12"));
}

// An animal has one line per weighing, so lines are gathered under their ident, and the two lines
// spelled NCKB003 and nckb003 make a single record.
TEST(BreedPlanFiles, WeightLinesOfOneIdentInAnyCaseFormOneRecordInFileOrder)
{
    TReadResult r;
    ASSERT_EQ(Read(dtWeights, "bp-weights.dat", r).Status, rsRead);
    ASSERT_EQ(Keys(r), (QStringList{"ncka001", "NCKB003"}));
    // The list holds pointers to the plain record type. The cast is right here because the weight
    // reader makes records of the derived type, which carry the weighings.
    const auto *b = static_cast<const TBreedPlanRecord *>(r.List[1].Record);
    ASSERT_EQ(b->Weights.size(), 2u);
    // The key takes the spelling of NCKB003, while each weighing keeps the ident as its own line
    // had it. The weighings are not sorted into the key order but stay as they were in the file.
    EXPECT_EQ(b->Weights[0], (QStringList{"NCKB003", "", "", "", "20200815", "38", "B", "G1"}));
    EXPECT_EQ(b->Weights[1], (QStringList{"nckb003", "", "", "", "20210301", "250", "200", "G1"}));
    EXPECT_EQ(static_cast<const TBreedPlanRecord *>(r.List[0].Record)->Weights.size(), 1u);
}

TEST(BreedPlanFiles, CarcassFileReadsKindDLines)
{
    TReadResult r;
    ASSERT_EQ(Read(dtCarcass, "bp-carcass.dat", r).Status, rsRead);
    ASSERT_EQ(Keys(r), QStringList{"NCKB003"});
    // Values are addressed from 0, so index 37 is the last of the 38 carcass columns.
    const QStringList &v = r.List[0].Record->Values;
    EXPECT_EQ(v[1], QStringLiteral("NCK"));
    EXPECT_EQ(v[3], QStringLiteral("E123"));
    EXPECT_EQ(v[4], QStringLiteral("20230105"));
    EXPECT_EQ(v[12], QStringLiteral("3105"));
    EXPECT_EQ(v[28], QStringLiteral("55"));
    EXPECT_EQ(v[37], QStringLiteral("25"));
}

// Whatever goes wrong, the caller gets a status and a message and no records, so a half-read file
// can never be matched.
TEST(BreedPlanFiles, FailuresStopWithTheirMessagesAndHandNothingOver)
{
    struct TCase {
        int Type;
        const char *File;
        TReadStatus Status;
        const char *Message; // %1 the file
    };
    // An EBV file is known by its header: one in small letters and an animal file without one are
    // both refused. The carcass file fails at its third record, after others have been read.
    for (const TCase &c : {
             TCase{dtAnimals, "bp-empty.dat", rsEmpty, "The file \"%1\" cannot be imported because it is empty."},
             TCase{dtEBVs, "bp-empty.dat", rsEmpty, "The file \"%1\" cannot be imported because it is empty."},
             TCase{dtEBVs, "bp-ebv-lower.dat", rsWrongFormat,
                   "The file \"%1\" is not in the correct format for importing."},
             TCase{dtEBVs, "bp-animals.dat", rsWrongFormat,
                   "The file \"%1\" is not in the correct format for importing."},
             TCase{dtCarcass, "bp-carcass-bad.dat", rsUnreadable,
                   "An error occured while attempting to read the data for record number 3.  Import cannont "
                   "continue."},
         }) {
        SCOPED_TRACE(c.File);
        TReadResult r;
        const TReadOutcome o = Read(c.Type, c.File, r);
        EXPECT_EQ(o.Status, c.Status);
        // The texts are compared letter for letter. The carcass message has no place for the file
        // name, and arg() then returns it unchanged.
        EXPECT_EQ(o.Message, QString::fromLatin1(c.Message).arg(Fixture(c.File)));
        // For the carcass file this proves that the records read before the bad one are thrown
        // away too.
        EXPECT_TRUE(r.List.empty());
        EXPECT_TRUE(r.Records.empty());
    }
    // A header-only EBV file reads, handing over an empty list.
    TReadResult r;
    // A header without details is a valid file with nothing in it, unlike a file of no bytes,
    // which is reported as empty.
    EXPECT_EQ(Read(dtEBVs, "bp-ebv-header.dat", r).Status, rsRead);
    EXPECT_TRUE(r.List.empty());
}

// Covers names that are awkward for a path and contents that are not text. The contents are the
// same under each name, so a different result could come from the name alone.
TEST(BreedPlanFiles, HostileNamesAreReadAsTypedAndNonTextFilesRefused)
{
    QTemporaryDir dir;
    QFile src(Fixture("bp-animals.dat"));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray animals = src.readAll();
    for (const QString &name : TestSupport::HostileNames()) {
        SCOPED_TRACE(name.toStdString());
        // A file name cannot hold a slash.
        const QString path = dir.path() + u'/' + QString(name).replace(u'/', u'_') + QStringLiteral(".dat");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(animals);
        f.close();
        TReadResult r;
        EXPECT_EQ(ReadLines(dtAnimals, CSVImport::ReadImportFile(path), path, r).Status, rsRead);
        EXPECT_EQ(r.List.size(), 3u);
    }
    const QString binary = dir.path() + QStringLiteral("/binary.dat");
    QFile b(binary);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The length has to be given because the text holds a zero byte, where it would otherwise end.
    // The 9 counts the 8 written bytes and the closing zero.
    b.write(QByteArray("E 4.2\0\1\2", 9));
    b.close();
    // The refusal comes while the file is being read, before any layout is applied to it.
    EXPECT_THROW(CSVImport::ReadImportFile(binary), EInOutError);
}

namespace {

// Adds nothing to the base and merely gives the test below a name of its own.
class BreedPlanHandOver : public TAnimalIOFixture {};

} // namespace

// Stops at the matching screen: what matters is what the engine was given, not what is written
// afterwards.
TEST_F(BreedPlanHandOver, RecordsReachTheMatchingEngineWithTheirKindAndCaption)
{
    QStringList rows, unmatched;
    int kind = 0;
    QString caption;
    // Takes the place of the screen and is called with the built model. Returning false stands for
    // leaving it without importing, which is why the call below must return false as well.
    Registry::Entry<ImportMatching::TImportMatchScreen>() = [&](ImportMatching::TImportMatchModel &M) {
        kind = M.Kind();
        caption = M.Inputs().Caption;
        for (const auto &item : M.Unmatched())
            unmatched << item.Text;
        return false;
    };
    TReadResult r;
    ASSERT_EQ(Read(dtEBVs, "bp-ebv-42.dat", r).Status, rsRead);
    EXPECT_FALSE(ImportBreedPlanData(r, Fixture("bp-ebv-42.dat"), QStringLiteral("EBV's"), ImportKind(dtEBVs)));
    EXPECT_EQ(kind, ImportMatching::ikBPEBVs);
    EXPECT_EQ(caption, QStringLiteral("EBV's"));
    // The animals of the register have IDs starting with AF, so neither record finds a match.
    EXPECT_EQ(unmatched, (QStringList{"NCKA001", "NCKB003"}));
}

namespace {

// Adds short names to the trait and weight lists, which decide how the fields of a LambPlan table
// are sorted, and records what reaches the matching screen.
class LambPlanTables : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        // The temporary link file is put in the folder of this database, so the path is moved into
        // the test's own directory and the folder is made right after.
        ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::VEK, Dir() + QStringLiteral("/data/VEK.mdb")));
        QDir().mkpath(Dir() + QStringLiteral("/data"));
        Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, "
                            "IsCurrent, IsLambPlan) VALUES (1, 3101, 'Post weaning weight', 'PwWt', 'N', True, True)"));
        // The counterpart to the trait above: its short name matches a field, but it is not marked
        // as LambPlan and must be left out.
        Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, "
                            "IsCurrent, IsLambPlan) VALUES (1, 3102, 'Flag', 'FLAG', 'B', True, False)"));
        Exec(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, IsLambPlan) "
                            "VALUES (1, 3201, 'Naming weight', 'name', True)"));
        Registry::Entry<ImportMatching::TImportMatchScreen>() = [this](ImportMatching::TImportMatchModel &M) {
            const auto &in = M.Inputs();
            // The tests read Handed by position: kind, caption and date at 0, the SQL at 1, then
            // the animal, trait and weight columns at 2 to 4, and the unmatched IDs from 5 on.
            Handed << QStringLiteral("%1:%2:%3").arg(M.Kind()).arg(in.Caption).arg(in.ImportDate);
            Handed << in.SQL << in.AnimalColumns.join(u',') << in.TraitColumns.join(u',') << in.WeightColumns.join(u',');
            for (const auto &item : M.Unmatched())
                Handed << item.Text;
            // The linked table is there while the engine runs.
            TempSeen = QFileInfo::exists(LambPlanTempFile());
            return false;
        };
    }
    QStringList Handed;
    bool TempSeen = false;
};

} // namespace

TEST_F(LambPlanTables, FieldsAreSortedIntoAnimalTraitAndWeightColumnsByLambPlanShortNames)
{
    QStringList animal, trait, weight;
    // Field names are matched without regard to case, "PWWT" against "PwWt", and come back in
    // small letters. ID is the key and NOTES is unknown, so neither appears in a list.
    SortLambPlanFields({"ID", "SIRE", "DOB", "SEX", "PWWT", "FLAG", "NAME", "NOTES"}, animal, trait, weight);
    EXPECT_EQ(animal, (QStringList{"sire", "dob", "sex"}));
    EXPECT_EQ(trait, QStringList{"pwwt"});   // FLAG is no LambPlan trait
    EXPECT_EQ(weight, QStringList{"name"});
    // The same three lists are passed again, so this also proves that earlier contents are
    // replaced and not added to.
    SortLambPlanFields({"ID", "SIRE", "DOB", "X1", "X2"}, animal, trait, weight);
    EXPECT_EQ(animal, (QStringList{"sire", "dob"}));
    EXPECT_TRUE(trait.isEmpty());
    EXPECT_TRUE(weight.isEmpty());
}

TEST_F(LambPlanTables, TheTableIsReadThroughATemporaryLinkAndHandedOverInIDOrder)
{
    const QString table = TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/lambplan/Flock traits.dbf"));
    const TDateTime date = SysUtils::EncodeDate(2024, 3, 1);
    int rows = 0, steps = 0;
    // The result is true although the scripted screen returns false, so it says that the table was
    // read and handed over, not that anything was imported.
    EXPECT_TRUE(ImportLambPlanTable(table, QStringLiteral("LambPlan Traits from dBase"), date,
                                    [&](int R) { rows = R; }, [&] { ++steps; }));
    const QString temp = LambPlanTempFile();
    EXPECT_EQ(temp, Dir() + QStringLiteral("/data/VEK_LP.mdb"));
    // Errors trapped on the way are printed first, since otherwise the size check below would fail
    // without a reason.
    for (const auto &t : Shell.Traps)
        ADD_FAILURE() << t.Message.toStdString();
    // Five descriptions and three IDs. The test must stop here if the number is wrong, because the
    // lines below index into the list.
    ASSERT_EQ(Handed.size(), 8) << Handed.join(u'\n').toStdString();
    EXPECT_EQ(Handed[0], QStringLiteral("8:LambPlan Traits from dBase:%1").arg(date));
    // The linked table's name is the file's name behind a prefix. The brackets are needed because
    // it contains a blank, and the sorting gives the ID order that is checked below.
    EXPECT_EQ(Handed[1], QStringLiteral("SELECT * FROM [ZLNK_Flock traits] IN '%1' ORDER BY ID").arg(temp));
    EXPECT_EQ(Handed[2], QStringLiteral("sire,dob,sex"));
    EXPECT_EQ(Handed[3], QStringLiteral("pwwt"));
    EXPECT_EQ(Handed[4], QStringLiteral("name"));
    EXPECT_EQ(Handed.mid(5), (QStringList{"1", "3", "5"})); // the deleted record is left out
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(TempSeen);
    // TempSeen proves that the file was there while the engine ran; by now it must be gone again.
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(LambPlanTables, FailuresReportAndRemoveTheTemporaryFile)
{
    // A table name holding "]" is refused before any query.
    const QString folder = Dir() + QStringLiteral("/tables");
    QDir().mkpath(folder);
    // The linked name is put in square brackets in the SQL, so a "]" within it would end the name
    // too early.
    const QString bad = folder + QStringLiteral("/flock]1.dbf");
    // The table itself is a good one, so the name is the one thing that can cause the refusal.
    ASSERT_TRUE(QFile::copy(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/lambplan/sires.dbf")), bad));
    EXPECT_FALSE(ImportLambPlanTable(bad, QStringLiteral("LambPlan Traits from dBase"), 0));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Handed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LambPlanTempFile()));

    // A damaged table in the folder: the link's message, nothing handed over, the file removed.
    QFile::remove(bad);
    QFile damaged(folder + QStringLiteral("/broken.dbf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Forty equal bytes do not make a table, so the failure now comes from linking and not from
    // the name.
    damaged.write(QByteArray(40, '\3'));
    damaged.close();
    EXPECT_FALSE(ImportLambPlanTable(damaged.fileName(), QStringLiteral("LambPlan Traits from dBase"), 0));
    // Traps are counted over the whole test: one for the bad name and one for the damaged table.
    EXPECT_EQ(Shell.Traps.size(), 2);
    EXPECT_TRUE(Handed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LambPlanTempFile()));

    // An old temporary file that cannot be removed stops with the Part's message.
    QDir().mkpath(LambPlanTempFile() + QStringLiteral("/held"));
    // Messages are cleared so that the one counted below belongs to this call.
    Shell.Messages.clear();
    // A folder with something in it now stands at the temporary file's path and cannot be deleted
    // like a file. The table is still the damaged one, but the message is about the old file, so
    // that is dealt with before linking.
    EXPECT_FALSE(ImportLambPlanTable(damaged.fileName(), QStringLiteral("Import LambPlan Files"), 0));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Error"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Could not remove the temporary database file"));
    EXPECT_TRUE(Handed.isEmpty());
}
