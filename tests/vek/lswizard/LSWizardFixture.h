/*
 * Sets up and drives the livestock wizard for its tests. SetUp seeds the database and registers
 * the pages, Run opens the wizard modally, and the step builders return closures that run inside
 * that loop, each leaving its page through Next. Closures find the live page through the global
 * WizardForm, while the choices made gather in the shared LSWizardData, which SetUp resets so that
 * one test does not inherit another's. WhenShown answers dialogs opened on top of the wizard, and
 * Shot saves pictures on request. The query helpers at the end turn database rows into text for
 * comparison.
 */
#pragma once
// The livestock wizard's test fixture: a livestock client with three mobs stocked on day 10, the operations of the
// wizard, the pages registered as the program registers them, and steps that drive the first page.

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "tests/vek/entry/WizardSteps.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/farmmap/MapMobMoves.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/lswizard/DeathCauses.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/lswizard/MoveMobPage.h"
#include "vek/lswizard/MoveStockPage.h"
#include "vek/lswizard/StockRemain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>

#include <deque>

using namespace LivestockFixture;
using ovWizard::WizardForm;

namespace LSWizardSteps {

// With VEK_SHOT_DIR set, the window as shown is saved there.
inline void Shot(QWidget *Window, const QString &Name)
{
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (dir.isEmpty() || !Window)
        return;
    // The second pass handles events posted while the first one ran, such as a new layout, so that
    // the picture shows the settled window.
    QApplication::processEvents();
    QApplication::processEvents();
    // The folder has to exist already, since saving a pixmap does not create it.
    Window->grab().save(dir + QLatin1Char('/') + Name);
}

// Answers the next modal dialog of type T when it shows.
template <class T> inline void WhenShown(std::function<void(T *)> Answer)
{
    // The zero timer fires in whichever event loop runs next, so WhenShown is called before the
    // dialog opens and the answer then runs inside the dialog's own modal loop. Answer is copied
    // into the closure because the call has returned by then.
    QTimer::singleShot(0, [Answer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                // The first visible match is answered and the polling ends, so one call serves one
                // dialog. The answer has to close it, or the modal loop goes on.
                Answer(d);
                return;
            }
        // No visible T yet: a new timer is posted, and the search repeats until one shows.
        WhenShown<T>(Answer);
    });
}

} // namespace LSWizardSteps

using namespace LSWizardSteps;

// Each test starts from the same stock and an empty wizard; what SetUp puts into global state has
// to be taken back in TearDown, because it outlives the test object.
class LSWizardRun : public TLivestockTest {
protected:
    // The usual job date, ten days after the mobs were stocked, so a movement at 14:00 closes a
    // stay of 10 + 14/24 = 10.583 days.
    const TDateTime D = Day(20);

    void SetUp() override
    {
        TLivestockTest::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), false);
        // Sales is listed although it gets no pages, which lets FirstPage check that the wizard
        // leaves such an operation out.
        for (const auto &[id, name] : QList<std::pair<int, const char *>>{{1153, "Livestock Movements"},
                                                                          {1154, "Alter Mob Numbers"},
                                                                          {1181, "Alter Mob Attributes"},
                                                                          {1160, "Sales"}})
            Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (%1, 1, '%2')")
                     .arg(id)
                     .arg(QLatin1String(name)));
        // A second cause beside the built-in unknown one (0), so that deaths can be split over two
        // rows.
        Exec(QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name) VALUES (7, 1, 'Fox')"));
        // Ewes and rams share the top paddock and wethers stand alone on the flat, 50 head each;
        // moving all three without corrections therefore gives tallies adding up to 150.
        Move(MobEwes, Yards, {{PdkTop, 50, 0}}, Day(10), QStringLiteral("Ewes"));
        Move(MobRams, Yards, {{PdkTop, 50, 0}}, Day(10), QStringLiteral("Rams"));
        Move(MobWethers, Yards, {{PdkFlat, 50, 0}}, Day(10), QStringLiteral("Wethers"));
        LSJobServices::LSWizardData().reset();
        LSWizard::Register();
        // The user may write livestock data.
        if (UserCaps::Permissions())
            UserCaps::Permissions()->Livestock->SetWrite(true);
    }
    void TearDown() override
    {
        // A test's answer that found no window must not reach the next test's wizard.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (UserCaps::Permissions())
            UserCaps::Permissions()->Livestock->SetWrite(false);
        // The page registry is global. Some tests remove 103 or 121 themselves, so removing a page
        // that is already gone has to stay harmless.
        LSWizard::UnregisterPageFactory(121);
        LSWizard::UnregisterPageFactory(100);
        LSWizard::UnregisterPageFactory(103);
        LSWizard::UnregisterPageFactory(126);
        LSWizard::UnregisterPageFactory(118);
        LSWizard::UnregisterPageFactory(127);
        LSWizard::UnregisterPageFactory(129);
        LSWizard::UnregisterPageFactory(131);
        MapMobMoves::SetMovementsDialog(nullptr);
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        TLivestockTest::TearDown();
    }

    // An identified animal of the client (its nickname when given) placed on the mob and paddock by the register on
    // day 10, with the placement's job row when WithJobRow.
    void PlaceAnimal(int AnimalID, const QString &VisualID, const QString &Sex, int MobID, int PdkID,
                     bool WithJobRow = true, const QString &NickName = QString())
    {
        // The values go into the SQL as text, so VisualID, NickName and Sex must not contain a
        // single quote. An empty nickname is stored as NULL, not as an empty string.
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, MobID, PdkID, "
                            "Status) VALUES (1, %1, '%2', %3, '%4', %5, %6, 0)")
                 .arg(QString::number(AnimalID), VisualID,
                      NickName.isEmpty() ? QStringLiteral("NULL") : u'\'' + NickName + u'\'', Sex,
                      QString::number(MobID), QString::number(PdkID)));
        Whereabouts::InsertSAStkdPdkRow(AnimalID, 0, 1, 0, Day(10), -99, -99, MobID, PdkID, 0);
        if (WithJobRow)
            AnimalJobs::InsertSAJob(AnimalID, 0, 1, Day(10), 0, 0, QStringLiteral("0"), 0, 0, 0, 1);
    }

    // The cast is unchecked and WizardForm is dereferenced, so this may be called only while a
    // wizard is open.
    static TFirstPage *First() { return static_cast<TFirstPage *>(WizardForm->FirstPage.data()); }
    template <class T> static T *Page()
    {
        // Null when no wizard is open or another page is current, so a step's ASSERT_TRUE on the
        // result also proves that the wizard reached the expected page.
        return WizardForm ? qobject_cast<T *>(WizardForm->CurrentForm.data()) : nullptr;
    }

    // Runs the wizard; each step runs inside its modal loop after the one before; a wizard left open is cancelled.
    bool Run(std::vector<std::function<void()>> Steps)
    {
        return RunWizardSteps(Steps, [this] {
            // D is const, so the wizard is handed a local copy.
            TDateTime date = D;
            return LSWizard::ShowLSWizard(date, 24, false, 0.5, true, false);
        });
    }

    static std::function<void()> FirstPage(TDateTime Time, const char *ShotName = nullptr,
                                           const QString &Operation = QStringLiteral("Livestock Movements"),
                                           TDateTime Date = Day(20))
    {
        // Captured by value, because the step runs after this function has returned. ShotName is
        // kept as a bare pointer and has to outlive the run, as a string literal does.
        return [Time, ShotName, Operation, Date] {
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            QStringList offered;
            for (int i = 0; i < f->lbActivity->count(); ++i)
                offered << f->lbActivity->item(i)->text();
            // Only the operations whose pages are all registered; with individual animals too.
            EXPECT_TRUE(offered.contains(QStringLiteral("Livestock Movements")));
            EXPECT_TRUE(offered.contains(QStringLiteral("Alter Mob Numbers")));
            EXPECT_FALSE(offered.contains(QStringLiteral("Sales")));
            EXPECT_TRUE(offered.contains(QStringLiteral("Alter Mob Attributes")));
            // Exactly one match is required before found[0] is used; a misspelt operation fails
            // here instead of reading past an empty list.
            const QList<QListWidgetItem *> found = f->lbActivity->findItems(Operation, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            f->lbActivity->setCurrentItem(found[0]);
            f->TheDate->SetValue(Date);
            // Times are fractions of a day: 14.0 / 24 is 14:00 and 0.5 is noon.
            f->SetTimeValue(Time);
            if (ShotName)
                Shot(WizardForm, QLatin1String(ShotName));
            WizardForm->Next->click();
        };
    }

    // Farm Riverbend, all categories; the mobs asked; destinations of Hillside.
    static std::function<void()> ChooseMobs(const QList<std::pair<int, int>> &Mobs, const QList<int> &Dests,
                                            bool TakeShot)
    {
        return [Mobs, Dests, TakeShot] {
            auto *p = Page<TMoveStockFrm>();
            ASSERT_TRUE(p);
            p->cbFromFarm->setCurrentIndex(p->cbFromFarm->findText(FarmRiverName));
            // The page's handler is called directly, after the index is set, so that the mobs of
            // the chosen farm are there for SelectMob.
            p->cbFromFarmChange();
            for (const auto &[mob, pdk] : Mobs)
                p->SelectMob(mob, pdk);
            p->cbToX->setCurrentIndex(p->cbToX->findText(FarmHillName));
            // The destination farm is set by hand in the same way; it has to be in place before
            // the paddocks are filled, and they before SelectDestination.
            p->ToFarmID = p->cbToX->currentData().toInt();
            p->FillDestinationPaddocks();
            // Mobs alone do not open the way on; Next is enabled only once a destination is
            // chosen, as checked below.
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            for (int pdk : Dests)
                p->SelectDestination(pdk);
            EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), Mobs.size());
            // The expected texts cover one or two destinations only, and the ridge has to be one
            // of them. Given {PdkRidge, PdkGully}, the check reads entry 1 and still finds the
            // ridge, because the list follows the outline and not the order of selection.
            EXPECT_EQ(p->PaddocksSelected->text(),
                      Dests.size() == 1 ? QStringLiteral("1 Paddock Selected") : QStringLiteral("2 Paddocks Selected"));
            // In outline order: the gully (area 10) before the ridge (area 50).
            EXPECT_EQ(LSJobServices::LSWizardData().DestPaddocks.Strings(Dests.size() - 1),
                      QStringLiteral("Ridge (Hil)"));
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            if (TakeShot)
                Shot(WizardForm, QStringLiteral("ls_move_stock.png"));
            WizardForm->Next->click();
        };
    }

    QStringList Moves(TDateTime Date)
    {
        // Each row comes back as its columns joined by bars, for example mob|from|to|50, in a
        // fixed order so that lists can be compared directly.
        QStringList rows = QueryRows(QStringLiteral("SELECT MobID, FromPdkID, ToPdkID, Tally FROM LS_Moves WHERE "
                                                    "TheDate = %1 ORDER BY MobID, ToPdkID")
                                         .arg(double(Date)));
        return rows;
    }
    // The stocking rows stand as a rebuild from the first date leaves them.
    void ExpectRebuildKeepsStocking()
    {
        // The rows are read before and after the rebuild and compared as whole lists, so a lost,
        // added or changed row fails alike.
        const QStringList before = Stocking();
        ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
        EXPECT_EQ(Stocking(), before);
    }
    QStringList Stocking() const
    {
        // For a current row, a DaysIn of 0 and a missing one both read as NULL, so that difference
        // does not count as a change; a closed row keeps its 0.
        QStringList rows = QueryRows(QStringLiteral(
            "SELECT JobNo, Sequence, TheDate, TheTime, OutDate, OutTime, MobID, PdkID, [Group], Tally, DSE, BodyWgt, "
            "CsIn, IIf([Current] <> 0 AND Nz(DaysIn, 0) = 0, NULL, DaysIn), ComeFromPdkID, GoneToPdkID, [Current], "
            "BCDExcept FROM LS_StkdPdks"));
        // The query has no ORDER BY; sorting the texts makes two snapshots comparable whatever
        // order the database returns.
        rows.sort();
        return rows;
    }
};
