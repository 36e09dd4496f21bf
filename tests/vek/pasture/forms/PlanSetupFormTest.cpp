// The plan set-up window offscreen in its three modes: what each mode enables, the checks' messages and focus, a
// new weekly plan written through OK, the mob links' drop-down of the row's type, and the retrieval form.

#include "tests/vek/pasture/PastureFixture.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovcont/RightEdit.h"
#include "platform/dbcontrols/CheckLst.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/pasture/forms/PBConfig.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

// Runs the pasture plan set-up dialog without a user by replacing its modal loop with a lambda
// that receives the dialog, works its controls, clicks OK or Cancel and hands back the dialog's
// result. The PB_Config calls under test open the dialog, so a test installs its runner first and
// checks the returned answer, the messages and the database rows afterwards. Message and error
// presenters append to one shared list, which lets a test prove both which prompts appeared and
// that no error was trapped. The last test builds the form directly, because it reads only label
// texts.
class TPlanSetupFormTest : public TPastureTest {
protected:
    void SetUp() override
    {
        TPastureTest::SetUp();
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Messages << R.Text;
            return 6;
        });
        // Trapped errors go into the same list as prompts, so a check on the list's exact size or
        // emptiness also fails when a routine traps an error.
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Messages << R.Routine + QStringLiteral(": ") + R.Message;
            return 1;
        });
    }
    void TearDown() override
    {
        // The runners capture locals of the test body by reference, and those are gone by now. The
        // presenters capture this fixture. All three hooks outlive a single test, so they are
        // cleared before the fixture goes.
        KeyForms::SetModalRunner(nullptr);
        VekMessage::SetPresenter(nullptr);
        Errors::SetPresenter(nullptr);
        TPastureTest::TearDown();
    }
    QStringList Messages;
};

TEST_F(TPlanSetupFormTest, ANewPlanIsCheckedThenWrittenThroughOk)
{
    using namespace LivestockFixture;
    // The doubled quotes are SQL escaping: the stored name is Rams 'A' "1", with both kinds of
    // quote in it. The links grid is later searched for a name starting with "Rams".
    Exec(QStringLiteral("UPDATE LS_MobsList SET MobCode = 'Rams ''A'' \"1\"' WHERE MobID = 101"));
    int budgetID = 0;
    QStringList focus;
    // ShowPlanSetupNew calls this in place of showing the dialog modally. EXPECT is used inside
    // because ASSERT returns void, which a lambda returning a value can't do.
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *f = qobject_cast<TfmPastureBudgetConfig *>(Form);
        EXPECT_TRUE(f);
        EXPECT_TRUE(f->edName->isEnabled());
        EXPECT_TRUE(f->cbFarm->isEnabled());
        EXPECT_FALSE(f->paRetrieve->isVisibleTo(f));
        EXPECT_FALSE(f->pcPages->isTabVisible(1)); // Links only with the box ticked
        EXPECT_EQ(f->seYear->value(), 2024);
        EXPECT_EQ(f->cbMonth->currentIndex(), 3); // the season break, April
        EXPECT_EQ(f->sePeriods->value(), 12);
        f->show();
        // The checks, in order, each with its control focused.
        f->btOK()->click();
        // This asks the form for its own focus child rather than the application's focus widget,
        // so it does not depend on the offscreen window being active.
        focus << (f->focusWidget() ? f->focusWidget()->objectName() : QStringLiteral("none"));
        f->edName->setText(QStringLiteral("Spring \"weeks\" 50%"));
        // The name now passes, so clearing the farm makes the second check the first one to fail.
        f->cbFarm->setCurrentIndex(-1);
        f->btOK()->click();
        focus << (f->focusWidget() ? f->focusWidget()->objectName() : QStringLiteral("none"));
        // With the farm back and no paddock ticked, only the third check is left to stop OK.
        f->cbFarm->setCurrentIndex(f->cbFarm->findText(FarmRiverName));
        f->btOK()->click();
        focus << (f->focusWidget() ? f->focusWidget()->objectName() : QStringLiteral("none"));
        // Weeks: 52 periods; the rams linked to the ewes (the drop-down holds the ticked sheep classes only).
        f->rbWeeks->click();
        EXPECT_EQ(f->sePeriods->value(), 52);
        // Set after the click on Weeks, since that click puts 52 in the box. Four weeks from 30
        // June start on 30 June and 7, 14 and 21 July, which gives the one zero and three filled
        // tallies per type expected below.
        f->sePeriods->setValue(4);
        // The index counts from zero, so 6 is July, as 3 was April above.
        f->cbMonth->setCurrentIndex(6);
        f->cbLink->setChecked(true);
        EXPECT_TRUE(f->pcPages->isTabVisible(1));
        f->cbLivestockType->setCurrentIndex(f->cbLivestockType->findText(QStringLiteral("Sheep")));
        // Position 0 means Ewes only while Sheep is the chosen livestock type, so the type has to
        // be picked first.
        f->lstClasses->SetChecked(0, true); // Ewes
        f->pcPages->setCurrentIndex(1);
        // The rams' row is found by the name in column 3, as cattle rows come first; column 4
        // holds the drop-down as a cell widget.
        QComboBox *link = nullptr;
        for (int r = 0; r < f->grdLinks->rowCount(); ++r)
            if (f->grdLinks->item(r, 3)->text().startsWith(QStringLiteral("Rams")))
                link = qobject_cast<QComboBox *>(f->grdLinks->cellWidget(r, 4));
        EXPECT_TRUE(link);
        if (link) {
            EXPECT_EQ(link->count(), 2); // blank and Ewes
            link->setCurrentIndex(1);
        }
        EXPECT_EQ(f->grdLinks->item(0, 0)->text(), QStringLiteral("Cattle"));
        f->lstPaddocks->SetChecked(1, true); // Top
        SaveShot(f, QStringLiteral("pasture-setup-new.png"));
        f->btOK()->click();
        return Form->result();
    });
    ASSERT_TRUE(PB_Config::ShowPlanSetupNew(budgetID));
    EXPECT_EQ(Messages.mid(0, 3), (QStringList{QStringLiteral("Please enter a Pasture Plan Name"),
                                               QStringLiteral("Please select a farm before proceeding"),
                                               QStringLiteral("Please select paddocks before continuing")}));
    // Exactly three messages for four clicks on OK: the last click passed every check and trapped
    // no error.
    EXPECT_EQ(Messages.size(), 3) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(focus, (QStringList{QStringLiteral("edName"), QStringLiteral("cbFarm"), QStringLiteral("lstPaddocks")}));
    EXPECT_GT(budgetID, 0);
    // The row keeps 1 July; the calendar starts on Sunday 30 June (1 July 2024 is a Monday).
    EXPECT_EQ(PB_Globals::BudgetInfo().StartDate, Day(30, 6));
    // The date is compared inside the query, and a true comparison comes back as -1. The rest
    // reads as mode 1 for weeks, 4 periods and farm 1.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetName, StartDate = %1, BudgetMode, Periods, FarmID FROM PB_Budgets")
                            .arg(dbUtil::DateToSQL(Day(1, 7)))),
              QStringList{QStringLiteral("Spring \"weeks\" 50%|-1|1|4|1")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, StockClassID FROM PB_MobSCLinks")), QStringList{QStringLiteral("101|1")});
    // Seeded for 4 periods; the rams' 50 head (in the yards from 1 July) in the weeks from 7 July.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TallyType, Tally, Count(*) FROM PB_Stats GROUP BY TallyType, Tally")),
              (QStringList{QStringLiteral("1|0|1"), QStringLiteral("1|50|3"), QStringLiteral("2|0|1"),
                           QStringLiteral("2|1|3")}));

    // Cancel writes nothing and answers -1.
    KeyForms::SetModalRunner([](QDialog *Form) {
        static_cast<TfmPastureBudgetConfig *>(Form)->btCancel()->click();
        return Form->result();
    });
    // budgetID still holds the new plan's id here, so the -1 shows that cancelling overwrites the
    // caller's variable.
    EXPECT_FALSE(PB_Config::ShowPlanSetupNew(budgetID));
    EXPECT_EQ(budgetID, -1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Budgets")), QStringLiteral("1"));
}

// A new plan's setup opens on a farm and lists that farm's paddocks at once, as choosing the farm lists them.
TEST_F(TPlanSetupFormTest, ANewPlanListsThePaddocksOfTheFarmItShows)
{
    QString farm;
    QStringList shown, chosen;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *f = qobject_cast<TfmPastureBudgetConfig *>(Form);
        EXPECT_TRUE(f);
        // EXPECT_TRUE records a failed cast but carries on, so the null form is left here before
        // it is used.
        if (!f)
            return 0;
        const auto listed = [f] {
            QStringList items;
            for (int i = 0; i < f->lstPaddocks->count(); ++i)
                items << f->lstPaddocks->item(i)->text();
            return items;
        };
        farm = f->cbFarm->currentText();
        shown = listed();
        const int at = f->cbFarm->currentIndex();
        // Qt signals a change only when the index differs, so choosing the same farm again would
        // not refill the list. Passing through -1 forces a real change.
        f->cbFarm->setCurrentIndex(-1);
        f->cbFarm->setCurrentIndex(at);
        chosen = listed();
        f->btCancel()->click();
        return Form->result();
    });
    int budgetID = 0;
    EXPECT_FALSE(PB_Config::ShowPlanSetupNew(budgetID));
    EXPECT_FALSE(farm.isEmpty());
    // Two empty lists would also compare equal, so the list must hold something for the last check
    // to mean anything.
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(shown, chosen);
}

// One plan goes through both modes in turn: the retrieval half relies on the edit half having
// removed the lambs' tallies and left only the ewes.
TEST_F(TPlanSetupFormTest, EditAndRetrieveModesShowOnlyWhatTheyChange)
{
    using namespace LivestockFixture;
    // Mode 0 with 3 periods from 1 July gives July, August and September, the three entries the
    // retrieval drop-down shows later.
    MakePlan(10, QStringLiteral("Edited"), Day(1, 7), 0, 3, FarmRiver, {10, 11}, {ClassEwes, ClassLambs}, 1500, 300);
    PB_Globals::Write(QStringLiteral("INSERT INTO PB_MobSCLinks (BudgetID, MobID, StockClassID) VALUES (10, 102, 2)"));
    Exec(QStringLiteral("UPDATE PB_Budgets SET LinkedMobs = 1 WHERE BudgetID = 10"));
    // Gives the lambs a stored tally, so that unticking their class has a row to remove.
    PB_Globals::SavePBStats(10, ClassLambs, 1, TCurrency::FromInt(9), Day(1, 8));
    PB_Globals::LoadBudgetInfo(10);
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *f = qobject_cast<TfmPastureBudgetConfig *>(Form);
        EXPECT_FALSE(f->edName->isEnabled());
        EXPECT_FALSE(f->cbFarm->isEnabled());
        EXPECT_TRUE(f->edExisting->isEnabled());
        EXPECT_EQ(f->edName->text(), QStringLiteral("Edited"));
        EXPECT_EQ(f->edExisting->Value(), 1500);
        EXPECT_TRUE(f->cbLink->isChecked());
        EXPECT_EQ(f->lstPaddocks->count(), 2);
        EXPECT_TRUE(f->lstPaddocks->Checked(0) && f->lstPaddocks->Checked(1));
        f->pcPages->setCurrentIndex(1);
        auto *link = qobject_cast<QComboBox *>(f->grdLinks->cellWidget(0, 4));
        EXPECT_TRUE(link && !link->isEnabled()); // links read-only when editing
        EXPECT_EQ(link ? link->currentText() : QString(), QStringLiteral("Lambs"));
        SaveShot(f, QStringLiteral("pasture-setup-edit.png"));
        // Untick the lambs and the flat.
        f->cbLivestockType->setCurrentIndex(f->cbLivestockType->findText(QStringLiteral("Sheep")));
        f->lstClasses->SetChecked(1, false);
        // Position 0 is not the lowest id: unticking it leaves paddock 10.
        f->lstPaddocks->SetChecked(0, false);
        f->edResidual->SetValue(450);
        f->btOK()->click();
        return Form->result();
    });
    ASSERT_TRUE(PB_Config::ShowPlanSetupEdit(10));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ResidualCover FROM PB_Budgets")), QStringLiteral("450"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Stats WHERE StockClassID = 2")), QStringLiteral("0"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID FROM PB_Paddocks")), QStringList{QStringLiteral("10")});

    // Retrieval: only the links page with its period strip; the kept index past the end picks the last period.
    ConfigFiler::SetConfigInteger(1, QStringLiteral("PB_TallyDate"), 7);
    // Links mob 101, with its 50 head, to the ewes, the class still in the plan.
    PB_Globals::Write(QStringLiteral("INSERT INTO PB_MobSCLinks (BudgetID, MobID, StockClassID) VALUES (10, 101, 1)"));
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *f = qobject_cast<TfmPastureBudgetConfig *>(Form);
        EXPECT_TRUE(f->paRetrieve->isVisibleTo(f));
        EXPECT_FALSE(f->paMain->isVisibleTo(f));
        EXPECT_FALSE(f->pcPages->isTabVisible(0));
        EXPECT_FALSE(f->pcPages->isTabVisible(2));
        EXPECT_FALSE(f->btnStockClasses->isVisibleTo(f));
        EXPECT_EQ(f->lblCaption->text(), QStringLiteral("Retrieve Livestock Tallies"));
        EXPECT_EQ(f->cbPeriod->count(), 3);
        EXPECT_EQ(f->cbPeriod->currentText(), QStringLiteral("September 2024"));
        SaveShot(f, QStringLiteral("pasture-setup-retrieve.png"));
        // Index 1 is August. The rows expected below cover July and August but not September, so
        // tallies are filled up to and including the chosen period.
        f->cbPeriod->setCurrentIndex(1);
        f->btOK()->click();
        return Form->result();
    });
    ASSERT_TRUE(PB_Config::ShowRetrieveTallies());
    // The chosen index replaces the stored 7.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(1, QStringLiteral("PB_TallyDate"), 0), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Month(TheDate), StockClassID, TallyType, Tally FROM PB_Stats ORDER BY 1, 3")),
              (QStringList{QStringLiteral("7|1|1|50"), QStringLiteral("7|1|2|1"), QStringLiteral("8|1|1|50"),
                           QStringLiteral("8|1|2|1")}));
}

// The feed boxes' unit labels: kilograms of dry matter per area unit.
TEST_F(TPlanSetupFormTest, TheFeedBoxesAreInKilogramsOfDryMatterPerArea)
{
    for (const char *row : {"1, 'g', 'Grams', 'M', 0.001", "2, 'kg', 'Kilograms', 'M', 1", "11, 'ha', 'Hectares', 'A', 1"})
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (%1, True)")
                 .arg(QLatin1String(row)));
    // The rows must be in the table before the list is refreshed, and the area unit is created
    // after the list.
    Units::RefreshUnitsList();
    dbRecs::CreateGlobalAreaUnitObject();
    // The guard is declared before the form, so it runs after the form is destroyed. It frees the
    // two globals in the reverse order of their creation, even if the test leaves early.
    const auto units = qScopeGuard([] {
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
    });
    TfmPastureBudgetConfig form;
    QStringList shown;
    for (QLabel *label : form.findChildren<QLabel *>())
        if (label->text().contains(QStringLiteral("DM")))
            shown << label->text();
    // Two labels are expected, so a missing unit or an extra label containing "DM" fails as well.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("kg DM/ha"), QStringLiteral("kg DM/ha")}));
}
