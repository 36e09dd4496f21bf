// The record dialogs of the master lists (growth stages, monitoring items, harvest monitoring items, targets,
// nutrients), giving a crop its standard stages, and removing a target with everything that refers to it.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/shell/Initialise.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace MasterItemDialogs;

namespace {

// Gives every master list a few named rows and drives the shared item dialog over real tables. A
// test opens a table, moves it to a record when editing, registers a handler through Answer and
// calls the add, edit or remove function with that table. The handler plays the user inside the
// modal run, and its result decides whether the function goes on to save. Notes and questions are
// collected by the Shell for checking afterwards.
class MasterItems : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        // The flag is global, so its old value is kept for TearDown before the tests switch the
        // code row on.
        m_showCACode = Initialise::ShowCACode;
        Initialise::ShowCACode = true;
        // Sets the counter for new keys. The first item added in a test gets 5000 and the
        // following ones 5001 and 5002, whichever table they go into. The seeded ids lie far
        // below, so an added row cannot collide with them.
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        for (const char *sql : {
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName) VALUES (5, 'Flowering', 'FLO')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName) VALUES (6, 'Tillering', 'TIL')",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (20, 'Plant Count', 'PC')",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (21, 'Height', 'HT')",
                 "INSERT INTO HarvMonMaster (HarvMonID, Item, ShortName) VALUES (30, 'Moisture', 'MO')",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (40, 'Rust', 'RU', 0)",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (41, 'Aphid', 'AP', 1)",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (42, 'Ryegrass', 'RY', 2)",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (50, 'Nitrogen', 'N')",
             })
            Exec(QLatin1String(sql));
    }
    void TearDown() override
    {
        // Removed first, because the installed runner may hold a handler that refers to local
        // variables of a test that has already ended.
        KeyForms::SetModalRunner(nullptr);
        Initialise::ShowCACode = m_showCACode;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Returns an open table owned by the caller. The dialog functions work on its current record,
    // so a test that edits or removes must call Locate on this same object.
    static std::unique_ptr<TovTable> Table(const QString &Name)
    {
        auto table = std::make_unique<TovTable>();
        table->SetDatabaseName(QStringLiteral("VekLocal"));
        table->SetTableName(Name);
        table->Open();
        return table;
    }

    // Each dialog shown is answered by Act; the dialog counts as cancelled when Act leaves it open.
    void Answer(std::function<void(TMasterItemDialog *)> Act)
    {
        // The handler is copied into the runner, which stays installed and serves later dialogs
        // until another Answer or TearDown replaces it.
        KeyForms::SetModalRunner([Act](QDialog *Dialog) {
            auto *form = qobject_cast<TMasterItemDialog *>(Dialog);
            EXPECT_NE(form, nullptr);
            // EXPECT_NE records a failure but carries on, so this return is what prevents a null
            // form from being used below.
            if (!form)
                return 2;
            // Clears any earlier result, so a value other than 0 afterwards was set while the
            // handler ran.
            form->setResult(0);
            Act(form);
            // An OK that is refused leaves the result at 0, and nobody is there to correct the
            // entry. Returning 2 ends the run as a cancel instead of waiting for input.
            return form->result() == 0 ? 2 : form->result();
        });
    }

    QStringList NoteTexts() const
    {
        QStringList texts;
        for (const VekMessage::TMessageRequest &m : Shell.Messages)
            texts << m.Text;
        return texts;
    }

private:
    bool m_showCACode = false;
};

} // namespace

TEST_F(MasterItems, EachMemberChecksInItsOwnOrderWithItsOwnTexts)
{
    // An item without a name lets the order show: crop monitoring items look for a duplicate first.
    Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (9, ' ')"));
    // With a blank name already stored, " " is both empty and a duplicate. The note then tells
    // which check came first: monitoring items report the duplicate, while growth stages, which
    // have such a row too, report the missing value.
    Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (29, ' ')"));
    Exec(QStringLiteral("INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (49, ' ', 0)"));
    const QString again = QStringLiteral("\n\nPlease try again.");
    struct Case {
        TMember member;
        int kind;     // targets: 0 pests and diseases, 1 weeds
        int editKey;  // 0: add
        QString name;
        int type;     // target type chosen, -1 none
        QString note; // empty: accepted
        QString stored;
    };
    // For an edit, the last column is the name the record must hold afterwards, also when the
    // change was refused. For a refused add it is not read. The order of rows matters for growth
    // stage 6: the refused "Flowering" must leave "Tillering", which the next row then changes to
    // capitals. "Mildew" passes the name checks and so reaches the one for a missing type, and "
    // Zinc  " must be stored without its spaces.
    const Case cases[] = {
        {mGrowthStage, 0, 0, " ", -1, "\"Growth Stage\" must have a value", ""},
        {mGrowthStage, 0, 0, "FLOWERING", -1, "Growth Stage \"FLOWERING\" already exists", ""},
        {mGrowthStage, 0, 6, "Flowering", -1, "Edited Growth Stage already exists", "Tillering"},
        {mGrowthStage, 0, 6, "TILLERING", -1, "", "TILLERING"},
        {mCMonItem, 0, 0, " ", -1, "Crop Monitoring Item \" \" already exists", ""},
        {mCMonItem, 0, 0, "", -1, "\"Crop Monitoring Item\" must have a value", ""},
        {mCMonItem, 0, 0, "HEIGHT", -1, "Crop Monitoring Item \"HEIGHT\" already exists", ""},
        {mCMonItem, 0, 21, "Plant Count", -1, "Edited Crop Monitoring Item already exists", "Height"},
        {mHarvMonItem, 0, 0, " ", -1, "\"Harvest Monitoring Item\" must have a value", ""},
        {mTarget, 0, 0, " ", 0, "Item \" \" already exists", ""},
        {mTarget, 0, 0, "", 0, "\"Item\" must have a value", ""},
        {mTarget, 0, 0, "Mildew", -1, "\"Item Type\" must have a value", ""},
        // Names are unique over every kind of target.
        {mTarget, 0, 0, "RYEGRASS", 1, "Item \"RYEGRASS\" already exists", ""},
        {mTarget, 0, 41, "Rust", 1, "Edited Item already exists", "Aphid"},
        {mNutrient, 0, 0, "NITROGEN", -1, "Nutrient \"NITROGEN\" already exists", ""},
        {mNutrient, 0, 0, "  Zinc  ", -1, "", "Zinc"},
    };
    for (const Case &c : cases) {
        const std::string at = std::to_string(c.member) + "/" + c.name.toStdString();
        Shell.Messages.clear();
        // The member's description supplies the table, key and name fields, so the same loop and
        // the same queries serve all the lists.
        const TMasterMember m = Member(c.member, c.kind);
        std::unique_ptr<TovTable> table = Table(m.Table);
        if (c.editKey) {
            // The edit functions take the table's current record, so a failed search must stop the
            // test here or the wrong row would be edited.
            ASSERT_TRUE(table->Locate(m.KeyField, c.editKey)) << at;
        }
        Answer([&](TMasterItemDialog *form) {
            form->SetNameText(c.name);
            // The type list is missing for members without types. Setting index -1 leaves a target
            // without a type, which is how the "Item Type" note is provoked.
            if (form->cbPests())
                form->cbPests()->setCurrentIndex(c.type);
            form->btOKClick();
        });
        bool ok = false;
        switch (c.member) {
        case mGrowthStage: ok = c.editKey ? EditGrowthStage(table.get()) : AddGrowthStage(table.get()); break;
        case mCMonItem: ok = c.editKey ? EditMonItem(table.get()) : AddMonItem(table.get()); break;
        case mHarvMonItem: ok = c.editKey ? EditHarvMonItem(table.get()) : AddHarvMonItem(table.get()); break;
        case mTarget: ok = c.editKey ? EditTargetItem(table.get()) : AddTargetItem(table.get(), c.kind); break;
        case mNutrient: ok = c.editKey ? EditMasterNutrient(table.get()) : AddMasterNutrient(table.get()); break;
        case mPestStage: ok = c.editKey ? EditPestGrowthStage(table.get()) : AddPestGrowthStage(table.get()); break;
        }
        EXPECT_EQ(ok, c.note.isEmpty()) << at;
        // Comparing whole lists demands exactly one note for a refused entry and none for an
        // accepted one, so a check that fails must stop those after it.
        EXPECT_EQ(NoteTexts(), c.note.isEmpty() ? QStringList() : QStringList{c.note + again}) << at;
        if (c.note.isEmpty()) {
            // The query returns the text as stored and the comparison in C++ respects case, so
            // "TILLERING" would not pass if the row still read "Tillering".
            EXPECT_EQ(Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = '%3'").arg(m.NameField, m.Table, c.stored)),
                      c.stored)
                << at;
        }
        if (c.editKey) {
            // Looks the record up by key, which also covers refused edits: the old name must still
            // be there.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                 .arg(m.NameField, m.Table, m.KeyField)
                                 .arg(c.editKey)),
                      c.stored)
                << at;
        }
        for (const VekMessage::TMessageRequest &r : Shell.Messages)
            EXPECT_EQ(r.Heading, QStringLiteral("Please Note")) << at;
    }
}

TEST_F(MasterItems, NewItemsTakeTheNextIDAndTargetsTheirKindsType)
{
    struct Case {
        TMember member;
        int kind;
        int typeChosen;
        QString name;
        QString check;
        QString expected;
    };
    // The expected ids follow the order of the cases, since all three adds draw from one counter
    // although they go into two tables. Moving a case or adding one shifts the numbers after it.
    const Case cases[] = {
        {mGrowthStage, 0, -1, "Heading", "SELECT GrowthID FROM GrowthStagesMaster WHERE Stage = 'Heading'", "5000"},
        // A weed is stored as type 2 whatever the hidden type list holds.
        {mTarget, 1, 1, "Wild Oats", "SELECT ItemID & '|' & ItemType FROM TargetsList WHERE ItemName = 'Wild Oats'",
         "5001|2"},
        {mTarget, 0, 0, "Septoria", "SELECT ItemID & '|' & ItemType FROM TargetsList WHERE ItemName = 'Septoria'",
         "5002|0"},
    };
    for (const Case &c : cases) {
        const TMasterMember m = Member(c.member, c.kind);
        std::unique_ptr<TovTable> table = Table(m.Table);
        Answer([&](TMasterItemDialog *form) {
            form->SetNameText(c.name);
            if (form->cbPests())
                form->cbPests()->setCurrentIndex(c.typeChosen);
            form->btOKClick();
        });
        const bool ok = c.member == mTarget ? AddTargetItem(table.get(), c.kind) : AddGrowthStage(table.get());
        EXPECT_TRUE(ok) << c.name.toStdString();
        EXPECT_EQ(Scalar(c.check), c.expected) << c.name.toStdString();
    }
}

// The name stays as it was, so the type is the single change. Aphid goes from type 1 to type 0,
// and the dialog must save this although no new name is there to be checked.
TEST_F(MasterItems, EditingATargetsTypeAlonePostsAtOnceAndMarksItsList)
{
    std::unique_ptr<TovTable> table = Table(QStringLiteral("TargetsList"));
    ASSERT_TRUE(table->Locate(QStringLiteral("ItemID"), 41));
    Answer([](TMasterItemDialog *form) {
        // The runner calls the handler without showing the dialog, so isVisible would be of no use
        // here; isHidden asks for the state of the box itself.
        EXPECT_FALSE(form->cbPests()->isHidden());
        form->cbPests()->setCurrentIndex(0);
        form->btOKClick();
        // Posted by the dialog itself, before the record dialog's own post.
        EXPECT_TRUE(form->ListChanged());
    });
    EXPECT_TRUE(EditTargetItem(table.get()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemType FROM TargetsList WHERE ItemID = 41")), QStringLiteral("0"));
}

TEST_F(MasterItems, DefaultShortNamesFollowEachMembersRule)
{
    struct Case {
        TMember member;
        QString name;
        QString shortName;
    };
    // The growth stage results hold just the letters among the first three characters: "B  " gives
    // "B" and a leading tab leaves "Xy", while "A.b" gives "AB" with a second capital. The other
    // members keep three characters as they stand, so the dot in "Pl." survives.
    const Case cases[] = {
        {mGrowthStage, "A.b:c", "AB"},      {mGrowthStage, "\tXyz", "Xy"},   {mGrowthStage, "B  d", "B"},
        {mCMonItem, "Pl.ant", "Pl."},       {mNutrient, "Zinc", "Zin"},      {mTarget, "Wild Oats", "Wil"},
        {mHarvMonItem, "Screenings", "Scr"},
    };
    for (const Case &c : cases) {
        const TMasterMember m = Member(c.member);
        std::unique_ptr<TovTable> table = Table(m.Table);
        // The dialog is built directly on a record being added. Cancelling at the end of the loop
        // drops that record, so no row is written.
        table->Append();
        TMasterItemDialog form(m, table.get(), false);
        form.SetNameText(c.name);
        form.NameExit();
        EXPECT_EQ(form.edtShortName()->text(), c.shortName) << c.name.toStdString();
        // A short name already typed stays.
        form.edtShortName()->setText(QStringLiteral("QQ"));
        // Leaving the name box a second time with the same name must not bring the default back
        // over the user's own text.
        form.NameExit();
        EXPECT_EQ(form.edtShortName()->text(), QStringLiteral("QQ"));
        table->Cancel();
    }
}

TEST_F(MasterItems, TheGrowthStageDialogSuggestsStandardStagesNotYetInTheMasterList)
{
    // The standard stages live in a separate database. Flowering is there in capitals to match a
    // master stage, and Grain Fill appears twice, once with outer spaces and once with another
    // capital, so both trimming and comparison without regard to case are tested.
    for (const char *sql : {"INSERT INTO CropGrowthStages VALUES ('Cereal', 'FLOWERING')",
                            "INSERT INTO CropGrowthStages VALUES ('Cereal', ' Grain Fill ')",
                            "INSERT INTO CropGrowthStages VALUES ('Legume', 'Grain fill')",
                            "INSERT INTO CropGrowthStages VALUES ('Legume', 'Podding')"})
        Exec(QLatin1String(sql), QStringLiteral("VEKCBLocal"));
    std::unique_ptr<TovTable> table = Table(QStringLiteral("GrowthStagesMaster"));
    ASSERT_TRUE(table->Locate(QStringLiteral("GrowthID"), 6));
    table->Edit();
    TMasterItemDialog form(Member(mGrowthStage), table.get(), true);
    // Flowering drops out because the master list has it, and the two spellings of Grain Fill
    // become one, in the trimmed form of the first.
    EXPECT_EQ(form.Suggestions(), (QStringList{"Grain Fill", "Podding"}));
    QStringList items;
    for (int i = 0; i < form.edtGS()->count(); ++i)
        items << form.edtGS()->itemText(i);
    // The list box also offers the edited record's own name, Tillering, which is not a suggestion.
    // Flowering belongs to another master stage and must not appear.
    EXPECT_EQ(items, (QStringList{"Grain Fill", "Podding", "Tillering"}));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit a Growth Stage"));
    table->Cancel();
}

TEST_F(MasterItems, WithoutCodesTheDialogHasNoCodeRowAndIsShorter)
{
    std::unique_ptr<TovTable> table = Table(QStringLiteral("MasterNutrients"));
    table->Append();
    int heights[2];
    for (const bool show : {true, false}) {
        // The flag must be set before the dialog is built, and each pass builds a new one. Slot 0
        // keeps the height with the code row and slot 1 the height without it.
        Initialise::ShowCACode = show;
        TMasterItemDialog form(Member(mNutrient), table.get(), false);
        // isVisibleTo asks whether the box would show if the dialog did, which works although this
        // dialog is never opened.
        EXPECT_EQ(form.edtCACode()->isVisibleTo(&form), show);
        EXPECT_EQ(form.lblCACode()->isVisibleTo(&form), show);
        heights[show ? 0 : 1] = form.height();
    }
    EXPECT_LT(heights[1], heights[0]);
    table->Cancel();
}

TEST_F(MasterItems, AddingStandardStagesToACropCountsOnlyNewCropStages)
{
    Exec(QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID) VALUES (1, 6)"));
    // The crop already has Tillering, and the empty name is skipped. Flowering exists in the
    // master list and needs just a crop row, while Grain Fill needs a new master stage as well, so
    // two crop rows are counted.
    EXPECT_EQ(AddGrowthStagesToCrop(1, {" FLOWERING", "Tillering", "Grain Fill", ""}), 2);
    // Other capitals must find the rows made by the first call, so nothing is added and the count
    // is 0.
    EXPECT_EQ(AddGrowthStagesToCrop(1, {"flowering", "Tillering", "grain fill"}), 0);
    // One master stage per name whatever its case; the crop's rows start at day 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStagesMaster")), QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Stage FROM GrowthStagesMaster WHERE GrowthID = 5000")),
              QStringLiteral("Grain Fill"));
    // Stages 5 and 5000 are the two rows just added; a sum of 0 fits their starting at day 0. The
    // seeded Tillering row is left out here and brings the crop's total to three below.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Sum(DaysFromOrigin) FROM GrowthStages WHERE CropID = 1 "
                                    "AND GrowthID IN (5, 5000)")),
              QStringLiteral("2|0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID = 1")), QStringLiteral("3"));
}

namespace {

// A target used everywhere a record can name it, and rows of other lists that share its ID.
class TargetRemoval : public MasterItems {
protected:
    void SetUp() override
    {
        MasterItems::SetUp();
        // The removal finds the records to delete through this list of references between tables,
        // so it has to be loaded before a target can be removed with its dependants.
        ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
        // Number 40 is used on purpose for a target, a monitoring item and a growth stage. A
        // removal that matched on the number without regard to what the column refers to would
        // take rows of the other lists and show up in the snapshot. Target 41 has rows of its own
        // in two tables that must also stay.
        for (const char *sql : {
                 "INSERT INTO ChemRecsTgt (ChemRecsKey, TargetID) VALUES (1, 40)",
                 "INSERT INTO ChemRecsTgt (ChemRecsKey, TargetID) VALUES (2, 41)",
                 "INSERT INTO ChemicalMixesTargets (MixID, ItemID) VALUES (3, 40)",
                 "INSERT INTO PestList (CropID, PestID) VALUES (1, 40)",
                 "INSERT INTO PestList (CropID, PestID) VALUES (1, 41)",
                 // A weed count and a pest count name the target; a crop observation names monitoring item 40.
                 "INSERT INTO CMonRecs (JobNo, CmonType, ProblemID) VALUES (7, 1, 40)",
                 "INSERT INTO CMonRecs (JobNo, CmonType, ProblemID) VALUES (8, 2, 40)",
                 "INSERT INTO CMonRecs (JobNo, CmonType, ProblemID, ItemID) VALUES (9, 0, 40, 40)",
                 "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (40, 'Vigour')",
                 "INSERT INTO CMonItems (CropID, ItemID) VALUES (1, 40)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (40, 'Emergence')",
             })
            Exec(QLatin1String(sql));
        // This reference sits in the separate work database, so the removal has to reach beyond
        // the main one.
        Exec(QStringLiteral("INSERT INTO ChemRecsTgtWork (ChemRecsKey, TargetID) VALUES (1, 40)"),
             QStringLiteral("VekWorkLocal"));
    }

    // Nine counts in a fixed order: the target, spray lines, mix lines, crop pests, monitoring
    // records, monitoring item 40, crop monitoring items, growth stage 40 and work lines. The last
    // needs its own query because it is in another database.
    QString Snapshot()
    {
        return Scalar(QStringLiteral(
                   "SELECT (SELECT Count(*) FROM TargetsList WHERE ItemID = 40) & '|' & (SELECT Count(*) FROM "
                   "ChemRecsTgt) & '|' & (SELECT Count(*) FROM ChemicalMixesTargets) & '|' & (SELECT Count(*) FROM "
                   "PestList) & '|' & (SELECT Count(*) FROM CMonRecs) & '|' & (SELECT Count(*) FROM CMonItemsMaster "
                   "WHERE ItemID = 40) & '|' & (SELECT Count(*) FROM CMonItems) & '|' & (SELECT Count(*) FROM "
                   "GrowthStagesMaster WHERE GrowthID = 40)")) +
               QLatin1Char('|') + Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecsTgtWork"), QStringLiteral("VekWorkLocal"));
    }
};

} // namespace

TEST_F(TargetRemoval, RemovingATargetTakesEveryRecordThatNamesItAndNothingElse)
{
    const QString before = Snapshot();
    // Pins the starting counts, so the snapshot after the removal can be read as a difference.
    // Spray lines, for example, go from 2 to 1.
    EXPECT_EQ(before, QStringLiteral("1|2|1|2|3|1|1|1|1"));
    std::unique_ptr<TovTable> table = Table(QStringLiteral("TargetsList"));
    ASSERT_TRUE(table->Locate(QStringLiteral("ItemID"), 40));
    // Two answers for two questions: the first asks about the item, the second names the number of
    // records.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(RemoveTargetItem(table.get()));
    // The target, its spray line, mix line, crop pest row and two target counts; the observation, the monitoring
    // item and the growth stage that share its number stay, as does the other target's spray line.
    EXPECT_EQ(Snapshot(), QStringLiteral("0|1|0|1|1|1|1|1|0"));
    // Job 9 also holds 40 in ProblemID, so that column alone does not make a record belong to the
    // target. Its CmonType of 0 marks it as a crop observation, and it must stay.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT JobNo FROM CMonRecs")), QStringLiteral("9"));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Delete the Item \"Rust\" and all its associated")));
    // Six equals the rows that leave the main database between the two snapshots, 1 + 1 + 1 + 1 +
    // 2. The line in the work database would make it seven.
    EXPECT_TRUE(Shell.Messages[1].Text.contains(QStringLiteral("\n\n6\n\nDo you wish to proceed?")))
        << Shell.Messages[1].Text.toStdString();
    EXPECT_EQ(Shell.Messages[1].Caption, QStringLiteral("Remove a Item"));
}

TEST_F(TargetRemoval, DecliningEitherQuestionOrAFailureHalfWayLeavesEveryRow)
{
    // Taken once for all cases. No case may change a row, so each one starts from the same data as
    // the one before.
    const QString before = Snapshot();
    struct Case {
        QList<int> answers;
        bool failInPestList;
    };
    // The failing case comes last because the reference it adds stays in place and would also
    // break any removal tried after it. Cancel at the second question has to count as a refusal,
    // just like No.
    const Case cases[] = {{{VekMessage::mrNo}, false},
                          {{VekMessage::mrYes, VekMessage::mrNo}, false},
                          {{VekMessage::mrYes, VekMessage::mrCancel}, false},
                          {{VekMessage::mrYes, VekMessage::mrYes}, true}};
    for (const Case &c : cases) {
        // A reference through a column the table lacks fails in PestList, after the tables before it.
        if (c.failInPestList)
            Exec(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey, ForeignKeyTable, "
                                "ForeignKeyField) VALUES ('PestList', 'Missing', 0, 0, 'TargetsList', 'ItemID')"),
                 QStringLiteral("VEKQueriesLocal"));
        std::unique_ptr<TovTable> table = Table(QStringLiteral("TargetsList"));
        ASSERT_TRUE(table->Locate(QStringLiteral("ItemID"), 40));
        Shell.MessageAnswers = c.answers;
        Shell.Traps.clear();
        EXPECT_FALSE(RemoveTargetItem(table.get()));
        // For the failing case this means that deletions already made in earlier tables were
        // undone, in the work database as well as the main one.
        EXPECT_EQ(Snapshot(), before);
        // A refusal is an ordinary outcome and raises no trap; the failed delete must raise
        // exactly one. Both return false, so the trap count tells them apart.
        EXPECT_EQ(Shell.Traps.size(), c.failInPestList ? 1 : 0);
    }
}
