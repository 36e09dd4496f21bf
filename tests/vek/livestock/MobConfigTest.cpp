// Mob identity: code composition by code points, the code checks, and adding, changing and deleting a mob with
// every row they write or remove, all or nothing.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "vek/clients/MultiClient.h"
#include "vek/livestock/LSMobFilter.h"
#include "vek/livestock/LSMobConfig.h"

using namespace LivestockFixture;
using namespace LSMobConfig;

namespace {

// The code as a list of code points, so that the soft hyphen and degree sign cannot pass for a dash.
QList<char16_t> Points(const QString &S)
{
    QList<char16_t> p;
    for (QChar c : S)
        p << c.unicode();
    return p;
}

// Without a length fromUtf16 reads up to a terminating zero, so the argument must be
// zero-terminated, as the u"" literals are.
QString Code(const char16_t *Units)
{
    return QString::fromUtf16(Units);
}

// A valid sheep mob to start from. Only the code, date and start number vary; year, tag, sex and
// sub-category do not follow the code, so a test that needs them to agree sets them itself.
TMobDetails NewMob(const QString &Code, TDateTime Created, int Start)
{
    TMobDetails m;
    m.MobCode = Code;
    m.SexCode = QStringLiteral("F");
    m.Year = QStringLiteral("2023");
    m.CatID = CatSheep;
    m.SubCatID = QStringLiteral("A");
    m.Tag = QStringLiteral("AB");
    // Both kinds of quote are in the name because it is written to three tables, and either one
    // would break a statement that did not escape it.
    m.Nickname = QStringLiteral("O'Brien \"top\" ewes");
    m.NumStart = Start;
    m.Created = Created;
    m.MapSymbol = QStringLiteral("7");
    m.MapColor = 255;
    return m;
}

// The tables that Snapshot compares. A table newly written or cleared by the mob functions has to
// be added here, or the rollback tests will not notice changes to it. ChemRecsBatch and
// LS_AttributesDetail are not read by MobID: they hang on a mob through a BatchID and an
// AttributeID.
const QStringList kMobTables = {
    QStringLiteral("LS_MobsList"),    QStringLiteral("LS_StkdPdks"),         QStringLiteral("LS_MobStats"),
    QStringLiteral("LS_Moves"),       QStringLiteral("ls_MobRecs"),          QStringLiteral("LS_Splits"),
    QStringLiteral("LS_Harvest"),     QStringLiteral("LS_MateSires"),        QStringLiteral("LS_Attributes"),
    QStringLiteral("LS_DeathCauses"), QStringLiteral("LS_Weanings"),         QStringLiteral("LS_WeaningsDetail"),
    QStringLiteral("ChemRecsBatch"),  QStringLiteral("LS_AttributesDetail"), QStringLiteral("SA_AllAnimals")};

// The whole content of the tables as text, keyed by table name. There is no ORDER BY, so two
// snapshots are equal only if the rows also come back in the same sequence.
QMap<QString, QStringList> Snapshot()
{
    QMap<QString, QStringList> s;
    for (const QString &t : kMobTables)
        s[t] = QueryRows(QStringLiteral("SELECT * FROM [%1]").arg(t));
    return s;
}

} // namespace

// The settings the writers read and write kept in the client database.
class TMobConfigTest : public TLivestockTest {
protected:
    // The base class comes first because it builds the client database in which the settings are
    // then kept.
    void SetUp() override
    {
        TLivestockTest::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // The global location takes writes from an administrator only.
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), true);
        // Location 4 holds the UseIAR switch that later tests set, and location 5 the map symbol
        // that adding a mob stores.
        for (int location : {3, 4, 5})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
    }
    // The settings are released first, while the fixture they were pointed at is still up, in the
    // reverse order of SetUp.
    void TearDown() override
    {
        ConfigFiler::FinaliseConfigFiler();
        TLivestockTest::TearDown();
    }
};

// These functions work on text alone, so this is a plain TEST without a database.
TEST(MobCode, HelpersAndCompositionByCodePoints)
{
    // PadString never cuts and ignores a fill below the blank.
    EXPECT_EQ(PadString(QStringLiteral("7"), 2, QLatin1Char('0'), false), QStringLiteral("07"));
    // The last argument chooses the side: true fills on the right, giving "AB ", and false on the
    // left, giving "07" above.
    EXPECT_EQ(PadString(QStringLiteral("AB"), 3, QLatin1Char(' '), true), QStringLiteral("AB "));
    EXPECT_EQ(PadString(QStringLiteral("ABCD"), 3, QLatin1Char(' '), true), QStringLiteral("ABCD"));
    EXPECT_EQ(PadString(QStringLiteral("AB"), 3, QChar(9), true), QStringLiteral("AB"));
    EXPECT_EQ(PadString(QStringLiteral("AB"), 0, QLatin1Char(' '), true), QStringLiteral("AB"));

    // Names are matched trimmed and in any case. A name outside the four, such as Steer, gives an
    // empty code, and an empty code gives an empty name.
    const struct {
        const char *Name, *Code, *Back;
    } sexes[] = {{" male ", "M", "Male"},
                 {"Female", "F", "Female"},
                 {"mixed", "X", "Mixed"},
                 {"Neuters", "N", "Neuters"},
                 {"Steer", "", ""}};
    for (const auto &s : sexes) {
        // The code is put in lower case before it is turned back, so the way back is shown to
        // ignore case as well.
        EXPECT_EQ(SexNameToCode(QLatin1String(s.Name)), QLatin1String(s.Code)) << s.Name;
        EXPECT_EQ(SexCodeToName(QString::fromLatin1(s.Code).toLower()), QLatin1String(s.Back)) << s.Code;
    }

    // A code is sex, separator, two year characters, dash, tag trimmed and padded to three, dash,
    // category in two digits, sub-category. So F, 2005, AB, 7, C gives F, soft hyphen, 05, "-AB
    // -", 07C. The separator tells more: a degree sign for a mob on agistment whatever its year,
    // otherwise a dash for a mixed year and a soft hyphen for the rest, an empty year included.
    const struct {
        const char *Sex, *Year, *Tag;
        int CatID;
        const char *Sub;
        bool Agisted;
        const char16_t *Expected;
    } cases[] = {
        {"F", "2005", "AB", 7, "C", false, u"F\u00AD05-AB -07C"},
        {"F", "Mixed", "AB", 7, "C", false, u"F-MX-AB -07C"},
        {"M", "2019", " ABC ", 12, "W", false, u"M\u00AD19-ABC-12W"},
        {"X", "MX", "A", 9, "A", false, u"X-MX-A  -09A"},
        {"N", "2024", "XYZ", 10, "B", true, u"N\u00B024-XYZ-10B"},
        {"M", "Mixed", "AB", 3, "W", true, u"M\u00B0MX-AB -03W"},
        {"", "", "", 0, "", false, u" \u00AD  -   -  "},
    };
    for (const auto &c : cases) {
        TMobCodeParts p;
        p.SexCode = QLatin1String(c.Sex);
        p.Year = QLatin1String(c.Year);
        p.Tag = QLatin1String(c.Tag);
        p.CatID = c.CatID;
        p.SubCatID = QLatin1String(c.Sub);
        p.OnAgistment = c.Agisted;
        const QString code = ComposeMobCode(p);
        // Comparing numbers makes a wrong separator readable in the failure text, where a soft
        // hyphen may print as nothing.
        EXPECT_EQ(Points(code), Points(Code(c.Expected))) << c.Sex << c.Year << c.Tag << c.CatID;
        // The case with empty parts is left out of the length check: category 0 becomes two
        // blanks, but the empty sub-category adds nothing, so that code is 11 characters long, not
        // 12.
        if (c.CatID > 0) {
            EXPECT_EQ(code.size(), kMobCodeLength);
        }
    }
    // The value kept for the year: "Mixed" is shortened to MX, and a plain year stays at four
    // digits although the code shows two.
    EXPECT_EQ(YearBornValue(QStringLiteral("Mixed")), QStringLiteral("MX"));
    EXPECT_EQ(YearBornValue(QStringLiteral("2005")), QStringLiteral("2005"));
}

// The check looks among the stored mobs, so it needs the fixture's codes, here F-22-002-01A of the
// ewes and M-22-001-01A of the rams.
TEST_F(TLivestockTest, MobCodeChecksIgnoreCaseAndTheKeptCode)
{
    // Previous is the code the mob already has. It excuses a match with that same code in any
    // case, but not a match with another mob's. AnyLength lets the 11 characters of F-22-99-01A
    // through, and blanks around a code are not counted in its length.
    const struct {
        QString Code, Previous;
        bool AnyLength;
        TMobCodeCheck Result;
    } cases[] = {
        {QStringLiteral("f-22-002-01a"), QString(), false, TMobCodeCheck::Exists},
        {QStringLiteral("f-22-002-01a"), QStringLiteral("F-22-002-01A"), false, TMobCodeCheck::Ok},
        {QStringLiteral("F-22-002-01A"), QStringLiteral("M-22-001-01A"), false, TMobCodeCheck::Exists},
        {QStringLiteral("F-22-099-01A"), QString(), false, TMobCodeCheck::Ok},
        {QStringLiteral("F-22-99-01A"), QString(), false, TMobCodeCheck::BadLength},
        {QStringLiteral("F-22-99-01A"), QString(), true, TMobCodeCheck::Ok},
        {QStringLiteral(" F-22-099-01A "), QString(), false, TMobCodeCheck::Ok},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckMobCode(c.Code, c.Previous, c.AnyLength), c.Result) << c.Code.toStdString();
    // Another client's code is free here.
    Exec(QStringLiteral("UPDATE LS_MobsList SET ClientID = 2 WHERE MobID = %1").arg(MobEwes));
    // The same code gave Exists above; the difference is that its mob now belongs to client 2
    // while client 1 is open.
    EXPECT_EQ(CheckMobCode(QStringLiteral("F-22-002-01A"), QString(), false), TMobCodeCheck::Ok);

    EXPECT_EQ(MobCodeCheckText(TMobCodeCheck::Exists), QStringLiteral("Mob code already exists, please try again."));
    EXPECT_EQ(MobCodeCheckHeading(TMobCodeCheck::Exists), QStringLiteral("Please Note"));
    EXPECT_EQ(MobCodeCheckText(TMobCodeCheck::BadLength),
              QStringLiteral("Invalid mob code defined, please try again."));
    EXPECT_EQ(MobCodeCheckHeading(TMobCodeCheck::BadLength), QStringLiteral("Problem"));
}

// Adding a mob writes three rows: the mob itself, its stocking row in the yards (paddock -1) and a
// number-change row that brings in its first animals.
TEST_F(TMobConfigTest, AddingAMobWritesItsRowYardsRowAndStartNumberRow)
{
    const QString code = QString::fromUtf16(u"F\u00AD23-AB -01A");
    // The creation date carries a time of day, 0.7, and the start number is 0; the rows below are
    // expected to show the bare date and a count of 1.
    const int mob = AddMob(NewMob(code, Day(1, 2) + 0.7, 0));
    // The assertion stops the test here on failure, since the queries below are built from this
    // number.
    ASSERT_GT(mob, 0);
    // AddMob leaves the job number and sequence it used in the shared wizard state, and the new
    // rows must carry the same two numbers.
    const auto &wizard = LSJobServices::LSWizardData();
    const QString job = QString::number(wizard.JobNo), seq = QString::number(wizard.Sequence());
    // The two numbers have to differ, or rows with job and sequence swapped would pass unnoticed.
    EXPECT_NE(job, seq);

    const QString m = QString::number(mob);
    // A start number of 0 is 1; the tag as typed; "Mixed" is not involved; the code as composed.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, MobCode, Sex, YearBorn, CatID, SubCatID, Tag, Nickname, "
                                       "Current, NumStart, LstUpdate, MapSymbol, MapColor, InvolveSA FROM LS_MobsList "
                                       "WHERE MobID = ") +
                        m),
              QStringList{QStringLiteral("1|") + code +
                          QStringLiteral("|F|2023|1|A|AB|O'Brien \"top\" ewes|True|1|1/02/2024|7|255|True")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, JobNo, Sequence, PdkID, TheDate, Tally, [Group], Current "
                                       "FROM LS_StkdPdks WHERE MobID = ") +
                        m),
              QStringList{QStringLiteral("1|%1|%2|-1|1/02/2024|1|O'Brien \"top\" ewes|True").arg(job, seq)});
    // The start number is booked as a correction under operation 1154 with the Add flag set, so it
    // counts as animals added and leaves Deaths at 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, Sequence, ActivityID, PdkID, TheDate, [Group], Corrections, "
                                       "[Add], CurrentMobTally, Deaths FROM LS_MobStats WHERE MobID = ") +
                        m),
              QStringList{QStringLiteral("%1|%2|1154|-1|1/02/2024|O'Brien \"top\" ewes|1|1|1|0").arg(job, seq)});
    // Adding a mob also stores its map symbol as a setting at location 5.
    EXPECT_EQ(ConfigFiler::GetConfigString(5, QStringLiteral("LSMapSymbol"), QString()), QStringLiteral("7"));

    // The code check now finds it in any case.
    EXPECT_EQ(CheckMobCode(code.toLower(), QString(), false), TMobCodeCheck::Exists);
}

// The fault is put on LS_MobStats, one of the three tables an added mob is written to, so the mob
// and yards rows are at stake too.
TEST_F(TMobConfigTest, AFailureHalfWayThroughAddingAMobLeavesNoRows)
{
    const auto before = Snapshot();
    // SQLite's RAISE(ABORT) undoes just the failing statement and leaves the transaction open.
    // Unchanged tables therefore show that AddMob itself rolls back what it had written.
    Raw(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON LS_MobStats BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    EXPECT_ANY_THROW(AddMob(NewMob(QStringLiteral("F-23-AB -01A"), Day(1, 2), 40)));
    Raw(QStringLiteral("DROP TRIGGER fail"));
    EXPECT_EQ(Snapshot(), before);
}

// Two mobs are created alike, and one of them then leaves the yards. The first has nothing but its
// creation rows, which may follow a change of date, name or start number; the second has a history
// that must stay as it is.
TEST_F(TMobConfigTest, ChangingAMobMovesTheCreationRowsOnlyWhenItNeverMoved)
{
    const int fresh = AddMob(NewMob(QStringLiteral("F-23-AB -01A"), Day(1, 3), 40));
    const int moved = AddMob(NewMob(QStringLiteral("F-23-CD -01A"), Day(1, 3), 40));
    Move(moved, Yards, {{PdkTop, 40}}, Day(10, 3), QStringLiteral("cd"));
    // Taken after the move, so the text covers the creation rows and the move's rows together.
    const QString movedRows =
        QueryRows(QStringLiteral("SELECT * FROM LS_StkdPdks WHERE MobID = %1").arg(moved)).join(u'\n');
    const QString movedStats =
        QueryRows(QStringLiteral("SELECT * FROM LS_MobStats WHERE MobID = %1").arg(moved)).join(u'\n');

    // In and out: the date from which figures have to be rebuilt, with 0 for none yet. A change
    // offers the earlier of the old and new creation dates, and the earlier of that and the date
    // passed in is kept. From 1 March to 1 February gives 1 February; on to 15 March it stays 1
    // February; reset to 0, a change from 15 to 20 March gives 15 March.
    TDateTime rebuild = 0;
    TMobDetails change = NewMob(QStringLiteral("M-23-XY -01A"), Day(1, 2), 55);
    change.SexCode = QStringLiteral("M");
    change.Tag = QStringLiteral("XY");
    // Blanks at both ends and both kinds of quote: the mob row must keep the name exactly as
    // typed, and the group texts in the other two tables are compared blank for blank.
    change.Nickname = QStringLiteral("  It's \"new\" ");
    // The mob is found by its previous code in any case, and its number comes back unchanged
    // although the code is replaced.
    EXPECT_EQ(ChangeMob(QStringLiteral("f-23-ab -01a"), change, rebuild), fresh);
    EXPECT_EQ(rebuild, Day(1, 2));
    // The tag padded to 3 when changing.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobCode, Sex, Tag, Nickname, NumStart, LstUpdate FROM LS_MobsList "
                                       "WHERE MobID = %1")
                            .arg(fresh)),
              QStringList{QStringLiteral("M-23-XY -01A|M|XY |  It's \"new\" |55|1/02/2024")});
    // The date and group follow the change, but the tally stays at the 40 the mob was added with;
    // the new start number 55 shows in the mob row and the number-change row.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate, [Group], Tally FROM LS_StkdPdks WHERE MobID = %1").arg(fresh)),
              QStringList{QStringLiteral("1/02/2024|It's \"new\" |40")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate, [Group], Corrections, [Add] FROM LS_MobStats WHERE MobID = "
                                       "%1")
                            .arg(fresh)),
              QStringList{QStringLiteral("1/02/2024|It's \"new\"|55|55")});

    // A later date keeps the earlier rebuild date; a date after the old one rebuilds from the old one.
    change.Created = Day(15, 3);
    EXPECT_EQ(ChangeMob(QStringLiteral("M-23-XY -01A"), change, rebuild), fresh);
    EXPECT_EQ(rebuild, Day(1, 2));
    rebuild = 0;
    change.Created = Day(20, 3);
    ChangeMob(QStringLiteral("M-23-XY -01A"), change, rebuild);
    EXPECT_EQ(rebuild, Day(15, 3));

    // The moved mob keeps its history; only its row changes.
    rebuild = 0;
    // Date, start number and sub-category all differ from the stored ones, so any of them leaking
    // into the history would show up in the two comparisons below.
    TMobDetails other = NewMob(QStringLiteral("F-23-CD -01B"), Day(1, 1), 99);
    other.SubCatID = QStringLiteral("B");
    other.Tag = QStringLiteral("CD");
    EXPECT_EQ(ChangeMob(QStringLiteral("F-23-CD -01A"), other, rebuild), moved);
    // Still 0: no creation row moved, so the caller is given no date to rebuild from.
    EXPECT_EQ(rebuild, 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM LS_StkdPdks WHERE MobID = %1").arg(moved)).join(u'\n'),
              movedRows);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM LS_MobStats WHERE MobID = %1").arg(moved)).join(u'\n'),
              movedStats);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SubCatID FROM LS_MobsList WHERE MobID = %1").arg(moved)),
              QStringLiteral("B"));

    // The three refusals change nothing.
    const auto before = Snapshot();
    // An unknown previous code, a category of 0 and an empty sub-category. The texts are compared
    // in full, including their heading, which reads "Adding New Mob" for a change as well.
    const struct {
        QString Previous;
        int CatID;
        QString Sub;
        QString Text;
    } errors[] = {
        {QStringLiteral("Z-00-ZZZ-00Z"), CatSheep, QStringLiteral("A"),
         QStringLiteral("Adding New Mob\n\nError: Can't find record for mobcode :Z-00-ZZZ-00Z")},
        {QStringLiteral("F-23-CD -01B"), 0, QStringLiteral("A"),
         QStringLiteral("Adding New Mob\n\nError: Invalid category id returned..")},
        {QStringLiteral("F-23-CD -01B"), CatSheep, QString(),
         QStringLiteral("Adding New Mob\n\nError: Invalid sub-category id returned..")},
    };
    for (const auto &e : errors) {
        // Each case starts from valid details and spoils one thing, so the message can be put down
        // to that one thing.
        TMobDetails bad = other;
        bad.CatID = e.CatID;
        bad.SubCatID = e.Sub;
        try {
            ChangeMob(e.Previous, bad, rebuild);
            // Reached only when ChangeMob returns normally; without it a missing refusal would
            // pass silently.
            ADD_FAILURE() << e.Text.toStdString();
        } catch (const Exception &x) {
            EXPECT_EQ(x.Message(), e.Text);
        }
    }
    EXPECT_EQ(Snapshot(), before);
}

// Two mobs with matching sets of rows: the ewes are mostly the ones deleted, and the rams show
// that a delete does not reach into another mob's rows.
class TMobDeleteTest : public TMobConfigTest {
protected:
    // A mob with a row in every table its deletion reaches, and a neighbour's rows that must stay.
    void Rows(int Mob, int Attribute, int Batch)
    {
        const QString m = QString::number(Mob);
        Exec(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, AttributeID) VALUES (1, 1, %1, "
                            "10, %2)")
                 .arg(m)
                 .arg(Attribute));
        // The detail row names no mob, only its attribute. Its owner is known through
        // LS_Attributes alone, so the delete has to follow that link before those rows are gone.
        Exec(QStringLiteral("INSERT INTO LS_AttributesDetail (ClientID, AttributeID, Tally) VALUES (1, %1, 5)")
                 .arg(Attribute));
        Exec(QStringLiteral("INSERT INTO LS_DeathCauses (ClientID, JobNo, MobID, NumberOfDeaths) VALUES (1, 1, %1, 2)")
                 .arg(m));
        Exec(QStringLiteral("INSERT INTO LS_Weanings (ClientID, JobNo, MobID, Tally) VALUES (1, 1, %1, 3)").arg(m));
        Exec(QStringLiteral("INSERT INTO LS_WeaningsDetail (ClientID, JobNo, MobID, Tally) VALUES (1, 1, %1, 3)")
                 .arg(m));
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, BatchID) VALUES (1, 1, %1, %2)")
                 .arg(m)
                 .arg(Batch));
        // The same applies to the batch, which is tied to the mob only by the BatchID of its
        // ls_MobRecs row.
        Exec(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID) VALUES (1, 1, %1)").arg(Batch));
        Exec(QStringLiteral("INSERT INTO LS_Harvest (ClientID, JobNo, MobID) VALUES (1, 1, %1)").arg(m));
        Exec(QStringLiteral("INSERT INTO LS_MateSires (ClientID, JobNo, MobID) VALUES (1, 1, %1)").arg(m));
        // The animal number is ten times the mob's, 1020 for the ewes and 1010 for the rams, so a
        // result row can be traced to its mob.
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID) VALUES (1, %1, %2, 10)")
                 .arg(Mob * 10)
                 .arg(m));
    }
    void SetUp() override
    {
        TMobConfigTest::SetUp();
        Move(MobEwes, Yards, {{PdkTop, 50}}, Day(5), QStringLiteral("ewes"));
        Move(MobRams, Yards, {{PdkTop, 50}}, Day(5), QStringLiteral("rams"));
        // Attribute and batch numbers differ between the mobs, so the detail rows left after a
        // delete tell whose they were.
        Rows(MobEwes, 900, 800);
        Rows(MobRams, 901, 801);
        // Switches individual animals on, as the tests below expect the animals to be released
        // from a deleted mob. The setting is kept in the database the base SetUp has chosen.
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseIAR"), true);
    }
    // Every mob-table row of the mob.
    int RowsOf(int Mob)
    {
        int n = 0;
        for (const QString &t : kMobTables)
            if (t != QLatin1String("ChemRecsBatch") && t != QLatin1String("LS_AttributesDetail"))
                n += Scalar(QStringLiteral("SELECT Count(*) FROM [%1] WHERE MobID = %2").arg(t).arg(Mob)).toInt();
        return n;
    }
};

TEST_F(TMobDeleteTest, DeletingAMobRemovesEveryRowNamingItOnlyOnTheSecondYes)
{
    const auto before = Snapshot();
    int asked = 0;
    // The callback is handed the number of rows to go and answers yes or no. The comma expression
    // stores the number first and then returns the answer, here no.
    EXPECT_EQ(DeleteMob(MobEwes, [&](int Rows) { return asked = Rows, false; }), TDeleteResult::Cancelled);
    EXPECT_EQ(Snapshot(), before);
    const int counted = asked;
    const int ramsBefore = RowsOf(MobRams);

    EXPECT_EQ(DeleteMob(MobEwes, [&](int Rows) { return asked = Rows, true; }), TDeleteResult::Deleted);
    // The cancelled call must have counted the same rows without touching them, so the number
    // shown to the user is the same both times.
    EXPECT_EQ(asked, counted);
    // The mob row, its creation and move rows, the extra rows and the batch and attribute detail: all gone.
    EXPECT_GE(counted, 14);
    EXPECT_EQ(RowsOf(MobEwes), 0);
    // Animals outlive their mob: the row of 1020 stays, with mob and paddock set to -99, while the
    // rams' animal keeps its place. This is also why RowsOf gives 0 for the ewes.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID FROM SA_AllAnimals ORDER BY AnimalID")),
              (QStringList{QStringLiteral("1010|101|10"), QStringLiteral("1020|-99|-99")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BatchID FROM ChemRecsBatch")), QStringList{QStringLiteral("801")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AttributeID FROM LS_AttributesDetail")),
              QStringList{QStringLiteral("901")});
    // The count is compared with the one taken before the delete, so the rams may have lost
    // nothing.
    EXPECT_EQ(RowsOf(MobRams), ramsBefore);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobsList WHERE MobID = %1").arg(MobEwes)),
              QStringLiteral("0"));
}

TEST_F(TMobDeleteTest, ASplitDestinationIsRefusedAndAFailureRollsEverythingBack)
{
    // The rams gave 10 head to the ewes. Deleting the ewes would leave the rams' split pointing at
    // a mob that no longer exists, hence the refusal.
    Exec(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, MobId, GoneToMobID, Tally) VALUES (1, 5, %1, %2, 10)")
             .arg(MobRams)
             .arg(MobEwes));
    const auto before = Snapshot();
    bool asked = false;
    EXPECT_EQ(DeleteMob(MobEwes, [&](int) { return asked = true; }), TDeleteResult::Refused);
    // The refusal comes before the question, so the user is not asked to confirm a delete that
    // cannot happen.
    EXPECT_FALSE(asked);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(SplitDestinationText().isEmpty());

    // The source of the split goes with its split rows; a failing last step leaves every table as it was.
    Raw(QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON LS_MobsList BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    // The callback says yes, so the delete really starts and fails at the mob row, after the
    // dependent rows have been dealt with.
    EXPECT_ANY_THROW(DeleteMob(MobRams, [](int) { return true; }));
    Raw(QStringLiteral("DROP TRIGGER fail"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(DeleteMob(MobRams, [](int) { return true; }), TDeleteResult::Deleted);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Splits")), QStringLiteral("0"));
    // With the rams' split row gone the ewes are no longer a destination, so nothing of this split
    // stands in the way of deleting them.
    EXPECT_FALSE(IsSplitDestination(MobEwes));
}

TEST_F(TMobDeleteTest, OnACattleStationTheMobsNoticesGoWithItAndNoOthers)
{
    // Job 700 sold ewes and job 701 rams, each with its notice and the notice's transport, charges and declaration.
    for (const auto &[job, mob, san] : QList<std::tuple<int, int, int>>{{700, MobEwes, 31}, {701, MobRams, 32}}) {
        // The sale row carries the notice number in SANID, which ties the mob to its notice: 31
        // for the ewes and 32 for the rams.
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, MobID, PdkID, TheDate, Sales, SANID) "
                            "VALUES (1, %1, %1, %2, 10, %3, 5, %4)")
                 .arg(job)
                 .arg(mob)
                 .arg(double(Day(6)))
                 .arg(san));
        Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, SANType, DisplaySANID, Status) VALUES (%1, "
                            "1, %2, 0, %1, 'O')")
                 .arg(san)
                 .arg(job));
        // These three tables know the notice but not the mob, so their rows can be found only
        // through the SANID.
        for (const char *t : {"QV_SANOtherCharges", "QV_Transport", "QV_ManagerDecl"})
            Exec(QStringLiteral("INSERT INTO %1 (ClientID, SANID) VALUES (1, %2)").arg(QLatin1String(t)).arg(san));
    }
    // Gives one text per table, the notices first, with the remaining numbers joined by commas;
    // "31,32" means that both are still there.
    const auto notices = [this] {
        QStringList rows{QueryRows(QStringLiteral("SELECT SANID FROM QV_san ORDER BY SANID")).join(u',')};
        for (const char *t : {"QV_SANOtherCharges", "QV_Transport", "QV_ManagerDecl"})
            rows << QueryRows(QStringLiteral("SELECT SANID FROM %1 ORDER BY SANID").arg(QLatin1String(t))).join(u',');
        return rows;
    };
    // Outside the cattle-station mode notices are not the mob's to remove.
    EXPECT_EQ(DeleteMob(MobEwes, [](int) { return true; }), TDeleteResult::Deleted);
    EXPECT_EQ(notices(), (QStringList{"31,32", "31,32", "31,32", "31,32"}));
    // The flag is program-wide, so it is set for this one delete and put back straight after it.
    ProgramOptions::Flags().CattleStation = true;
    EXPECT_EQ(DeleteMob(MobRams, [](int) { return true; }), TDeleteResult::Deleted);
    ProgramOptions::Flags().CattleStation = false;
    // Notice 32 goes from all four tables with the rams. Notice 31 stays although the ewes are
    // already deleted, because it was not theirs to take along then and is not the rams' now.
    EXPECT_EQ(notices(), (QStringList{"31", "31", "31", "31"}));
    // An error can end up in the shell's trap instead of being thrown, so the list of traps is
    // checked too.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(RowsOf(MobRams), 0);
}

// Moving a sub-category composes the codes afresh from the mob's fields, so SetUp fills in the
// year, tag and agistment flag that composition reads and gives one mob a mixed year and another
// the agistment mark.
class TCategoryTest : public TMobConfigTest {
protected:
    void SetUp() override
    {
        TMobConfigTest::SetUp();
        // Takes the three characters from position 6 of the code, so M-22-001-01A gives the tag
        // 001 and a recoded mob keeps the middle of its code.
        Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2022', Tag = Mid(MobCode, 6, 3)"));
        Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = 'MX' WHERE MobID = %1").arg(MobMixed));
        Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = -1 WHERE MobID = %1").arg(MobWethers));
    }
    QStringList Codes()
    {
        return QueryRows(QStringLiteral("SELECT MobID, CatID, SubCatID, MobCode FROM LS_MobsList ORDER BY MobID"));
    }
};

TEST_F(TCategoryTest, MovingASubCategoryRecodesItsMobsWithTheirSeparators)
{
    // An empty sub-category counts the whole category; otherwise the pair is counted, and a
    // sub-category that does not exist gives 0.
    EXPECT_EQ(CountMobs(CatSheep, QString()), 4);
    EXPECT_EQ(CountMobs(CatSheep, QStringLiteral("A")), 2);
    EXPECT_EQ(CountMobs(CatCattle, QString()), 1);
    EXPECT_EQ(CountMobs(CatSheep, QStringLiteral("Z")), 0);

    // Stocking rows refer to a mob by number, so a new code or category must leave them untouched.
    const QStringList history = QueryRows(QStringLiteral("SELECT * FROM LS_StkdPdks"));
    // The arguments are the old category and sub-category, the new pair and the new name. The
    // wethers are composed from N, the degree sign, 22, 003, 02 and D.
    ASSERT_TRUE(MoveSubCategory(CatSheep, QStringLiteral("B"), CatCattle, QStringLiteral("D"),
                                QStringLiteral("O'Neil \"wethers\"")));
    // The wethers on agistment keep the degree sign, the mixed-year mob gets the dash; only those two change.
    EXPECT_EQ(Codes(), (QStringList{QStringLiteral("101|1|A|M-22-001-01A"), QStringLiteral("102|1|A|F-22-002-01A"),
                                    QString::fromUtf16(u"103|2|D|N\u00B022-003-02D"),
                                    QStringLiteral("104|2|D|X-MX-004-02D"), QStringLiteral("105|2|A|U-22-005-02A")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SubCategory FROM LS_SubCats WHERE CatID = 2 AND SubCatID = 'D'")),
              QStringList{QStringLiteral("O'Neil \"wethers\"")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_SubCats WHERE CatID = 1 AND SubCatID = 'B'")),
              QStringLiteral("0"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM LS_StkdPdks")), history);

    // A code change within the category: the soft hyphen for a four-digit year.
    ASSERT_TRUE(MoveSubCategory(CatSheep, QStringLiteral("a"), CatSheep, QStringLiteral("C"), QStringLiteral("Rams")));
    EXPECT_EQ(Codes().mid(0, 2), (QStringList{QString::fromUtf16(u"101|1|C|M\u00AD22-001-01C"),
                                              QString::fromUtf16(u"102|1|C|F\u00AD22-002-01C")}));
}

TEST_F(TCategoryTest, AMoveGivingTwoMobsInOnePaddockOneCodeIsRefusedAndAFailureChangesNothing)
{
    // The steers already carry the code the rams would get, and both stand in the yards.
    Exec(QStringLiteral("UPDATE LS_MobsList SET MobCode = '%1' WHERE MobID = %2")
             .arg(QString::fromUtf16(u"M\u00AD22-001-02A"))
             .arg(MobSteers));
    const auto before = Snapshot();
    // The question can be asked beforehand, but MoveSubCategory also checks for itself and answers
    // false instead of throwing.
    EXPECT_FALSE(CanMoveSubCategory(CatSheep, QStringLiteral("A"), CatCattle, QStringLiteral("A")));
    EXPECT_FALSE(MoveSubCategory(CatSheep, QStringLiteral("A"), CatCattle, QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_EQ(Snapshot(), before);

    // Once the rams stand elsewhere the move is allowed; a failing last step leaves mobs and sub-categories as
    // they were.
    Move(MobRams, Yards, {{PdkTop, 50}}, Day(5), QStringLiteral("rams"));
    // The steers still carry the same code; what has changed is that the rams are in another
    // paddock, so the clash is judged per paddock.
    EXPECT_TRUE(CanMoveSubCategory(CatSheep, QStringLiteral("A"), CatCattle, QStringLiteral("A")));
    const auto moved = Snapshot();
    Raw(QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON LS_SubCats BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    // The mobs are recoded before the sub-category row is updated, so the failure comes when there
    // are new codes to take back.
    EXPECT_ANY_THROW(
        MoveSubCategory(CatSheep, QStringLiteral("A"), CatCattle, QStringLiteral("B"), QStringLiteral("A")));
    Raw(QStringLiteral("DROP TRIGGER fail"));
    EXPECT_EQ(Snapshot(), moved);
}

// A category goes mob by mob with the dependent rows of each, under one rollback: a split pointing
// into it refuses the whole delete, and a failure at the category row brings back the mobs already
// removed.
TEST_F(TCategoryTest, DeletingACategoryDeletesEachMobAsASingleDeleteDoes)
{
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseIAR"), true);
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID) VALUES (1, 7, %1, -1)")
             .arg(MobWethers));
    Exec(QStringLiteral("INSERT INTO LS_DeathCauses (ClientID, JobNo, MobID, NumberOfDeaths) VALUES (1, 1, %1, 2)")
             .arg(MobRams));
    // A split from the cattle into a sheep mob stops the delete.
    Exec(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, MobId, GoneToMobID) VALUES (1, 9, %1, %2)")
             .arg(MobSteers)
             .arg(MobEwes));
    const auto before = Snapshot();
    EXPECT_EQ(DeleteCategory(CatSheep, QString()), TDeleteResult::Refused);
    EXPECT_EQ(Snapshot(), before);
    Exec(QStringLiteral("DELETE FROM LS_Splits"));

    // A new snapshot is needed because the split row has just been removed, so the earlier one no
    // longer describes the tables.
    const auto kept = Snapshot();
    Raw(QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON LS_Categories BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    EXPECT_ANY_THROW(DeleteCategory(CatSheep, QString()));
    Raw(QStringLiteral("DROP TRIGGER fail"));
    EXPECT_EQ(Snapshot(), kept);

    // The sub-category alone, then the whole category.
    EXPECT_EQ(DeleteCategory(CatSheep, QStringLiteral("B")), TDeleteResult::Deleted);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID FROM SA_AllAnimals")),
              QStringList{QStringLiteral("7|-99|-99")});
    EXPECT_EQ(CountMobs(CatSheep, QString()), 2);
    EXPECT_EQ(DeleteCategory(CatSheep, QString()), TDeleteResult::Deleted);
    // The steers, the one cattle mob, must be the sole mob still named in the list, the stocking
    // and the statistics.
    for (const QString &t :
         {QStringLiteral("LS_MobsList"), QStringLiteral("LS_StkdPdks"), QStringLiteral("LS_MobStats")})
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT MobID FROM [%1]").arg(t)),
                  QStringList{QString::number(MobSteers)})
            << t.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_DeathCauses")), QStringLiteral("0"));
    // The sheep sub-categories have gone with their category, B in the first delete and A in the
    // second, leaving the cattle's A.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID, SubCatID FROM LS_SubCats")), QStringList{QStringLiteral("2|A")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID FROM LS_Categories")), QStringList{QStringLiteral("2")});
}

// The mobs are chosen first, and the date filter is then filled from the tables for those mobs, so
// the two calls have to come in this order.
TEST_F(TMobConfigTest, TheDateFilterHoldsTheDatesOfTheChosenMobsInEveryMobTableOnce)
{
    ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
    Move(MobEwes, Yards, {{PdkTop, 50}}, Day(5), QStringLiteral("ewes"));
    Move(MobRams, Yards, {{PdkTop, 50}}, Day(8), QStringLiteral("rams"));
    // A split of the ewes into the wethers, and a death row of the ewes on a day with no stocking row.
    Exec(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, MobId, GoneToMobID, TheDate) VALUES (1, 9, %1, %2, "
                        "%3)")
             .arg(MobEwes)
             .arg(MobWethers)
             .arg(double(Day(12))));
    // This row has no date. It matches the mob but must not add an entry to the filter.
    Exec(QStringLiteral("INSERT INTO LS_WeaningsDetail (ClientID, JobNo, MobID) VALUES (1, 9, %1)").arg(MobEwes));
    Exec(QStringLiteral("INSERT INTO LS_Harvest (ClientID, JobNo, MobID, TheDate) VALUES (1, 9, %1, %2)")
             .arg(MobEwes)
             .arg(double(Day(20))));
    // 1 September lies after the range asked for below, so it tests the upper end.
    Exec(QStringLiteral("INSERT INTO LS_Harvest (ClientID, JobNo, MobID, TheDate) VALUES (1, 9, %1, %2)")
             .arg(MobEwes)
             .arg(double(Day(1, 9))));

    const QString dates = QStringLiteral("SELECT TheDate, UserID FROM DateFilter ORDER BY TheDate");
    const QString user = QString::number(MultiClient::GetUserID());
    LSMobFilter::PopulateMobIDFilterTable({QString::number(MobEwes)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT UserID, MobID FROM MobIDFilter"), true),
              QStringList{user + QStringLiteral("|102")});
    // The return value is not the number of dates: it is above 10 here, while three rows end up in
    // the filter.
    EXPECT_GT(LSMobFilter::PopulateDateFilterTable(Day(2), Day(31)), 10);
    // Not the creation day (before the range), nor the rams' day, nor September; the move day once although the
    // move wrote rows in several tables.
    EXPECT_EQ(QueryRows(dates, true),
              (QStringList{QStringLiteral("5/07/2024|") + user, QStringLiteral("12/07/2024|") + user,
                           QStringLiteral("20/07/2024|") + user}));

    // The split reaches its destination through its other mob column; a second run starts afresh.
    LSMobFilter::PopulateMobIDFilterTable({QString::number(MobWethers), QString::number(MobRams)});
    // The range now starts on the 1st, so the creation day counts. The 8th comes from the rams'
    // move and the 12th from the split into the wethers; the ewes' 5th and 20th are gone.
    LSMobFilter::PopulateDateFilterTable(Day(1), Day(31));
    EXPECT_EQ(QueryRows(dates, true),
              (QStringList{QStringLiteral("1/07/2024|") + user, QStringLiteral("8/07/2024|") + user,
                           QStringLiteral("12/07/2024|") + user}));
    // Clears both tables, the dates and the chosen mobs.
    LSMobFilter::ClearMobFilterTables();
    EXPECT_TRUE(QueryRows(dates, true).isEmpty());
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT MobID FROM MobIDFilter"), true).isEmpty());
}

TEST_F(TMobConfigTest, MobNotesKeepBothQuotesAndAnEmptyNoteIsNull)
{
    const QString text = QStringLiteral("Drench \"Ivomec\" at O'Neil's\nsecond line");
    LSMobFilter::SaveMobNotes(MobEwes, text);
    EXPECT_EQ(LSMobFilter::LoadMobNotes(MobEwes), text);
    // A mob whose note was never written loads as an empty text, not as an error.
    EXPECT_EQ(LSMobFilter::LoadMobNotes(MobRams), QString());
    LSMobFilter::SaveMobNotes(MobEwes, QString());
    // Mob 102 is in the list again, so saving an empty note writes NULL; an empty string in the
    // column would leave it out.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID FROM LS_MobsList WHERE Notes IS NULL ORDER BY MobID")),
              (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("104"),
                           QStringLiteral("105")}));
}
