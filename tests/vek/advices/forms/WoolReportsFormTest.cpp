// The wool reports' selector and the mob groups dialog on a client made from schema/: the entries per report, the
// kept position when switching reports, the options, the notes when nothing can be reported, the listing handed
// to the preview; the groups' moves, "&New" asking on a name in another letter case, "&Delete" asking, "&Close"
// dropping pending moves and "&OK" previewing with the shown group's kilograms.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/advices/WoolSales.h"
#include "vek/advices/forms/AdvicesForms.h"
#include "vek/advices/forms/WoolMobGroupsForm.h"
#include "vek/advices/forms/WoolReportsForm.h"
#include "vek/advices/forms/WoolSuperSummary.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

// Seeds three shearings, two mobs and their credited kilograms, then works the report selector and
// the mob groups dialog through their widgets without showing a real window or preview. Listings
// that would go to the preview are collected in Previewed, and a modal runner set by the test
// answers the dialogs that would otherwise wait for a user. Both hooks are global and refer to the
// fixture or to a test's local variables, so TearDown clears them. Items and Outline turn lists
// and trees into strings, which makes selection and nesting easy to compare.
class WoolReportsFormTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // The shearing Bare gets no contributions below, so the list for mob groups leaves it out
        // while the other reports still offer it.
        for (const char *row : {"(301, 1, 'Spring', 45000)", "(302, 1, 'Autumn', 44000)", "(303, 1, 'Bare', 43000)"})
            Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES ") +
                 QLatin1String(row));
        Exec(
            QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES (1, 0, "
                           "41, 'AAA', 'F')"));
        for (const char *row : {"(71, 1, 301, '1', 41, 800, 20, -1)", "(73, 1, 302, '1', 41, 100, 18, NULL)"})
            Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, WoolBrandID, "
                                "GWeight, Micron, SummaryID) VALUES ") +
                 QLatin1String(row));
        for (const char *row : {"(11, 1, 'E1')", "(12, 1, 'W1')"})
            Exec(QStringLiteral("INSERT INTO LS_MobsList (MobID, ClientID, MobCode) VALUES ") + QLatin1String(row));
        // Mob 11 contributes to both shearings under different keys, 5001 and 5003, so a group may
        // hold it twice, once per shearing.
        for (const char *row : {"(1, 301, 5001, 11, 100, 21, 'Ewes')", "(1, 301, 5002, 12, 50, 22, 'Wethers')",
                                "(1, 302, 5003, 11, 90, 21, 'Ewes')"})
            Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, Tally, PdkID, [Group]) "
                                "VALUES ") +
                 QLatin1String(row));
        // The shares add up to the weights of their lots: 600 + 200 = 800 for lot 71 and 100 for
        // lot 73.
        for (const char *row : {"(1, 5001, 71, 600)", "(1, 5002, 71, 200)", "(1, 5003, 73, 100)"})
            Exec(QStringLiteral("INSERT INTO LS_MobWoolLots (ClientID, WoolKey, WoolLotID, GWeight) VALUES ") +
                 QLatin1String(row));
        Registry::Entry<WoolReports::THooks>().PreviewListing = [this](const WoolReports::TListing &L) {
            Previewed << L;
        };
    }
    void TearDown() override
    {
        // The hook holds this fixture's pointer and a runner may hold references to locals of the
        // test body; left in place, they would dangle for the next test.
        Registry::Entry<WoolReports::THooks>().PreviewListing = nullptr;
        KeyForms::SetModalRunner(nullptr);
        TLivestockTest::TearDown();
    }
    static QStringList Items(const QListWidget *List)
    {
        QStringList items;
        // A selected entry gets a star after its text, so one comparison covers the entries, their
        // order and the selection.
        for (int i = 0; i < List->count(); ++i)
            items << List->item(i)->text() + (List->item(i)->isSelected() ? "*" : "");
        return items;
    }
    static QStringList Outline(const QTreeWidget *Tree)
    {
        QStringList items;
        // Shearings are the top level and mobs their children, which are indented by two spaces.
        // Runs of blanks inside a mob's text are collapsed, so the padding of its columns does not
        // matter. The iterator takes only a non-const tree, hence the cast, but nothing is
        // changed.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(Tree)); *it; ++it)
            items << ((*it)->parent() ? QStringLiteral("  ") + (*it)->text(0).simplified() : (*it)->text(0));
        return items;
    }
    QList<WoolReports::TListing> Previewed;
};

TEST_F(WoolReportsFormTest, TheSelectorKeepsThePositionAndReportsTheChosenShearings)
{
    TScriptedShell shell;
    for (const char *name : {"Season A", "Season B"})
        ASSERT_GT(WoolSales::AddSuperSummary(QLatin1String(name)), 0);
    Trep_SelectShearing form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Wool Reports..."));
    EXPECT_EQ(form.cbReportList->currentIndex(), 0);
    EXPECT_EQ(Items(form.lbShearings), (QStringList{"Spring*", "Autumn", "Bare"}));
    // The form is never shown, so isVisible would be false for every control; isHidden tells only
    // whether the control itself was hidden.
    EXPECT_FALSE(form.cbExcludeCrutching->isHidden());
    EXPECT_TRUE(form.cbExcludeCrutching->isChecked());
    EXPECT_FALSE(form.cbGroupShearings->isHidden());
    // The second shearing chosen: the second super summary is chosen after the switch.
    form.cbReportList->setCurrentIndex(WoolReports::wrLotTests);
    EXPECT_TRUE(form.cbExcludeCrutching->isHidden());
    // The list allows several selections, so choosing the second entry does not clear the first by
    // itself.
    form.lbShearings->item(0)->setSelected(false);
    form.lbShearings->item(1)->setSelected(true);
    form.cbReportList->setCurrentIndex(WoolReports::wrSuperSummary);
    EXPECT_EQ(form.lblStep2->text(), QStringLiteral("Step 2. Select Super Summaries to include ..."));
    EXPECT_EQ(Items(form.lbShearings), (QStringList{"Season A", "Season B*"}));
    // The third shearing chosen, and the mob groups' list has only two: the first.
    form.cbReportList->setCurrentIndex(WoolReports::wrUnsold);
    form.lbShearings->item(1)->setSelected(false);
    form.lbShearings->item(2)->setSelected(true);
    // The chosen position is the third, which does not exist in a list of two, so the selection
    // falls back to the first entry instead of staying empty.
    form.cbReportList->setCurrentIndex(WoolReports::wrMobGroups);
    EXPECT_EQ(form.lblStep2->text(), QStringLiteral("Step 2. Select Shearings to include ..."));
    EXPECT_EQ(Items(form.lbShearings), (QStringList{"Spring*", "Autumn"}));
    // The ratios have no summary only.
    form.cbSummaryOnly->setChecked(true);
    form.cbReportList->setCurrentIndex(WoolReports::wrTypeRatios);
    EXPECT_FALSE(form.cbSummaryOnly->isChecked());
    EXPECT_FALSE(form.cbSummaryOnly->isEnabled());

    // None chosen: every shearing; the selector stays open for the next.
    form.cbReportList->setCurrentIndex(WoolReports::wrUnsold);
    form.cbSummaryOnly->setChecked(true);
    form.btnNone->click();
    EXPECT_TRUE(form.lbShearings->selectedItems().isEmpty());
    form.btDoIt->click();
    // An empty selection on screen is turned into the full list of IDs here, so the report
    // receives explicit shearings.
    EXPECT_EQ(form.Selection, (QList<int>{301, 302, 303}));
    ASSERT_EQ(Previewed.size(), 1);
    EXPECT_EQ(Previewed[0].Title, QStringLiteral("Unsold Wool Report"));
    EXPECT_TRUE(Previewed[0].SummaryOnly);
    form.btnAll->click();
    // Everything except the first entry is chosen, which separates a real selection from the case
    // where none means all.
    form.lbShearings->item(0)->setSelected(false);
    form.btDoIt->click();
    EXPECT_EQ(form.Selection, (QList<int>{302, 303}));
    EXPECT_EQ(Previewed.size(), 2);

    // Nothing to report: the note, no preview.
    Exec(QStringLiteral("DELETE FROM LS_WoolSummaries"));
    // The two super summaries were just deleted, so here an empty list cannot stand for all of
    // them and the report is refused.
    form.cbReportList->setCurrentIndex(WoolReports::wrSuperSummary);
    EXPECT_FALSE(form.btDoItClick());
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Wool Reports"));
    EXPECT_EQ(shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("Please select some Summaries before continuing"));
    EXPECT_EQ(Previewed.size(), 2);

    // The mob groups entry opens their dialog with the selection.
    QList<int> shown;
    // The runner takes the place of the modal loop and gets each dialog as it would be opened. The
    // selection is copied out during the call, while the dialog exists.
    KeyForms::SetModalRunner([&shown](QDialog *D) {
        if (auto *groups = qobject_cast<TWoolMobGroupsForm *>(D))
            shown = groups->Selection;
        return 2;
    });
    form.cbReportList->setCurrentIndex(WoolReports::wrMobGroups);
    form.btnAll->click();
    form.btDoIt->click();
    // All means all that the list shows: 303 is absent because this entry does not offer it.
    EXPECT_EQ(shown, (QList<int>{301, 302}));
}

TEST_F(WoolReportsFormTest, MobGroupsAreMadeFilledSavedAndReported)
{
    TScriptedShell shell;
    QString typed;
    // A dialog with a line edit is taken for the name prompt and accepted with 1; others get 2.
    // The text is captured by reference, so each step can set a new name before it clicks.
    KeyForms::SetModalRunner([&typed](QDialog *D) {
        QLineEdit *edit = D->findChild<QLineEdit *>();
        if (!edit)
            return 2;
        edit->setText(typed);
        return 1;
    });
    TWoolMobGroupsForm form({301, 302}, false);
    EXPECT_EQ(form.cbGroups->count(), 0);
    EXPECT_FALSE(form.btnDelete->isEnabled());
    EXPECT_FALSE(form.tvAvailable->isEnabled());
    EXPECT_FALSE(form.btnInclude->isEnabled());
    // OK without a group's mobs: the note.
    EXPECT_FALSE(form.OKClick());
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Wool Mob Group selections"));

    typed = QStringLiteral("  Ewes  ");
    form.btnNew->click();
    ASSERT_EQ(form.cbGroups->count(), 1);
    // The blanks around the typed name are trimmed.
    EXPECT_EQ(form.cbGroups->currentText(), QStringLiteral("Ewes"));
    EXPECT_TRUE(form.btnInclude->isEnabled());
    EXPECT_FALSE(form.btnExclude->isEnabled());
    // Two shearings and three contributions make five lines.
    ASSERT_EQ(Outline(form.tvAvailable).size(), 5);
    EXPECT_EQ(Outline(form.tvAvailable)[0], QStringLiteral("Spring"));
    EXPECT_TRUE(Outline(form.tvAvailable)[1].startsWith(QStringLiteral("  E1")));
    EXPECT_TRUE(Outline(form.tvAvailable)[1].endsWith(QStringLiteral(": Ewes [100]")));
    // Both ewes' contributions into the group.
    form.tvAvailable->topLevelItem(0)->child(0)->setSelected(true);
    // Child 0 is mob E1 under both Spring and Autumn; the same mob is picked separately for each
    // shearing.
    form.tvAvailable->topLevelItem(1)->child(0)->setSelected(true);
    form.btnInclude->click();
    // The group now has two shearings with one mob each. Spring and W1 remain available, while
    // Autumn disappears because it has no mob left.
    EXPECT_EQ(Outline(form.tvGroup).size(), 4);
    EXPECT_EQ(Outline(form.tvAvailable).size(), 2);
    EXPECT_TRUE(form.Changed);
    const QString members = QStringLiteral("SELECT ShearingID, MobID FROM LS_WoolMobGroupRptWork ORDER BY 1, 2");
    // A move changes only the trees and sets Changed; nothing is stored until the group is saved.
    EXPECT_EQ(QueryRows(members), QStringList());

    // A second group named in another letter case: asked, No stops; Yes makes it (the first saved on the way).
    typed = QStringLiteral("EWES");
    shell.MessageAnswers = {7};
    form.btnNew->click();
    EXPECT_EQ(form.cbGroups->count(), 1);
    EXPECT_EQ(shell.Messages.last().Text, QStringLiteral("Wool Group Name : EWES already exists.\n\nDo you wish to "
                                                         "proceed?"));
    // The pending moves were saved even though the question was answered No.
    EXPECT_EQ(QueryRows(members), (QStringList{"301|11", "302|11"}));
    shell.MessageAnswers = {6};
    form.btnNew->click();
    ASSERT_EQ(form.cbGroups->count(), 2);
    EXPECT_EQ(form.cbGroups->currentText(), QStringLiteral("EWES"));
    EXPECT_TRUE(Outline(form.tvGroup).isEmpty());
    form.btnIncludeAll->click();
    // The second group can take all three contributions, including the two already in the first; a
    // mob may belong to several groups.
    EXPECT_EQ(Outline(form.tvGroup).size(), 5);
    // Back to the first group: the moves of the second were saved.
    form.cbGroups->setCurrentIndex(form.cbGroups->findText(QStringLiteral("Ewes")));
    EXPECT_EQ(Outline(form.tvGroup).size(), 4);
    // Two members of the first group and three of the second.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_WoolMobGroupRptWork")), QStringList{"5"});

    // OK: every stored group reported, the shown group's kilograms (600 + 100) being 100 %.
    ASSERT_TRUE(form.OKClick());
    ASSERT_EQ(Previewed.size(), 1);
    EXPECT_EQ(Previewed[0].Title, QStringLiteral("Mob Wool Groups Report"));
    ASSERT_EQ(Previewed[0].Groups.size(), 1);
    QStringList lines;
    for (const QStringList &line : Previewed[0].Groups[0].Lines)
        lines << line.first() + u'|' + line[1] + u'|' + line.last();
    // The shown group Ewes is the base, so EWES with 600 + 200 + 100 = 900 kg comes to 900 / 700 =
    // 128.57 %. Percentages above 100 are therefore normal.
    EXPECT_EQ(lines, (QStringList{"Ewes|700.0|100.00", "EWES|900.0|128.57"}));

    // "&Close" drops pending moves.
    form.btnExcludeAll->click();
    form.btClose->click();
    // Still five rows: emptying the group was a pending move, and closing did not save it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_WoolMobGroupRptWork")), QStringList{"5"});

    // "&Delete" asks; No keeps the group, Yes removes it with its members.
    TWoolMobGroupsForm again({301, 302}, true);
    again.cbGroups->setCurrentIndex(again.cbGroups->findText(QStringLiteral("EWES")));
    shell.MessageAnswers = {7};
    again.btnDelete->click();
    EXPECT_EQ(again.cbGroups->count(), 2);
    EXPECT_EQ(shell.Messages.last().Text,
              QStringLiteral("Are you sure you wish to remove Wool Group:\n\nEWES\n\nDo you wish to proceed?"));
    EXPECT_EQ(shell.Messages.last().Heading, QStringLiteral("Confirmation"));
    shell.MessageAnswers = {6};
    again.btnDelete->click();
    EXPECT_EQ(again.cbGroups->count(), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Desc] FROM LS_WoolMobGroupNames")), QStringList{"Ewes"});
    // Only the three members of EWES went; the same mobs stay stored for Ewes.
    EXPECT_EQ(QueryRows(members), (QStringList{"301|11", "302|11"}));
    EXPECT_TRUE(shell.Traps.isEmpty());
}

// A fault while a group is saved is reported; the stored members stay as they were.
TEST_F(WoolReportsFormTest, AFailedGroupSaveIsReportedAndUndone)
{
    TScriptedShell shell;
    KeyForms::SetModalRunner([](QDialog *D) {
        QLineEdit *edit = D->findChild<QLineEdit *>();
        if (!edit)
            return 2;
        edit->setText(QStringLiteral("Ewes"));
        return 1;
    });
    TWoolMobGroupsForm form({301, 302}, false);
    form.btnNew->click();
    form.tvAvailable->topLevelItem(0)->child(0)->setSelected(true);
    form.btnInclude->click();
    // This first save must succeed, so that there is a stored member which the failed save could
    // lose.
    ASSERT_TRUE(form.SaveGroupIfChanged());
    const QStringList before = QueryRows(QStringLiteral("SELECT * FROM LS_WoolMobGroupRptWork"));
    // Only mob 12 is refused. The members for mob 11 can still be inserted, so a save that was not
    // undone as a whole would leave a changed set behind.
    Raw(QStringLiteral("CREATE TRIGGER fail_member BEFORE INSERT ON LS_WoolMobGroupRptWork WHEN NEW.MobID = 12 BEGIN "
                       "SELECT RAISE(ABORT, 'injected'); END"));
    form.btnIncludeAll->click();
    EXPECT_FALSE(form.SaveGroupIfChanged());
    // The fault reaches the user as a report and the caller as false; no exception leaves the
    // save.
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Save Wool Mob Group Report Selection"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM LS_WoolMobGroupRptWork")), before);
    // The moves still count as unsaved after the failure, so they are not lost and the save can be
    // tried again.
    EXPECT_TRUE(form.Changed);
}

// The super summaries window's "&Reports" and the main menu's screen open the selector.
TEST_F(WoolReportsFormTest, TheSelectorOpensFromTheSuperSummariesAndTheScreenRegistry)
{
    TScriptedShell shell;
    int selectors = 0;
    KeyForms::SetModalRunner([&selectors](QDialog *D) {
        // Counts only the selector, so another dialog opened on the way would not pass for it.
        // Returning 2 ends the dialog at once.
        selectors += qobject_cast<Trep_SelectShearing *>(D) != nullptr;
        return 2;
    });
    TfmWoolSuperSummary form;
    form.btnReports->click();
    EXPECT_EQ(selectors, 1);
    // Registration has to come before the lookup, which finds the screen by its name.
    AdvicesForms::Register();
    const ScafoldCommands::TScreen screen = ScafoldCommands::FindScreen(QStringLiteral("ShowWoolReports"));
    // The lookup gives a callable that may be empty, so it is checked before the call below.
    ASSERT_TRUE(screen);
    screen({QStringLiteral("MobWoolReports1")});
    // The count runs on from the button's selector, so 2 means that the screen opened exactly one
    // more.
    EXPECT_EQ(selectors, 2);
    EXPECT_TRUE(shell.Traps.isEmpty());
}
