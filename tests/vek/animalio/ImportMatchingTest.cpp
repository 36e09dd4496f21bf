// The matching engine without its screen: the options by kind, the dense column list, automatic matching, the
// remembered mappings, manual moves, the key panel, the shared value rules and the dispatch of the Import action.

#include "tests/support/HostileNames.h"
#include "tests/vek/animalio/AnimalIOFixture.h"

using namespace ImportMatching;
using AnimalFixture::VisualIDOf;

// Each kind is built from the same single record, and the state of its options is packed into one
// string, so a failure shows the whole set at once. "CN11 MO0 UV00 UD1 MA0" reads: create new
// checked and enabled, matched only off, update VIDs unchecked and disabled, update data visible,
// mob attributes hidden.
TEST_F(TAnimalIOFixture, OptionsFollowTheKind)
{
    SetColumns({{"VisualID", "Animal"}});
    // This ID must match no animal. When every incoming ID is matched, the model checks matched
    // only instead, and the table below would no longer show what depends on the kind.
    AddRecord({QStringLiteral("NEW-1")});
    struct TCase {
        int Kind;
        const char *Options; // create new (checked, enabled) matched only, update VIDs (checked, enabled), update data
                             // (visible), mob attributes group
    };
    const TCase cases[] = {
        {ikBPAnimals, "CN11 MO0 UV11 UD1 MA0"}, {ikBPEBVs, "CN11 MO0 UV00 UD0 MA0"},
        {ikBPWeights, "CN00 MO1 UV00 UD0 MA0"}, {ikCarcass, "CN11 MO0 UV11 UD1 MA0"},
        {ikCSVAnimals, "CN11 MO0 UV00 UD1 MA1"}, {ikLambPlan, "CN11 MO0 UV11 UD1 MA0"},
        {ikFixedWidth, "CN11 MO0 UV11 UD1 MA1"}, {ikPregTests, "CN00 MO1 UV00 UD0 MA0"},
        {ikTruTest, "CN11 MO0 UV00 UD1 MA0"},
    };
    for (const TCase &c : cases) {
        TImportMatchModel m(Inputs(c.Kind));
        m.Build();
        // The flags are cast to int so that each fills its place as a single digit, 0 or 1.
        EXPECT_EQ(QStringLiteral("CN%1%2 MO%3 UV%4%5 UD%6 MA%7")
                      .arg(int(m.CreateNew.Checked))
                      .arg(int(m.CreateNew.Enabled))
                      .arg(int(m.MatchedOnly.Checked))
                      .arg(int(m.UpdateVIDs.Checked))
                      .arg(int(m.UpdateVIDs.Enabled))
                      .arg(int(m.UpdateData.Visible))
                      .arg(int(m.AttribsVisible)),
                  QLatin1String(c.Options))
            << c.Kind;
    }
    EXPECT_EQ(KindOfFileImportType(0), ikCSVAnimals);
    EXPECT_EQ(KindOfFileImportType(5), ikTruTest);
    EXPECT_EQ(KindOfFileImportType(2), 0);
    EXPECT_EQ(KindOfFileImportType(4), 0);
}

TEST_F(TAnimalIOFixture, ColumnListIsMadeDenseInTheCallersList)
{
    // The positions 2 and 5 leave gaps at 1 and at 3 to 4. Two entries give two steps: the first
    // puts a NoField filler at position 1, the second finds Sex already at 2, and Score keeps its
    // 5.
    ColumnList.push_back({QStringLiteral("Sex"), TCSVObj(QStringLiteral("Animal"), 2, QStringLiteral("Sex"))});
    ColumnList.push_back({QStringLiteral("Score"), TCSVObj(QStringLiteral("Trait"), 5, QStringLiteral("Score"))});
    TImportMatchModel m(Inputs(ikCSVAnimals, -1));
    m.Build();
    QStringList columns;
    // The fixture's own list is read here, not one held by the model, because Build inserts the
    // filler into the list it was given.
    for (const TColumnEntry &e : ColumnList)
        columns << QStringLiteral("%1:%2:%3:%4").arg(e.Text, e.Column.ColumnType).arg(e.Column.ColumnPosition).arg(e.Column.FieldName);
    // As many steps as there were entries: the second gap stays.
    EXPECT_EQ(columns, (QStringList{":0:1:NoField", "Sex:Animal:2:Sex", "Score:Trait:5:Score"}));
}

TEST_F(TAnimalIOFixture, AutomaticMatchingTakesExactCaseAndReplacedTagsAndGoesOnPastDeadEnds)
{
    SetColumns({{"VisualID", "Animal"}});
    // Eight records, each of which must end up in exactly one place: three matched rows, three
    // unmatched IDs and two duplicates. Of a repeated ID, one copy goes through matching and the
    // other into the duplicates, whether the ID finds an animal (AF00002) or not (NEW1).
    for (const QString &id : {QStringLiteral("af00001"), VisualIDOf(2), VisualIDOf(2), QStringLiteral("NEW1"),
                              QStringLiteral("NEW1"), QStringLiteral("OLDGONE"), QStringLiteral("OLDTAG1"),
                              QStringLiteral("OLDTAG3")})
        AddRecord({id});
    TImportMatchModel m(Inputs());
    m.Build();
    // Exact and case matches, the replaced tag of animal 3 with its "*", the repeated IDs set aside; a replaced
    // tag whose animal is already matched (OLDTAG1) or gone (OLDGONE) stays unmatched and matching goes on.
    EXPECT_EQ(RowTexts(m), (QStringList{"AF00001=af00001", "AF00002=AF00002", "AF00003=OLDTAG3*"}));
    EXPECT_EQ(ListTexts(m.Unmatched()), (QStringList{"NEW1", "OLDGONE", "OLDTAG1"}));
    EXPECT_EQ(ListTexts(m.Duplicates()), (QStringList{"AF00002", "NEW1"}));
    EXPECT_EQ(m.TopRow(), 0);
    // The search ignores case and works on the shown text, so the "*" of a replaced tag is part of
    // it.
    EXPECT_EQ(m.FindRow(QStringLiteral("oldtag3*")), 2);
    EXPECT_TRUE(m.CreateNew.Checked);

    // Every incoming ID matched: only matched animals are imported.
    Records.clear();
    AddRecord({VisualIDOf(5)});
    TImportMatchModel all(Inputs());
    all.Build();
    EXPECT_TRUE(all.MatchedOnly.Checked);
    // Animal 5 sits in row 4, as rows count from 0. The top row is that of the first match, not
    // simply the first row.
    EXPECT_EQ(all.TopRow(), 4);
}

TEST_F(TAnimalIOFixture, MappingsAreSavedLoadedAndDeletedPerKindWithTheirTextsBound)
{
    SetColumns({{"VisualID", "Animal"}});
    const QStringList names = TestSupport::HostileNames();
    for (int i = 0; i < 3; ++i)
        AddRecord({names[i]});
    {
        // The model lives in its own block, so the ones built afterwards can get the mappings only
        // from the database.
        TImportMatchModel m(Inputs());
        m.Build();
        // The drops below address the list by index, so the test stops here if the list is not as
        // expected.
        ASSERT_EQ(ListTexts(m.Unmatched()).size(), 3);
        // "Jo;  O'Neil", "O'Neil \"Jo\"", "Say \"Hi\"" sorted; put onto animals 4 and 6.
        EXPECT_TRUE(m.DropFromList(0, 3));
        // Index 0 again: the first drop took its entry out of the list and the next one moved up.
        // The third name is never dropped, so no mapping is saved for it.
        EXPECT_TRUE(m.DropFromList(0, 5));
        m.MaintainMappings(TImportMatchModel::mmSave);
    }
    EXPECT_EQ(QueryRows("SELECT ImportType, SourceField, IncomingValue, MappedValue FROM ImportInfo ORDER BY MappedValue"),
              (QStringList{"7|VisualID|Jo;  O'Neil|AF00004", "7|VisualID|O'Neil \"Jo\"|AF00006"}));
    // The next import of the kind finds them; another kind does not.
    TImportMatchModel again(Inputs());
    again.Build();
    EXPECT_EQ(RowTexts(again), (QStringList{"AF00004=Jo;  O'Neil", "AF00006=O'Neil \"Jo\""}));
    TImportMatchModel other(Inputs(ikFixedWidth));
    other.Build();
    EXPECT_EQ(RowTexts(other), QStringList{});
    again.MaintainMappings(TImportMatchModel::mmDelete);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ImportInfo"), QStringLiteral("0"));
}

TEST_F(TAnimalIOFixture, ManualMovesKeepExactMatchesAndTheUpdateVIDsRule)
{
    SetColumns({{"VisualID", "Animal"}});
    AddRecord({VisualIDOf(1)});
    AddRecord({QStringLiteral("X-1")});
    AddRecord({QStringLiteral("X-2")});
    TImportMatchModel m(Inputs(ikFixedWidth));
    m.Build();
    ASSERT_EQ(RowTexts(m), QStringList{"AF00001=AF00001"});
    EXPECT_FALSE(m.ReturnToList(0)); // exact: fixed
    EXPECT_FALSE(m.CanDropOnRow(0));
    EXPECT_TRUE(m.DropFromList(0, 2));
    EXPECT_TRUE(m.UpdateVIDs.Checked);
    // Returning X-1 puts it back at index 0 and X-2 is at index 1 again, which the next two moves
    // rely on.
    EXPECT_TRUE(m.ReturnToList(2));
    EXPECT_FALSE(m.UpdateVIDs.Checked); // one on and back: count 0
    EXPECT_TRUE(m.ListItemToFirstFreeRow(1)); // X-2 into row 1, the first free
    EXPECT_TRUE(m.DropFromList(0, 3));
    EXPECT_EQ(RowTexts(m), (QStringList{"AF00001=AF00001", "AF00002=X-2", "AF00004=X-1"}));
    // Up from row 1 skips nothing above but the exact row 0: no neighbour.
    EXPECT_EQ(m.MoveMatch(1, -1), -1);
    // The result is the row the match has moved to. Row 2 is free, so X-2 goes there and row 1 is
    // left empty.
    EXPECT_EQ(m.MoveMatch(1, 1), 2);
    EXPECT_EQ(RowTexts(m), (QStringList{"AF00001=AF00001", "AF00003=X-2", "AF00004=X-1"}));
    EXPECT_TRUE(m.SwapRows(2, 3));
    EXPECT_FALSE(m.SwapRows(2, 0)); // never onto an exact match
    EXPECT_EQ(RowTexts(m), (QStringList{"AF00001=AF00001", "AF00003=X-1", "AF00004=X-2"}));
    // Moving and swapping leave the count alone: X-1 and X-2 count, the exact match in row 0 does
    // not.
    EXPECT_EQ(m.ManualCount(), 2);
    EXPECT_TRUE(m.ImportEnabled());
}

TEST_F(TAnimalIOFixture, KeyPanelCountsTheRecordsFoundByTheirKeys)
{
    SetColumns({{"AnimalID", "Animal"}, {"ElectronicID", "Animal"}});
    // Computer ID 2 is found and 77 is not; the third record has only an electronic ID, which is
    // found. Each key alone therefore finds one record, and both together find two, since either
    // key is enough.
    AddRecord({QStringLiteral("2"), QString()});
    AddRecord({QStringLiteral("77"), QString()});
    AddRecord({QString(), QStringLiteral("982000003")});
    struct TCase {
        int EID, CID;
        const char *Key, *Count;
    };
    // EID and CID are indexes into the columns set above, with -1 for a key that is not used.
    const TCase cases[] = {
        {-1, 0, "Animals matched on Computer ID", "1 of 3 animals have been matched on Computer ID"},
        {1, -1, "Animals matched on Electronic ID", "1 of 3 animals have been matched on Electronic ID"},
        {1, 0, "Animals matched on CID / EID", "2 of 3 animals have been matched on CID / EID"},
    };
    for (const TCase &c : cases) {
        TImportMatchModel m(Inputs(ikCSVAnimals, -1, c.EID, c.CID));
        m.Build();
        EXPECT_TRUE(m.KeyPanelVisible);
        EXPECT_EQ(m.KeyLabel, QLatin1String(c.Key));
        EXPECT_EQ(m.MatchCountLabel, QLatin1String(c.Count));
        EXPECT_FALSE(m.ListsEnabled());
        EXPECT_FALSE(m.InfoVisible);
    }
}

TEST(ImportValues, SharedValueRules)
{
    struct TCase {
        const char *Text;
        int YesNo; // -1 not one
        bool Number;
    };
    // "1" and "0" are both numbers and yes/no values. "1e309" is beyond the range of a double and
    // is refused like "NaN", and empty text is neither a number nor a yes/no value.
    const TCase cases[] = {{"y", 1, false},    {"TRUE", 1, false}, {"1", 1, true},     {"t", 1, false},
                           {"No", 0, false},   {"f", 0, false},    {"0", 0, true},     {"maybe", -1, false},
                           {"1e309", -1, false}, {"NaN", -1, false}, {"-2.5", -1, true}, {"", -1, false}};
    for (const TCase &c : cases) {
        bool v = false;
        const bool known = TImportMatchModel::ParseYesNo(QLatin1String(c.Text), v);
        // The parsed value counts only if parsing succeeded: "No" gives 0, while "maybe" gives -1
        // whatever v holds.
        EXPECT_EQ(known ? int(v) : -1, c.YesNo) << c.Text;
        EXPECT_EQ(TImportMatchModel::IsValidTraitValue(QLatin1String(c.Text), 0), c.Number) << c.Text;
        EXPECT_EQ(TImportMatchModel::IsValidTraitValue(QLatin1String(c.Text), 3), c.YesNo >= 0) << c.Text;
        // Trait type 1 takes any of these texts, even the empty one; type 0 wants a number and
        // type 3 a yes/no value.
        EXPECT_TRUE(TImportMatchModel::IsValidTraitValue(QLatin1String(c.Text), 1));
        EXPECT_EQ(TImportMatchModel::IsValidFieldValue(QLatin1String(c.Text), ftFloat), c.Number) << c.Text;
    }
    EXPECT_TRUE(TImportMatchModel::IsValidFieldValue(QStringLiteral("12"), ftInteger));
    EXPECT_FALSE(TImportMatchModel::IsValidFieldValue(QStringLiteral("1.5"), ftInteger));
    EXPECT_TRUE(TImportMatchModel::IsValidFieldValue(QStringLiteral("anything"), ftString));
}

TEST_F(TAnimalIOFixture, ImportAsksThenKeepsMappingsAndRunsTheKindsWriter)
{
    SetColumns({{"VisualID", "Animal"}});
    AddRecord({QStringLiteral("X-1")});
    QStringList ran;
    auto &writers = ImportWriters();
    // This is a copy, not a reference. The writer table outlives the test, and the lambda put into
    // it refers to the local list ran, so the table must be restored before the test ends.
    const auto saved = writers;
    writers[ikLambPlan] = [&](TImportMatchModel &m) { ran << QStringLiteral("8:%1").arg(m.Rows().size()); };
    TImportMatchModel m(Inputs(ikLambPlan));
    m.Build();
    m.DropFromList(0, 1);
    m.UpdateVIDs.Checked = false;
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    EXPECT_FALSE(m.Import()); // No: nothing
    EXPECT_EQ(ran, QStringList{});
    EXPECT_TRUE(m.Import());
    writers = saved;
    // The writer ran once, for the confirmed import only. It sees all ten rows of the model, not
    // just the one that has a match.
    EXPECT_EQ(ran, QStringList{"8:10"});
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Do you wish to proceed?"));
    // Import saved the mapping itself, without a call to MaintainMappings: X-1 was dropped on row
    // 1, which is AF00002.
    EXPECT_EQ(QueryRows("SELECT ImportType, IncomingValue, MappedValue FROM ImportInfo"), QStringList{"8|X-1|AF00002"});
}
