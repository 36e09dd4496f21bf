// The consumable rules whichever screen edits a consumable: kind words and list numbers, defaults and what is
// stamped at saving, the name check, the inventory variance limits, and the deletion with everything that
// refers to the consumable.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RecordIntegrity.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/RecordDeletion.h"
#include "vek/lists/RecDelete.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/records/PABR.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/vineyard/ViticultureOnly.h"
#include "vek/base/Registry.h"

#include <cmath>
#include <map>

using namespace ConsumablesModel;

namespace {

// Base of the fixtures in this file. It keeps the version flags and the settings store, which are
// global, from leaking between tests, and offers Rows for comparing whole tables.
class ConsumableRules : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Taken before a test can switch the edition; TearDown restores it even when an assertion
        // ends the test early.
        m_version = Version::Flags();
        SettingsStoreFixture::Use();
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
    }
    // The cached table lists describe this test's database and are dropped before it goes. The
    // base fixture is torn down last, after everything that was set up on top of it.
    void TearDown() override
    {
        dbUtil::ClearTableListCaches();
        Version::Flags() = m_version;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Every row of the table as text, sorted: the tables are compared row by row.
    QStringList Rows(const QString &Table)
    {
        auto query = std::make_unique<TovQuery>();
        query->SetDatabaseName(QStringLiteral("VekLocal"));
        query->SetSQL(QStringLiteral("SELECT * FROM [%1]").arg(Table));
        query->Open();
        QStringList rows;
        for (query->First(); !query->Eof(); query->Next()) {
            QStringList values;
            // A null is written out as a word, so it cannot be mistaken for an empty string when
            // rows are compared.
            for (TField *f : query->Fields())
                values << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
            // The bar follows every value but the last, and Matching uses it to pick out rows by a
            // whole number such as "71|".
            rows << values.join(QLatin1Char('|'));
        }
        // The SELECT has no ORDER BY, so the rows may come in any order; sorting makes two
        // readings of the same table equal as lists.
        rows.sort();
        return rows;
    }

private:
    Version::TVersionFlags m_version;
};

// The tables photographed in SetUp and compared after each deletion. A row lost from a table that
// is not listed here goes unnoticed, so a table that a deletion newly touches belongs in this
// list.
const QStringList kDeletionTables = {QStringLiteral("Consumables"),
                                     QStringLiteral("ConsumablesActiveIngredients"),
                                     QStringLiteral("ChemRecs"),
                                     QStringLiteral("FertRecs"),
                                     QStringLiteral("Inventory"),
                                     QStringLiteral("InvActiveIngredients"),
                                     QStringLiteral("ConsumablesWHPperCrop")};

// Two consumables with their dependants. Roundup (3001) has rows in every listed table but
// FertRecs, and Urea (3002) has a fertiliser record and a purchase, so that a deletion reaching
// too far or not far enough shows up.
class ConsumableDeletion : public ConsumableRules {
protected:
    void SetUp() override
    {
        ConsumableRules::SetUp();
        ListsTestSupport::RegisterClientTables();
        for (const char *sql : {
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType) VALUES (3001, 'Roundup', 2, 'H')",
                 "INSERT INTO Consumables (ConID, Consumable, Type) VALUES (3002, 'Urea', 1)",
                 "INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity) VALUES (3001, 11, 450)",
                 "INSERT INTO ConsumablesWHPperCrop (ConID, CropID, WHP) VALUES (3001, 500, 7)",
                 "INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, ConID) VALUES (1, 900, 10, 3001)",
                 "INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, ConID) VALUES (2, 901, 11, 3001)",
                 "INSERT INTO FertRecs (AutoRecID, JobNo, PdkID, ConID) VALUES (3, 902, 10, 3002)",
                 // Purchases 71 and 73, a use 72 that carries an inventory number without being a purchase.
                 "INSERT INTO Inventory (ConID, Quantity, InventoryID, Purchase) VALUES (3001, 20, 71, True)",
                 "INSERT INTO Inventory (ConID, Quantity, InventoryID, Purchase) VALUES (3001, -5, 72, False)",
                 "INSERT INTO Inventory (ConID, Quantity, InventoryID, Purchase) VALUES (3002, 100, 73, True)",
                 "INSERT INTO InvActiveIngredients (InventoryID, ActiveID, Quantity) VALUES (71, 11, 450)",
                 "INSERT INTO InvActiveIngredients (InventoryID, ActiveID, Quantity) VALUES (71, 12, 5)",
                 "INSERT INTO InvActiveIngredients (InventoryID, ActiveID, Quantity) VALUES (72, 11, 450)",
                 "INSERT INTO InvActiveIngredients (InventoryID, ActiveID, Quantity) VALUES (73, 13, 46)",
             })
            Exec(QLatin1String(sql));
        // This has to follow the inserts: the tests work out what should remain by taking rows
        // away from this picture.
        for (const QString &t : kDeletionTables)
            Before[t] = Rows(t);
    }
    // The rows of every table now, less those of Before that Gone selects.
    void ExpectOnlyGone(const std::map<QString, QStringList> &Gone)
    {
        // Works in both directions: a row that should have gone but is still there, and a row that
        // went without being named, each make the lists differ. A table that Gone does not name
        // must be unchanged.
        for (const QString &t : kDeletionTables) {
            // A copy, so Before stays whole and the check can be repeated within one test.
            QStringList expected = Before[t];
            auto it = Gone.find(t);
            if (it != Gone.end()) {
                // removeOne takes out a single copy, so equal rows are counted one by one. If it
                // finds nothing, Gone names a row that was never there, and the expectation itself
                // is wrong.
                for (const QString &row : it->second)
                    EXPECT_TRUE(expected.removeOne(row)) << t.toStdString() << ": " << row.toStdString();
            }
            EXPECT_EQ(Rows(t), expected) << t.toStdString();
        }
    }
    // Picks rows of the picture by a piece of their joined text, not by column. The bars in Part
    // keep a number from matching inside a longer one: "|3001|" does not match a value 13001. It
    // can still match the same number in another column, so the ids in SetUp are kept apart.
    QStringList Matching(const QString &Table, const QString &Part)
    {
        QStringList rows;
        for (const QString &row : Before[Table])
            if (row.contains(Part))
                rows << row;
        return rows;
    }

    // The rows of each table in kDeletionTables as they stood at the end of SetUp, under the
    // table's name.
    std::map<QString, QStringList> Before;
};

} // namespace

TEST_F(ConsumableRules, KindWordsAndListNumbers)
{
    struct Case {
        int type;
        const char *word;
        int list;
    };
    // 1 and 9 are both fertilisers, 9 being the liquid one. The type is taken as a whole and not
    // bit by bit: 3, which is 1 and 2 together, is neither a fertiliser nor a chemical and gets no
    // word and list -1, like the unknown 64.
    const Case cases[] = {{2, "Chemical", 3},
                          {1, "Fertiliser", 5},
                          {9, "Fertiliser", 5},
                          {4, "Sundry Item", 14},
                          {16, "livestock consumable", 23},
                          {32, "livestock consumable", 35},
                          {64, "", -1},
                          {3, "", -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(ConsumableKindWord(c.type), QLatin1String(c.word)) << c.type;
        EXPECT_EQ(ConsumableListNumber(c.type), c.list) << c.type;
        // A kind without a list has nothing to mark, and -1 cast to unsigned char would become
        // 255.
        if (c.list < 0)
            continue;
        // The list and the one after it are both marked up to date first, so the two checks below
        // can tell them apart. For a chemical these are 3 and 4: the change must make 3 stale and
        // leave 4 alone.
        ListRefresh::MarkListUpToDate(static_cast<unsigned char>(c.list), ListRefresh::ckPdkYear);
        ListRefresh::MarkListUpToDate(static_cast<unsigned char>(c.list + 1), ListRefresh::ckPdkYear);
        MarkConsumableListChanged(c.type);
        EXPECT_FALSE(ListRefresh::IsListUpToDate(static_cast<unsigned char>(c.list), ListRefresh::ckPdkYear));
        EXPECT_TRUE(ListRefresh::IsListUpToDate(static_cast<unsigned char>(c.list + 1), ListRefresh::ckPdkYear));
    }
}

TEST_F(ConsumableRules, DefaultsOfANewConsumableByKind)
{
    struct Case {
        int type;
        bool liquid;
        bool vitOnly;
        // field=value pairs, "<null>" for an empty field
        QStringList expected;
    };
    // Stands for the activity's ID, which is not known when the cases are written; it is looked up
    // once the defaults have been set.
    const QString feeding = QStringLiteral("<feeding>");
    // The liquid argument turns fertiliser type 1 into 9. The viticulture flag moves a chemical's
    // default rate type from 0 to 1. A "<null>" checks that a field is left empty and not filled
    // with a zero or an empty string.
    const Case cases[] = {
        {2, false, false, {"Type=2", "DefaultRateType=0", "IsContaminant=False", "ChemType=H"}},
        {2, false, true, {"Type=2", "DefaultRateType=1", "IsContaminant=False", "ChemType=H"}},
        {1, false, false, {"Type=1", "FertType=0", "ChemType=<null>"}},
        {1, true, false, {"Type=9", "FertType=0"}},
        {4, false, false, {"Type=4", "PurchUnits=<null>", "CurrentlyInUse=<null>"}},
        {16, false, false, {"Type=16", "PurchUnits=6", "ApplUnits=5", "CurrentlyInUse=True", "HGP=False"}},
        {32, false, false, {"Type=32", "PurchUnits=3", "ApplUnits=2", "CurrentlyInUse=True", "ActivityId=<feeding>"}},
    };
    for (const Case &c : cases) {
        const TVitOnlyByFlag edition;
        // Set for every case, false included, so the flag of the second case does not carry over
        // into the third.
        ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), c.vitOnly, MultiClient::CurrentClientID);
        TovTable table;
        table.SetDatabaseName(QStringLiteral("VekLocal"));
        table.SetTableName(QStringLiteral("Consumables"));
        table.Open();
        table.Insert();
        // The row is in insert state and the defaults go straight into its fields; nothing is
        // posted.
        SetNewConsumableDefaults(&table, c.type, c.liquid);
        for (const QString &pair : c.expected) {
            const QString field = pair.section(QLatin1Char('='), 0, 0);
            QString value = pair.section(QLatin1Char('='), 1);
            // Looked up only now, because setting the defaults of type 32 is what creates the
            // Feeding activity.
            if (value == feeding)
                value = Scalar(QStringLiteral("SELECT ActivityID FROM LS_Activity WHERE Activity = 'Feeding'"));
            TField *f = table.FieldByName(field);
            EXPECT_EQ(f->IsNull() ? QStringLiteral("<null>") : f->AsString(), value)
                << c.type << " " << field.toStdString();
        }
        // Drops the unposted row, so no case leaves a consumable behind for the next one.
        table.Cancel();
    }
    // The feed's activity was created once, on demand.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Activity WHERE Activity = 'Feeding'")),
              QStringLiteral("1"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConsumableRules, SavingStampsTheDateAndCompletesAChemical)
{
    struct Case {
        int type;
        const char *letter;
        const char *letterAfter;
        const char *rateTypeAfter;
    };
    // A chemical without a letter, or with just a space, becomes "H", while an "F" already there
    // is kept. An empty rate type becomes 0 for a chemical. The fertiliser in the last case gets
    // neither and keeps its rate type null.
    const Case cases[] = {{2, "", "H", "0"}, {2, " ", "H", "0"}, {2, "F", "F", "0"}, {1, "", "", "<null>"}};
    for (const Case &c : cases) {
        TovTable table;
        table.SetDatabaseName(QStringLiteral("VekLocal"));
        table.SetTableName(QStringLiteral("Consumables"));
        table.Open();
        table.Insert();
        table.FieldByName(QStringLiteral("Type"))->SetAsInteger(c.type);
        table.FieldByName(QStringLiteral("ChemType"))->SetAsString(QLatin1String(c.letter));
        // Read before the call and again after it: if midnight passes in between, the stamp may be
        // either day, and both are accepted.
        const TDateTime before = SysUtils::Date();
        PrepareConsumableForSave(&table);
        const TDateTime stamped = table.FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        EXPECT_TRUE(stamped == before || stamped == SysUtils::Date()) << c.type;
        // A TDateTime keeps the time of day in its fraction, so a stamp equal to its floor carries
        // no time.
        EXPECT_EQ(stamped, std::floor(stamped)) << "the date alone";
        EXPECT_EQ(table.FieldByName(QStringLiteral("ChemType"))->AsString(), QLatin1String(c.letterAfter));
        TField *rateType = table.FieldByName(QStringLiteral("DefaultRateType"));
        EXPECT_EQ(rateType->IsNull() ? QStringLiteral("<null>") : rateType->AsString(), QLatin1String(c.rateTypeAfter));
        table.Cancel();
    }
}

TEST_F(ConsumableRules, NameCheck)
{
    Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type) VALUES (3001, 'Roundup', 2)"));
    Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type) VALUES (3002, 'Éclat', 2)"));
    struct Case {
        const char *name;
        bool isNew;
        const char *oldName;
        const char *message;
    };
    // Names are compared trimmed and without regard to case, accented letters included: "éclat"
    // meets the stored "Éclat", and "roundup " is quoted back without its space. In an edit, a
    // name that differs from the old one only in case is the item itself, so "ROUNDUP" passes for
    // "Roundup"; "Roundup" typed over "Glyphosate" is a duplicate.
    const Case cases[] = {
        {"  ", true, "", "\"Chemical\" must have a value\n\nPlease try again."},
        {"roundup ", true, "", "Chemical \"roundup\" already exists\n\nPlease try again."},
        {"Glyphosate", true, "", ""},
        {"éclat", true, "", "Chemical \"éclat\" already exists\n\nPlease try again."},
        {"ROUNDUP", false, "Roundup", ""},
        {"Roundup", false, "Glyphosate", "Edited Chemical already exists\n\nPlease try again."},
        {"Glyphosate", false, "Roundup", ""},
        {"", false, "Roundup", "\"Chemical\" must have a value\n\nPlease try again."},
    };
    // The name and the message hold accented letters in UTF-8 and are decoded as such; the old
    // names are plain ASCII, for which Latin-1 gives the same text.
    for (const Case &c : cases)
        EXPECT_EQ(CheckConsumableName(QStringLiteral("Chemical"), QString::fromUtf8(c.name), c.isNew,
                                      QLatin1String(c.oldName)),
                  QString::fromUtf8(c.message))
            << c.name << "/" << c.isNew;
}

TEST_F(ConsumableRules, InventoryVarianceLimits)
{
    // Each row is type, letter, value limit and percentage limit. Types 1 and 4 have an empty
    // letter and type 9 a NULL one, because both have to serve a consumable that has no letter.
    for (const char *row :
         {"(2, 'H', 50, 10)", "(2, 'A', 20, 5)", "(1, '', 30, 7)", "(9, NULL, 40, 8)", "(4, '', 15, 3)"})
        Exec(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, PercentageTolerance) "
                            "VALUES ") +
             QLatin1String(row));
    struct Case {
        int type;
        const char *letter; // nullptr: NULL
        const char *ownValue;
        const char *ownPercentage;
        double value;
        double percentage;
    };
    // The consumable's own limits win one by one over those of its type and letter. Own value "0"
    // with no own percentage gives 0 and 10, so a zero counts as set and only NULL falls back. The
    // letter is matched trimmed and in either case, so " a " finds the row for 'A'. With no own
    // limit and no matching row, as for "S" or type 16, the limit is 0.
    const Case cases[] = {
        {2, "H", "NULL", "NULL", 50, 10},   {2, " a ", "NULL", "NULL", 20, 5},   {2, "h", "0", "NULL", 0, 10},
        {2, "H", "12", "2.5", 12, 2.5},     {2, "S", "NULL", "NULL", 0, 0},      {2, "Z", "NULL", "NULL", 0, 0},
        {2, nullptr, "NULL", "NULL", 0, 0}, {1, nullptr, "NULL", "NULL", 30, 7}, {9, "", "NULL", "NULL", 40, 8},
        {4, nullptr, "NULL", "1", 15, 1},   {16, nullptr, "NULL", "NULL", 0, 0}, {32, nullptr, "5", "NULL", 5, 0},
    };
    int id = 4000;
    for (const Case &c : cases) {
        ++id;
        // The own limits are pasted in as SQL text, so the word NULL becomes a real null and "0" a
        // real zero. A letter is quoted unless its pointer is null.
        Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type, ChemType, SOH_Value_Tolerance, "
                            "SOH_Percentage_Tolerance) VALUES (%1, 'Item %1', %2, %3, %4, %5)")
                 .arg(id)
                 .arg(c.type)
                 .arg(c.letter ? QStringLiteral("'%1'").arg(QLatin1String(c.letter)) : QStringLiteral("NULL"),
                      QLatin1String(c.ownValue), QLatin1String(c.ownPercentage)));
        const TInvTolerances t = GetInvTolerances(id);
        EXPECT_EQ(t.Value, c.value) << id << " type " << c.type;
        EXPECT_EQ(t.Percentage, c.percentage) << id << " type " << c.type;
    }
    // An ID with no consumable gives zero limits, the same answer as a consumable for which
    // nothing is set.
    const TInvTolerances none = GetInvTolerances(999999);
    EXPECT_EQ(none.Value, 0);
    EXPECT_EQ(none.Percentage, 0);
}

TEST_F(ConsumableDeletion, AChemicalGoesWithItsRecordsAndThePurchasesActiveIngredients)
{
    // One answer for each question: whether to delete at all, then whether to go on once the
    // number of rows is known.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(DeleteConsumable(nullptr, 3001, QStringLiteral("Roundup"), ctChemical));
    // Tables named whole hold rows of 3001 alone. Both inventory rows go, the purchase 71 and the
    // use 72, but of the active ingredients just the two of 71: the row under 72 stays because 72
    // is not a purchase.
    const std::map<QString, QStringList> gone = {
        {QStringLiteral("Consumables"), Matching(QStringLiteral("Consumables"), QStringLiteral("3001|"))},
        {QStringLiteral("ConsumablesActiveIngredients"), Before[QStringLiteral("ConsumablesActiveIngredients")]},
        {QStringLiteral("ConsumablesWHPperCrop"), Before[QStringLiteral("ConsumablesWHPperCrop")]},
        {QStringLiteral("ChemRecs"), Before[QStringLiteral("ChemRecs")]},
        {QStringLiteral("Inventory"), Matching(QStringLiteral("Inventory"), QStringLiteral("|3001|"))},
        {QStringLiteral("InvActiveIngredients"),
         Matching(QStringLiteral("InvActiveIngredients"), QStringLiteral("71|"))},
    };
    ExpectOnlyGone(gone);
    int removed = 0;
    for (const auto &[table, rows] : gone)
        removed += int(rows.size());
    // One consumable, one active ingredient, one withholding row, two chemical records, two
    // inventory rows and two inventory ingredients make 9. The fixed number guards the expectation
    // itself, in case Matching picks too few or too many rows.
    EXPECT_EQ(removed, 9);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a Chemical"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Delete the Chemical \"Roundup\" and all its "
                                                                 "associated data?")));
    // The count names exactly the rows that went.
    EXPECT_TRUE(Shell.Messages[1].Text.contains(QStringLiteral("\n\n%1\n\nDo you wish to proceed?").arg(removed)))
        << Shell.Messages[1].Text.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConsumableDeletion, NoAtEitherQuestionLeavesEveryRow)
{
    // The first round stops at the first question, the other two at the second, where Cancel must
    // count as No.
    for (const QList<int> &answers : {QList<int>{VekMessage::mrNo}, QList<int>{VekMessage::mrYes, VekMessage::mrNo},
                                      QList<int>{VekMessage::mrYes, VekMessage::mrCancel}}) {
        Shell.Messages.clear();
        Shell.MessageAnswers = answers;
        EXPECT_FALSE(DeleteConsumable(nullptr, 3001, QStringLiteral("Roundup"), ctChemical));
        // As many messages as answers: after a No to the first question the second must not be
        // asked.
        EXPECT_EQ(Shell.Messages.size(), answers.size());
        // With nothing named as gone, every listed table has to equal its picture from SetUp.
        ExpectOnlyGone({});
    }
}

TEST_F(ConsumableDeletion, TheSedrowickEditionAndOtherKindsKeepTheInventoryActives)
{
    // With this flag set, the chemical's purchase 71 keeps its active ingredients. The flag is
    // then cleared for Urea, whose purchase 73 keeps its own because it is a fertiliser, so each
    // deletion tests one of the two conditions.
    Version::Flags().LiteEdition = true;
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(DeleteConsumable(nullptr, 3001, QStringLiteral("Roundup"), ctChemical));
    Version::Flags().LiteEdition = false;
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(DeleteConsumable(nullptr, 3002, QStringLiteral("Urea"), ctFertiliser));
    // The messages of both deletions pile up: 0 and 1 belong to Roundup, so 2 is the first
    // question about Urea.
    EXPECT_EQ(Shell.Messages[2].Caption, QStringLiteral("Remove a Fertiliser"));
    // Between them the two deletions empty these six tables. InvActiveIngredients is not named, so
    // all four of its rows must still be there.
    ExpectOnlyGone({
        {QStringLiteral("Consumables"), Before[QStringLiteral("Consumables")]},
        {QStringLiteral("ConsumablesActiveIngredients"), Before[QStringLiteral("ConsumablesActiveIngredients")]},
        {QStringLiteral("ConsumablesWHPperCrop"), Before[QStringLiteral("ConsumablesWHPperCrop")]},
        {QStringLiteral("ChemRecs"), Before[QStringLiteral("ChemRecs")]},
        {QStringLiteral("FertRecs"), Before[QStringLiteral("FertRecs")]},
        {QStringLiteral("Inventory"), Before[QStringLiteral("Inventory")]},
    });
}

namespace {

namespace CF = CroppingFixture;

// A list item that records use, deleted with its data as the program is wired: each record goes through the
// records' own deletion.
class ItemInUseDeletion : public ConsumableRules {
protected:
    // The services are reset before the deletion is registered, so the test runs on a known wiring
    // whatever an earlier test left in the registry.
    void SetUp() override
    {
        ConsumableRules::SetUp();
        ListsTestSupport::RegisterClientTables();
        CF::Build();
        PABR::ResetPABRContext();
        RecDeleteServices::ResetServices();
        RecDelete::Register();
        // Job 1 gets a key for each kind of child row, and each key gets its rows: a target under
        // 901, spray and weather under 902, a batch under 903 and a year's share under 7100. A
        // deletion that forgets one of them leaves a row without its record.
        for (const char *sql : {
                 "UPDATE ChemRecs SET ChemRecsKey = 901, SprayID = 902, BatchID = 903, YearPCID = 7100 WHERE JobNo = 1",
                 "INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 901, 7)",
                 "INSERT INTO ChemRecsSpray (ClientID, SprayID, SprayerMethodID) VALUES (1, 902, 2)",
                 "INSERT INTO ChemRecsWeather (ClientID, SprayID, Temp) VALUES (1, 902, 21)",
                 "INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo) VALUES (1, 1, 903, 'B-1')",
                 "INSERT INTO YearAlloc (ClientID, YearPCID, [Year], Percent, TotCst, SrcTable) VALUES (1, 7100, "
                 "'2025', 40, 48, 'C')",
             })
            Exec(QLatin1String(sql));
        // The stored totals are worked out once from the records just built, so a later difference
        // comes from the deletion and not from totals that were out of date at the start. The crop
        // totals are done before the season's, the order Recomputed keeps too.
        const RecDeleteServices::TServices &s = Registry::Entry<RecDeleteServices::TServices>();
        s.RecalcCropStatsCosts(CF::PdkTop, CF::SeasonNew, QStringLiteral("#"), 0);
        s.UpdateFPYCosts(CF::PdkTop, CF::SeasonNew);
    }
    void TearDown() override
    {
        // The registry outlives the fixture; if this entry stayed, deletions in later tests would
        // also go through the records' own deletion.
        Registry::Entry<unDBDelete::TRecordsDeletion>() = nullptr;
        PABR::ResetPABRContext();
        ConsumableRules::TearDown();
    }
    // The paddock-season's crop and season totals as stored.
    static QStringList Totals()
    {
        // The same condition serves both tables. The crop rows come first, ordered by crop code,
        // then the season's row, so two readings can be compared as plain lists.
        const QString where = QStringLiteral(" WHERE PdkID = %1 AND [Year] = '%2'").arg(CF::PdkTop).arg(CF::SeasonNew);
        return QueryRows(QStringLiteral("SELECT CropCode, SeedCost, FertCost, ChemCost, FuelCosts, WorkCosts, "
                                        "LabrCosts FROM CropStats") +
                         where + QStringLiteral(" ORDER BY CropCode")) +
               QueryRows(QStringLiteral("SELECT Chem, Machinery, Fuel, Labour, Total FROM fpystats") + where);
    }
    // The same totals worked out afresh from the records there are.
    static QStringList Recomputed()
    {
        // Overwrites the stored totals before reading them. Whoever wants the totals as a deletion
        // left them must call Totals first and keep the result; otherwise both sides of the
        // comparison would be freshly worked out and always agree.
        const RecDeleteServices::TServices &s = Registry::Entry<RecDeleteServices::TServices>();
        s.RecalcCropStatsCosts(CF::PdkTop, CF::SeasonNew, QStringLiteral("#"), 0);
        s.UpdateFPYCosts(CF::PdkTop, CF::SeasonNew);
        return Totals();
    }
};

TEST_F(ItemInUseDeletion, RecordsGoWithTheirChildRowsAndSharesAndTheTotalsFollow)
{
    // The data must start without stray rows, or the same check after a deletion would prove
    // nothing; hence ASSERT.
    ASSERT_EQ(RecordIntegrity::DanglingRows(), QStringList());
    const QStringList before = Totals();
    // A known cost to begin with: had the crop no chemical cost, deleting the chemical could leave
    // the totals unchanged without anything being wrong.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT ChemCost FROM CropStats WHERE PdkID = %1 AND [Year] = '%2' AND CropCode = "
                                    "'A'")
                         .arg(CF::PdkTop)
                         .arg(CF::SeasonNew)),
              "120");

    // A chemical used by an actual record, a plan and a budget.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(DeleteConsumable(nullptr, CF::ConChem, QStringLiteral("Glyphosate"), ctChemical));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE ConID = %1").arg(CF::ConChem)), "0");
    EXPECT_EQ(RecordIntegrity::DanglingRows(), QStringList());
    const QStringList afterChemical = Totals();
    // The two checks belong together: the totals must have moved, and they must have moved to what
    // the remaining records give. The first alone would pass on wrong figures, the second alone on
    // a deletion that never changed a cost.
    EXPECT_NE(afterChemical, before);
    EXPECT_EQ(afterChemical, Recomputed());

    // A machine: its record's labour goes too, and the machinery costs with it.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    // The general deletion is called directly, with the field and value that select the machine's
    // rows; DeleteConsumable serves consumables alone.
    EXPECT_TRUE(unDBDelete::DeleteRecordWithAssociatedData(
        nullptr, QStringLiteral("Remove a Machine"), QStringLiteral("Machine"), QStringLiteral("Header"),
        QStringLiteral("MethodID"), QStringLiteral("2"), false, true));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachRecs WHERE MethodID = 2")), "0");
    EXPECT_EQ(RecordIntegrity::DanglingRows(), QStringList());
    const QStringList afterMachine = Totals();
    // Compared with the totals after the chemical had gone, so the difference is due to the
    // machine alone. Recomputed has rewritten them since, but to equal values, as checked above.
    EXPECT_NE(afterMachine, afterChemical);
    EXPECT_EQ(afterMachine, Recomputed());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
