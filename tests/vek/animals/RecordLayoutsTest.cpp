// The breeding-service record layouts: every column placed where the previous one ended and every layout's length,
// lines cut shorter and longer than a record, an EBV file's header and details by its version, the written fields
// and the breed society's records against hand-made lines, and the carcass names sorted.

#include "vek/animals/RecordLayouts.h"

#include <gtest/gtest.h>

namespace {

using namespace RecordLayouts;

// Fixed-width and comma-separated records are checked from three sides: the geometry of the column
// tables, the cutting of lines into fields, and the building of lines from fields. Cutting and
// writing both rest on the one-based positions and widths in the layouts, so the first test
// verifies those against hand-entered counts and lengths. For EBV files the version decides which
// columns exist, and the same line is therefore cut under two versions. Fields are indexed from
// zero, one less than the column number.
TEST(RecordLayouts, EveryColumnFollowsThePreviousAndEveryLayoutHasItsLength)
{
    const struct {
        const char *Name;
        const TLayout &Layout;
        // Both numbers are entered by hand, so a change to a layout has to be repeated here.
        // Length 0 marks the comma-separated layout.
        int Columns, Length;
    } layouts[] = {
        {"BreedPlan weight", BreedPlanWeight(), 23, 89},
        {"BreedPlan animal A", BreedPlanAnimalA(), 43, 249},
        {"BreedPlan animal B", BreedPlanAnimalB(), 32, 249},
        {"EBV header", EBVHeader(), 14, 236},
        {"EBV detail", EBVDetail(), 75, 268},
        {"ABRI animal", ABRIAnimal(), 38, 258},
        {"carcass", Carcass(), 38, 115},
        {"weight import", WeightImport(), 8, 61},
        {"RuddWeigh", RuddWeigh(), 5, 0},
        {"society animal", SocietyAnimal(), 24, 209},
        {"society birth", SocietyBirth(), 8, 172},
        {"society mature weight", SocietyMatureWeight(), 14, 92},
        {"society immature weight", SocietyImmatureWeight(), 7, 61},
    };
    for (const auto &l : layouts) {
        EXPECT_EQ(int(l.Layout.Columns.size()), l.Columns) << l.Name;
        EXPECT_EQ(RecordLength(l.Layout), l.Length) << l.Name;
        int next = 1;
        for (size_t i = 0; i < l.Layout.Columns.size(); ++i) {
            const TTraitInfoRec &c = l.Layout.Columns[i];
            // A column missing from the latest version must have position 0 and takes no room: the
            // next present column starts where it would have started without it.
            if (!ColumnPresent(c, kLatestVersion)) {
                EXPECT_EQ(c.Position, 0) << l.Name << " column " << i + 1;
                continue;
            }
            // Comma-separated fields have no widths and all start at 1.
            EXPECT_EQ(c.Position, l.Length == 0 ? 1 : next) << l.Name << " column " << i + 1;
            // The value may be narrower than its column, the rest being filler, but never wider.
            EXPECT_LE(c.ValueWidth, c.Width) << l.Name << " column " << i + 1;
            // Positions count from 1, so a first column of width 1 puts the second at position 2.
            next += c.Width;
        }
    }
    // The earlier EBV versions are shorter by the columns they lack.
    EXPECT_EQ(RecordLength(EBVHeader(), 4.0), 44);
    EXPECT_LT(RecordLength(EBVDetail(), 3.9), RecordLength(EBVDetail(), 4.0));
}

TEST(RecordLayouts, LinesAreCutByTheLayoutAndTheVersion)
{
    // A carcass line ending early leaves the last columns empty; a longer one loses what is beyond the record.
    TCarcassImportObj short_;
    CutCarcass(QStringLiteral("  ABC  12"), short_);
    // The expected text is derived from the column's own width, so the check holds whatever that
    // width is; blanks around the value are dropped.
    EXPECT_EQ(short_.Fields[0], QString(QStringLiteral("  ABC  12").left(Carcass().Columns[0].Width)).trimmed());
    EXPECT_TRUE(short_.Fields[37].isEmpty());
    const QString record = QString(115, u'x');
    TCarcassImportObj long_;
    CutCarcass(record + QStringLiteral("TAIL"), long_);
    EXPECT_EQ(long_.Fields[37], QString(Carcass().Columns[37].Width, u'x'));

    // An EBV file of version 3.9: no columns 47-64 and 66-75, so the later ones are not read.
    QString detail;
    // Every column present in version 4.2 is filled with a digit taken from its position, so no
    // field is blank in the line. A field that comes out empty was therefore not read.
    for (const TTraitInfoRec &c : EBVDetail().Columns)
        if (ColumnPresent(c, 4.2))
            detail += QString::number(c.Position % 10).repeated(c.Width);
    TEBVDetailImportObj v42, v39;
    CutEBVDetail(detail, 4.2, v42);
    CutEBVDetail(detail, 3.9, v39);
    // The columns are looked up by name, and -1 remains if a name is not found, which the
    // assertions below catch before the values are used as indexes.
    int docility = -1, nfi = -1;
    for (size_t i = 0; i < EBVDetail().Columns.size(); ++i) {
        if (QLatin1String(EBVDetail().Columns[i].Name) == QLatin1String("Docility EBV"))
            docility = int(i);
        if (QLatin1String(EBVDetail().Columns[i].Name) == QLatin1String("Net Feed Intake ACC"))
            nfi = int(i);
    }
    // Index 65 is column 66, the first of the later group that version 3.9 lacks.
    ASSERT_EQ(docility, 65);
    ASSERT_GE(nfi, 0);
    EXPECT_FALSE(v42.Fields[size_t(docility)].isEmpty());
    EXPECT_TRUE(v39.Fields[size_t(docility)].isEmpty());
    EXPECT_TRUE(v39.Fields[size_t(nfi)].isEmpty());
    EXPECT_TRUE(v42.Fields[64].isEmpty()) << "column 65 is never present";
    EXPECT_EQ(v39.Fields[0], v42.Fields[0]);

    // The header: its record type, then its version, and the version's columns.
    const QString header = QStringLiteral("H") + QString(EBVHeader().Columns[0].Width - 1, u' ') +
                           QStringLiteral("4.2").leftJustified(EBVHeader().Columns[1].Width) +
                           QString(RecordLength(EBVHeader()), u'z');
    TEBVHeaderImportObj h;
    double version = 0;
    // The same line is refused when another record type is asked for, and accepted below under its
    // own.
    EXPECT_FALSE(ReadEBVHeader(header, QStringLiteral("D"), h, version));
    ASSERT_TRUE(ReadEBVHeader(header, QStringLiteral("H"), h, version));
    EXPECT_DOUBLE_EQ(version, 4.2);
    EXPECT_FALSE(h.Fields[13].isEmpty());
    TTruTestImportObj t;
    CutTruTest(QStringLiteral("\"982 1\",2024-01-02,45.5"), t);
    // The quotes around the first value are removed and the blank inside it stays. The line has
    // three values, so the fourth field is empty.
    EXPECT_EQ(t.Fields[0], QStringLiteral("982 1"));
    EXPECT_EQ(t.Fields[2], QStringLiteral("45.5"));
    EXPECT_TRUE(t.Fields[3].isEmpty());
}

TEST(RecordLayouts, WrittenFieldsAndTheBreedSocietysRecords)
{
    // "BredBy": 28 wide, its value 5.
    const TTraitInfoRec bredBy{28, "BredBy", 1, "", "", 0, 0, 0, 5, 1, 0};
    EXPECT_EQ(FormatRecordField(QStringLiteral("ABC"), bredBy, u' ', u' '), QStringLiteral("ABC") + QString(25, u' '));
    // The value is cut to its own width of 5 and the rest of the column filled: 5 + 23 = 28.
    EXPECT_EQ(FormatRecordField(QStringLiteral("ABCDEFG"), bredBy, u' ', u' '), QStringLiteral("ABCDE") + QString(23, u' '));
    // An empty value fills the whole column with the last argument and ignores the padding
    // character.
    EXPECT_EQ(FormatRecordField(QString(), bredBy, u' ', u'.'), QString(28, u'.'));
    const TTraitInfoRec right{6, "n", 0, "", "", 0, 0, 1, 4, 1, 0};
    // This value is right-aligned: "7" is padded with zeros to its width of 4, then two blanks
    // complete the column of 6.
    EXPECT_EQ(FormatRecordField(QStringLiteral("7"), right, u'0', u' '), QStringLiteral("0007  "));

    auto animal = TNZBreedSocietyAnimalObj::Create(QStringLiteral("ANZHA"));
    animal->Fields[2] = QStringLiteral("TATTOO1234567"); // 13 of the column's 11
    const QString text = GetAnimalRecordText(*animal);
    EXPECT_EQ(text.size(), 209);
    EXPECT_EQ(text.left(5), QStringLiteral("ANZHA"));
    // Position counts from 1 and mid() from 0, hence the subtraction.
    EXPECT_EQ(text.mid(SocietyAnimal().Columns[2].Position - 1, 11), QStringLiteral("TATTOO12345"));
    // The animal record uses fields 0 to 23, and the birth record starts at field 24.
    // GetBirthRecordText writes "B" into that field of the object it is given, replacing what was
    // there.
    animal->Fields[24] = QStringLiteral("x");
    animal->Fields[25] = QStringLiteral("35");
    const QString birth = GetBirthRecordText(*animal);
    EXPECT_EQ(animal->Fields[24], QStringLiteral("B"));
    EXPECT_EQ(birth.size(), 172);
    // The number 35 is padded to four digits, and 119 blanks complete the column of 123 after the
    // one-character record type.
    EXPECT_EQ(birth.left(1 + 123), QStringLiteral("B0035") + QString(119, u' '));
    animal->Fields[25].clear();
    // An empty number gives blanks throughout, not zeros.
    EXPECT_EQ(GetBirthRecordText(*animal).mid(1, 123), QString(123, u' '));
    TNZBreedSocietyMatureWeightObj mature;
    const QString m = GetMatureWeightRecordText(mature);
    EXPECT_EQ(m.size(), 92);
    EXPECT_TRUE(m.startsWith(u'K'));
    TNZBreedSocietyImmatureWeightObj immature;
    immature.Fields[0] = QStringLiteral("T1");
    EXPECT_EQ(GetImmatureWeightRecordText(immature).size(), 61);

    const QStringList names = RecordLayouts::GetCarcassColumnNames();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    // An empty list equals its sorted copy, so the comparison above proves nothing without this
    // check.
    EXPECT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.contains(QStringLiteral("Chiller pH (tenths)")));
    TNzBreedSocietyMating mating(QStringLiteral("N"), QStringLiteral("S1"), QStringLiteral("D1"), 45000);
    EXPECT_FALSE(mating.Complete);
    mating.SetSireAID(3);
    // A mating counts as complete once both parents have their animal IDs; the sire alone is not
    // enough.
    EXPECT_FALSE(mating.Complete);
    mating.SetDamAID(4);
    EXPECT_TRUE(mating.Complete);
}

} // namespace
