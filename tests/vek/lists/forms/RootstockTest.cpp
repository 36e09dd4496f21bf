// The vineyard lists: the clone and rootstock names unique where they must be, the variety list of an ordinary
// dataset (viticulture varieties and varieties with clones), the grape varieties of a viticulture-only dataset,
// and what a user without write access may do.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/lists/forms/CloneName.h"
#include "vek/lists/forms/Rootstock.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/vineyard/ViticultureConfigCopy.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

using ListsTestSupport::RowsOf;

namespace {

// Each test starts from the same small vineyard dataset, entered by an administrator. The modal
// dialogs are answered by a function handed to KeyForms, so a test has to install its answer
// before it calls the method that opens a dialog. What the user would have been told is read back
// through Notes, and the stored result through SQL.
class RootstockTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::SetUserIsAdmin(true);
        // The rows are picked for their contrasts. Clone PT23 exists under both varieties of crop
        // 3, wheat variety 51 has a clone while 52 has none, and Shiraz is current while Merlot is
        // not. The 900 in Formulae is where new IDs start: the first row a test adds gets 900, the
        // next 901, whichever of the two tables it goes to.
        for (const char *sql : {
                 "INSERT INTO Formulae (PrimaryId, JobId) VALUES (900, 0)",
                 "INSERT INTO Units (UnitID, Unit, LongUnit, Type, ClientID) VALUES (7, 'pl', 'Plants', 'C', 1)",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, Viticulture, PlantUnits) VALUES "
                 "(1, -999, 'Grapes (master)', True, 7)",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, Viticulture, PlantUnits) VALUES "
                 "(1, 3, 'Wine Grapes', True, 7)",
                 "INSERT INTO CropNames (ClientID, CropID, CropName, Viticulture, PlantUnits) VALUES "
                 "(1, 5, 'Wheat', False, 7)",
                 "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety, SeedCost, SeedCostUnit, IsCurrent) "
                 "VALUES (1, 31, 3, 'Shiraz', 2.5, 7, True)",
                 "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety, SeedCost, SeedCostUnit, IsCurrent) "
                 "VALUES (1, 32, 3, 'Merlot', 3, 7, False)",
                 "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 51, 5, 'Janz')",
                 "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 52, 5, 'Mace')",
                 "INSERT INTO Vit_Clones (CloneID, VarietyID, Clone, ClientID) VALUES (101, 31, 'BVRC12', 1)",
                 "INSERT INTO Vit_Clones (CloneID, VarietyID, Clone, ClientID) VALUES (102, 31, 'PT23', 1)",
                 "INSERT INTO Vit_Clones (CloneID, VarietyID, Clone, ClientID) VALUES (103, 32, 'PT23', 1)",
                 "INSERT INTO Vit_Clones (CloneID, VarietyID, Clone, ClientID) VALUES (104, 51, 'Odd', 1)",
                 "INSERT INTO Vit_Rootstocks (RootstockID, Rootstock, ClientID) VALUES (201, 'Ramsey', 1)",
                 "INSERT INTO Vit_Rootstocks (RootstockID, Rootstock, ClientID) VALUES (202, '1103 Paulsen', 1)",
             })
            Exec(QLatin1String(sql));
    }
    // Undoes the state that is not held by the fixture object: the dialog runner, the parameter
    // list and the user flags. Left alone, a read-only user or an old dialog answer would reach
    // the next test.
    void TearDown() override
    {
        // The runner may hold references to locals of the test body, as the last test's does, so
        // it must be gone before anything else opens a dialog.
        KeyForms::SetModalRunner(nullptr);
        Global::ClearParamList();
        UserCaps::ResetUserFlags();
        TVekDataFixture::TearDown();
    }
    // The name dialog answered with Name and OK (its checks run; a refused name cancels it), or Cancel when null.
    void AnswerName(const QString &Name)
    {
        // Name is captured by value because the runner is called after AnswerName has returned. It
        // stays installed until another one replaces it, so one call answers every name dialog
        // that follows.
        KeyForms::SetModalRunner([Name](QDialog *Dialog) {
            auto *form = qobject_cast<CloneName::TAddCloneName *>(Dialog);
            EXPECT_NE(form, nullptr);
            // Null and empty differ here: QString() cancels, while "" is typed into the field and
            // goes through the checks behind OK, which is how the empty name gets its message.
            if (!form || Name.isNull())
                return int(QDialog::Rejected);
            form->edName()->setText(Name);
            // A refused name closes the dialog as Rejected instead of leaving it open, so the
            // caller sees a refusal and a Cancel alike; only the message tells them apart.
            return int(form->btOKClick() ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    // The message texts in the order shown, one per line, or an empty string when there were none.
    // Messages pile up over a test, so clear Shell.Messages before the step to be checked.
    QString Notes() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts.join(QLatin1Char('\n'));
    }
    // Flattens the tree in display order, each parent followed by its children. Anything below the
    // top level is indented by two spaces, so "  Janz" is an entry under a crop and "Wheat" is the
    // crop itself.
    static QStringList Tree(QTreeWidget *List)
    {
        QStringList rows;
        for (QTreeWidgetItemIterator it(List); *it; ++it)
            rows << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return rows;
    }
    // The texts of one column from the top row down, which also checks the sorting. Every cell
    // read must have an item, since item() gives null for a cell that was never filled.
    static QStringList Column(QTableWidget *Grid, int Col)
    {
        QStringList texts;
        for (int r = 0; r < Grid->rowCount(); ++r)
            texts << Grid->item(r, Col)->text();
        return texts;
    }
};

TEST_F(RootstockTest, CloneNamesAreUniquePerVarietyAndRootstockNamesInTheTable)
{
    struct Case {
        // 0 is a clone, 1 a rootstock. It also decides what the IDs mean: for a clone, id is the
        // variety and secondID the clone; for a rootstock, id is the rootstock and secondID is not
        // used.
        int kind;
        QString start; // empty: add
        int id, secondID;
        QString typed;
        QString note;
    };
    // The cases share one dataset and run in order, so a saved name is there for the later ones.
    // The rename to "bvrc12" comes last among the clones for that reason, and its spelling is what
    // the final table shows.
    const QList<Case> cases = {
        {0, "", 31, 0, "", "Please specify the Clone before proceeding."},
        {0, "", 31, 0, "PT23", "Clone \"PT23\" already exists"},
        {0, "", 31, 0, "pt23", "Clone \"pt23\" already exists"}, // the database compares without case
        {0, "", 51, 0, "PT23", ""},                                // the same name under another variety
        {0, "BVRC12", 31, 101, "BVRC12", ""},                      // OK on its own name
        {0, "BVRC12", 31, 101, "PT23", "Clone \"PT23\" already exists"},
        {0, "BVRC12", 31, 101, "bvrc12", ""},                       // letter case alone is no rename
        {1, "", -1, -1, "ramsey", "Rootstock \"ramsey\" already exists"},
        {1, "", -1, -1, "Schwarzmann", ""},
        {1, "Ramsey", 201, -1, "1103 Paulsen", "Rootstock \"1103 Paulsen\" already exists"},
        {1, "Ramsey", 201, -1, "Ramsey 2", ""},
    };
    for (const Case &c : cases) {
        const std::string at = QString(c.start + "->" + c.typed).toStdString();
        Shell.Messages.clear();
        AnswerName(c.typed);
        // Name and IDs are copied into variables because the dialog function changes them: after a
        // save they hold the typed name and the keys of the stored row.
        QString name = c.start;
        int id = c.id;
        int second = c.secondID;
        const bool ok = CloneName::ShowCloneNameDialog(c.kind, name, id, second);
        EXPECT_EQ(ok, c.note.isEmpty()) << at;
        EXPECT_EQ(Notes(), c.note) << at;
        if (ok) {
            EXPECT_EQ(name, c.typed) << at;
            // Looks the row up by the returned IDs, which for an add proves that the new keys came
            // back. Adding PT23 under variety 51, for instance, must return 51 and the new clone
            // ID.
            const QString stored = c.kind == 0
                ? Scalar(QStringLiteral("SELECT Clone FROM Vit_Clones WHERE VarietyID = %1 AND CloneID = %2").arg(id).arg(second))
                : Scalar(QStringLiteral("SELECT Rootstock FROM Vit_Rootstocks WHERE RootstockID = %1").arg(id));
            EXPECT_EQ(stored, c.typed) << at;
        } else if (c.start.isEmpty()) {
            EXPECT_EQ(id, -1) << at; // an add that was not saved returns no IDs
        }
    }
    // Clone 101 keeps its ID through the rename and one row is new. Three adds were refused before
    // it and it still got 900, so a refused add uses up no number.
    EXPECT_EQ(RowsOf("SELECT CloneID, VarietyID, Clone, ClientID FROM Vit_Clones"),
              (QStringList{"101|31|bvrc12|1", "102|31|PT23|1", "103|32|PT23|1", "104|51|Odd|1", "900|51|PT23|1"}));
    // Schwarzmann gets 901 because the clone added earlier took 900: both tables draw on the same
    // run of numbers.
    EXPECT_EQ(RowsOf("SELECT RootstockID, Rootstock FROM Vit_Rootstocks"),
              (QStringList{"201|Ramsey 2", "202|1103 Paulsen", "901|Schwarzmann"}));

    // Cancel on an add appends nothing; editing a row that is gone is an error shown before the dialog.
    AnswerName(QString());
    QString name;
    int id = 31, second = 0;
    EXPECT_FALSE(CloneName::ShowCloneNameDialog(0, name, id, second));
    // The four clones from SetUp and the one added in the loop.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Vit_Clones"), "5");
    name = "Gone";
    id = 31;
    second = 777;
    // No clone has ID 777. The runner still answers Cancel, so a dialog that did open would end in
    // a plain false and not in an exception.
    EXPECT_THROW(CloneName::ShowCloneNameDialog(0, name, id, second), std::exception);
}

TEST_F(RootstockTest, OrdinaryDatasetListsViticultureVarietiesAndThoseWithClones)
{
    Rootstock::TRootstockandClone form;
    ASSERT_FALSE(form.VitOnly());
    EXPECT_EQ(form.windowTitle(), "Rootstock Varieties and Clones Lists");
    // The form is never shown, so isVisible() would be false for every button. isVisibleTo asks
    // whether the button would appear if the form did.
    EXPECT_FALSE(form.ToolsButton()->isVisibleTo(&form));
    EXPECT_FALSE(form.AddVarietyButton()->isVisibleTo(&form));
    // Wheat is no viticulture crop: Janz is listed for its clone, Mace is not; the master row is a crop like any.
    EXPECT_EQ(Tree(form.VarietyList()),
              (QStringList{"Wheat", "  Janz", "Wine Grapes", "  Merlot", "  Shiraz"}));
    // A crop item selects no clones.
    EXPECT_EQ(form.CloneGrid()->rowCount(), 0);
    EXPECT_FALSE(form.AddCloneButton()->isEnabled());

    // Returns whether the variety is in the list, and makes it the current one, to which AddClone
    // then adds.
    ASSERT_TRUE(form.SelectVarietyID(31));
    EXPECT_EQ(form.ClonePanelCaption()->text(), "Shiraz");
    EXPECT_EQ(Column(form.CloneGrid(), 0), (QStringList{"BVRC12", "PT23"}));
    EXPECT_TRUE(form.EditCloneButton()->isEnabled());

    AnswerName("MC1");
    form.AddClone();
    // The grid is refilled in name order, so MC1 lands between the other two and not at the end.
    EXPECT_EQ(Column(form.CloneGrid(), 0), (QStringList{"BVRC12", "MC1", "PT23"}));
    // Edit and Delete act on the current row. Row 0 is BVRC12, clone 101, because of the sorting.
    form.CloneGrid()->setCurrentCell(0, 0);
    AnswerName("BVRC12a");
    form.EditClone();
    EXPECT_EQ(Scalar("SELECT Clone FROM Vit_Clones WHERE CloneID = 101"), "BVRC12a");
    // Deleted at once, without a question.
    form.CloneGrid()->setCurrentCell(0, 0);
    Shell.Messages.clear();
    form.DeleteClone();
    EXPECT_EQ(Notes(), "");
    // Row 0 was still clone 101 after its rename to BVRC12a, so that is the one deleted; 900 is
    // the MC1 added above.
    EXPECT_EQ(RowsOf("SELECT CloneID, Clone FROM Vit_Clones WHERE VarietyID = 31"),
              (QStringList{"102|PT23", "900|MC1"}));

    // Once Janz loses its only clone it leaves the list.
    ASSERT_TRUE(form.SelectVarietyID(51));
    form.CloneGrid()->setCurrentCell(0, 0);
    form.DeleteClone();
    // With the last clone gone there is no row left to edit.
    EXPECT_FALSE(form.EditCloneButton()->isEnabled());
    // A second form reads the list anew from the database, where variety 51 no longer has a clone.
    Rootstock::TRootstockandClone again;
    EXPECT_FALSE(again.SelectVarietyID(51));
}

TEST_F(RootstockTest, RootstockPagePostsOnlyNewNonEmptyNames)
{
    // The argument is the page to open, 1 being the rootstocks.
    Rootstock::TRootstockandClone form(1);
    EXPECT_EQ(form.Pages()->currentIndex(), 1);
    ASSERT_EQ(form.RootstockList()->count(), 2);
    // The first name in sort order is current from the start.
    EXPECT_EQ(form.RootstockList()->currentItem()->text(), "1103 Paulsen");

    struct Case {
        bool add;
        QString typed;
        QString note;
    };
    const QList<Case> cases = {
        {true, "ramsey", "Rootstock \"ramsey\" already exists"},
        {true, "", "Please specify the Rootstock before proceeding."},
        {true, "Schwarzmann", ""},
        {false, "1103 Paulsen", ""}, // its own name retyped
        {false, "Ramsey", "Rootstock \"Ramsey\" already exists"},
    };
    for (const Case &c : cases) {
        Shell.Messages.clear();
        if (c.add) {
            // Starts a new row on the page itself, without a dialog. Until it is posted or
            // cancelled, no other row can be added or deleted.
            form.AddRootstock();
            EXPECT_FALSE(form.AddRootstockButton()->isEnabled());
            EXPECT_FALSE(form.DeleteRootstockButton()->isEnabled());
        } else {
            // The match is always there, because each refused change is cancelled before the next
            // case.
            form.RootstockList()->setCurrentItem(form.RootstockList()->findItems("1103 Paulsen", Qt::MatchExactly)[0]);
        }
        form.RootstockName()->setText(c.typed);
        // setText emits textChanged but not textEdited, which Qt keeps for typing by the user. The
        // signal is sent by hand so that the form takes the text as an edit.
        Q_EMIT form.RootstockName()->textEdited(c.typed);
        EXPECT_EQ(form.PostRootstock(), c.note.isEmpty()) << c.typed.toStdString();
        EXPECT_EQ(Notes(), c.note) << c.typed.toStdString();
        // A refused post leaves the row in edit; Cancel leaves the table as it was.
        EXPECT_EQ(form.RootstockEditing(), !c.note.isEmpty());
        // Called after a successful post as well, where it must not take back what was saved.
        form.CancelRootstock();
        EXPECT_TRUE(form.AddRootstockButton()->isEnabled());
    }
    // Two adds were refused before Schwarzmann, yet it gets 900, the first free number.
    EXPECT_EQ(RowsOf("SELECT RootstockID, Rootstock FROM Vit_Rootstocks"),
              (QStringList{"201|Ramsey", "202|1103 Paulsen", "900|Schwarzmann"}));

    form.RootstockList()->setCurrentItem(form.RootstockList()->findItems("Ramsey", Qt::MatchExactly)[0]);
    EXPECT_EQ(form.RootstockCaption()->text(), "Ramsey");
    Shell.Messages.clear();
    form.DeleteRootstock();
    EXPECT_EQ(Notes(), "");
    EXPECT_EQ(RowsOf("SELECT Rootstock FROM Vit_Rootstocks"), (QStringList{"1103 Paulsen", "Schwarzmann"}));
    // Three rootstocks less the deleted one: the list on screen follows the table.
    EXPECT_EQ(form.RootstockList()->count(), 2);
}

// A typed "%2" is part of the name: the duplicate check looks for the name as typed, not for "Ramsey -1".
TEST_F(RootstockTest, ArgumentMarkersInANameAreText)
{
    // Chained QString::arg calls also fill markers inside text put in by an earlier call. A "%2"
    // in a name would then become the next argument, -1, and this row would make the free name
    // look taken.
    Exec("INSERT INTO Vit_Rootstocks (RootstockID, Rootstock, ClientID) VALUES (203, 'Ramsey -1', 1)");
    Rootstock::TRootstockandClone form(1);
    for (const QString &typed : {QStringLiteral("Ramsey %2"), QStringLiteral("%1 %3 %9")}) {
        Shell.Messages.clear();
        form.AddRootstock();
        form.RootstockName()->setText(typed);
        Q_EMIT form.RootstockName()->textEdited(typed);
        EXPECT_TRUE(form.PostRootstock()) << typed.toStdString();
        EXPECT_EQ(Notes(), "");
    }
    // IDs from 900 up are the rows added here, which leaves out the three that were there before.
    EXPECT_EQ(RowsOf("SELECT Rootstock FROM Vit_Rootstocks WHERE RootstockID >= 900 ORDER BY Rootstock"),
              (QStringList{"%1 %3 %9", "Ramsey %2"}));
}

TEST_F(RootstockTest, WithoutWriteAccessNothingChanges)
{
    Global::SetParamList({"/reporter"});
    // Drops the administrator flag set in SetUp, so that the permissions rebuilt next follow from
    // the parameter.
    UserCaps::ResetUserFlags();
    UserCaps::RebuildPermissions(0, 0);
    ASSERT_FALSE(Rootstock::CanWriteVineyardLists());
    Rootstock::TRootstockandClone form;
    // Variety 31 has two clones, so the disabled Edit and Delete buttons are due to the missing
    // right and not to an empty grid.
    ASSERT_TRUE(form.SelectVarietyID(31));
    EXPECT_FALSE(form.AddCloneButton()->isEnabled());
    EXPECT_FALSE(form.EditCloneButton()->isEnabled());
    EXPECT_FALSE(form.DeleteCloneButton()->isEnabled());
    EXPECT_EQ(form.CloneGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Gives Edit and Delete a row they could act on; without one they might do nothing for a
    // different reason.
    form.CloneGrid()->setCurrentCell(0, 0);
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "no dialog expected";
        return int(QDialog::Rejected);
    });
    // The methods are called directly, past the disabled buttons, so each has to refuse by itself.
    // A dialog opened on the way fails the test through the runner above.
    form.AddClone();
    form.EditClone();
    form.DeleteClone();
    form.Pages()->setCurrentIndex(1);
    EXPECT_FALSE(form.AddRootstockButton()->isEnabled());
    EXPECT_FALSE(form.DeleteRootstockButton()->isEnabled());
    EXPECT_TRUE(form.RootstockName()->isReadOnly());
    form.AddRootstock();
    form.DeleteRootstock();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Vit_Clones"), "4");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Vit_Rootstocks"), "2");
}

TEST_F(RootstockTest, ViticultureOnlyDatasetListsGrapeVarietiesWithoutTheMasterCrop)
{
    const TVitOnlyByFlag edition;
    // Set before the form is built, since the title, the buttons and the lists checked below all
    // depend on this mode.
    ASSERT_TRUE(ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), true, MultiClient::CurrentClientID));
    Rootstock::TRootstockandClone form;
    ASSERT_TRUE(form.VitOnly());
    EXPECT_EQ(form.windowTitle(), "Viticulture Varieties, Clones and Rootstock Lists");
    EXPECT_EQ(form.Pages()->tabText(0), "Variety List");
    EXPECT_TRUE(form.AddVarietyButton()->isVisibleTo(&form));
    // The tree holds crops only in this mode. Wheat is missing as it is no viticulture crop, and
    // the varieties move to the grid.
    EXPECT_EQ(Tree(form.VarietyList()), (QStringList{"Wine Grapes"}));
    // Here the ID is that of a crop, 3 for Wine Grapes, and not of a variety as in an ordinary
    // dataset.
    ASSERT_TRUE(form.SelectVarietyID(3));
    EXPECT_EQ(Column(form.CloneGrid(), 0), (QStringList{"Merlot", "Shiraz"}));
    // Row 1 is Shiraz, whose cost is followed by the long name of unit 7.
    EXPECT_EQ(form.CloneGrid()->item(1, 1)->text().endsWith(" / Plants"), true);
    // Column 2 shows IsCurrent, stored as False for Merlot and True for Shiraz.
    EXPECT_EQ(form.CloneGrid()->item(0, 2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.CloneGrid()->item(1, 2)->checkState(), Qt::Checked);
    EXPECT_TRUE(form.ToolsButton()->isEnabled());
    // Opening the form and selecting a crop do not count as a change.
    EXPECT_FALSE(form.VarietiesChanged());
}

TEST_F(RootstockTest, MasterCropConfigurationReachesGrapeVarietiesOnlyForAnAdministrator)
{
    // Crops 3 and 4 are the grapes that should receive the master's rows. Crop 3 starts with a
    // stage of its own, 9, to show that old rows are replaced, and wheat has one that must
    // survive.
    for (const char *sql : {
             "INSERT INTO CropNames (ClientID, CropID, CropName, CropType, Viticulture, PlantUnits) VALUES "
             "(1, 4, 'Table Grapes', 'Vine', True, 7)",
             "UPDATE CropNames SET CropEndMonth = 4, PotentialYieldGS = 12, PercRain01 = 8, PercRain12 = 9, "
             "LossToRunoff = 5 WHERE CropID = -999",
             "UPDATE CropNames SET CropType = 'Vine' WHERE CropID = 3",
             "INSERT INTO GrowthStages (CropID, GrowthID, ClientID, DaysFromOrigin, URI) VALUES (-999, 1, 1, 0, 'm1')",
             "INSERT INTO GrowthStages (CropID, GrowthID, ClientID, DaysFromOrigin, URI) VALUES (-999, 2, 1, 30, 'm2')",
             "INSERT INTO GrowthStages (CropID, GrowthID, ClientID, DaysFromOrigin, URI) VALUES (3, 9, 1, 5, 'old')",
             "INSERT INTO GrowthStages (CropID, GrowthID, ClientID, DaysFromOrigin, URI) VALUES (5, 9, 1, 5, 'wheat')",
             "INSERT INTO PestList (PestID, CropID, ClientID) VALUES (70, -999, 1)",
         })
        Exec(QLatin1String(sql));
    const TVitOnlyByFlag edition;
    ASSERT_TRUE(ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), true, MultiClient::CurrentClientID));
    const QString stages = "SELECT CropID, GrowthID, DaysFromOrigin, URI FROM GrowthStages";
    const QString season = "SELECT CropID, CropEndMonth, PotentialYieldGS, PercRain01, PercRain12, LossToRunoff "
                           "FROM CropNames WHERE CropID IN (3, 4, 5)";
    // Taken before any call, so the refused copies can be compared with the exact starting rows.
    const QStringList stagesBefore = RowsOf(stages);
    const QStringList seasonBefore = RowsOf(season);

    // Not an administrator: nothing is copied, not even after a grape variety was edited on the screen.
    UserCaps::SetUserIsAdmin(false);
    EXPECT_FALSE(ViticultureOnly::VitiUpdateCropConfigurationItems({}, ViticultureOnly::ccRunUnpromoted));
    EXPECT_FALSE(ViticultureOnly::VitiUpdateGrowingSeasonDataForVitiVariety());
    EXPECT_EQ(RowsOf(stages), stagesBefore);
    EXPECT_EQ(RowsOf(season), seasonBefore);

    // An administrator in a dataset not yet promoted: the note under option 2, copies only under option 1 (without
    // it nothing is to be done, which is no failure).
    UserCaps::SetUserIsAdmin(true);
    EXPECT_TRUE(ViticultureOnly::VitiUpdateCropConfigurationItems({}, ViticultureOnly::ccWarnUnpromoted));
    EXPECT_EQ(Notes(), "This dataset has not yet been promoted to a Viticulture Specific dataset...");
    EXPECT_EQ(RowsOf(stages), stagesBefore);

    // Editing a grape variety on the screen copies both, promoted or not, when the screen closes; wheat keeps its
    // own rows.
    Shell.Messages.clear();
    bool edited = false;
    // One runner serves two dialogs, one inside the other: ShowRootstockAndClones opens the
    // screen, and EditVariety, called from within the runner, opens the crop dialog and enters the
    // runner again.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        if (auto *screen = qobject_cast<Rootstock::TRootstockandClone *>(Dialog)) {
            EXPECT_TRUE(screen->SelectVarietyID(3));
            screen->EditVariety();
            // Read while the screen still exists; the test has no access to it once the runner
            // returns.
            edited = screen->VarietiesChanged();
            return int(QDialog::Accepted);
        }
        auto *crop = qobject_cast<TfrmCropNames *>(Dialog);
        EXPECT_NE(crop, nullptr);
        if (!crop)
            return int(QDialog::Rejected);
        crop->btOKClick();
        // Returns what OK made of the dialog, so a refused crop counts as not saved.
        return crop->result();
    });
    Rootstock::ShowRootstockAndClones(0);
    EXPECT_TRUE(edited) << Notes().toStdString();
    // Crops 3 and 4 now both have the master's stages 1 and 2 with their days, 0 and 30, and stage
    // 9 of crop 3 is gone. The URI is not carried over: 'm1' and 'm2' stay with the master.
    EXPECT_EQ(RowsOf(stages), (QStringList{"-999|1|0|m1", "-999|2|30|m2", "3|1|0|<null>", "3|2|30|<null>",
                                           "4|1|0|<null>", "4|2|30|<null>", "5|9|5|wheat"}));
    EXPECT_EQ(RowsOf("SELECT CropID, PestID FROM PestList"), (QStringList{"-999|70", "3|70", "4|70"}));
    // The master's season values, 4, 12, 8, 9 and 5, arrive in both grape crops, while wheat's
    // stay null.
    EXPECT_EQ(RowsOf(season), (QStringList{"3|4|12|8|9|5", "4|4|12|8|9|5", "5|<null>|<null>|<null>|<null>|<null>"}));
}

} // namespace
