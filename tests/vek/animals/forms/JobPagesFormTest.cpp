// The register's livestock job pages through the program's wiring on the animal fixture: the matings of a male, a
// female and an animal of unknown sex, the pregnancy tests, movements, supplementary feedings and veterinary tasks
// with their texts and totals, the filters and the quarantine highlight; each page's Add through a recording wizard
// entry with its record kind fixed; the edit refusals; a pregnancy test job without a record row left by No and the
// animal taken out of it by Yes.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/base/Screens.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

class JobPagesForm : public TRegisterFormFixture {
protected:
    // The mating's and the first pregnancy test's mob records, the mating's dam and sire rows in a season, and a
    // second mating of 1 January 1970 whose dates show "-".
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        const TDateTime day = SysUtils::EncodeDate(2024, 3, 5);
        for (const QString &sql :
             {QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason) VALUES (71, 1, 'Autumn 24')"),
              QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, MatingID, ActivityID) "
                             "VALUES (1, %1, 102, 10, %2, 71, -1)")
                  .arg(JobMating)
                  .arg(day),
              QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID) VALUES (1, "
                             "%1, 102, 10, %2, -1)")
                  .arg(JobMating + 50)
                  .arg(25569),
              QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID) VALUES (1, "
                             "%1, 102, 10, %2, -2)")
                  .arg(JobPregTest + 60)
                  .arg(day + 60),
              QStringLiteral("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (1, %1, 2, 1)")
                  .arg(JobMating),
              QStringLiteral("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (1, %1, 2, 1)")
                  .arg(JobMating + 50),
              QStringLiteral("INSERT INTO SA_MatingSires (ClientID, JobNo, AnimalID, MatingType, OutDate) VALUES (1, %1, "
                             "1, 1, %2)")
                  .arg(JobMating)
                  .arg(day + 30),
              QStringLiteral("UPDATE Consumables SET ActivityID = 1, CurrentlyInUse = -1, Type = 32 WHERE ConID = 802"),
              QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, ActivityID, CurrentlyInUse, Type) "
                             "VALUES (1, 803, 'Hay', 1, -1, 32)")})
            Exec(sql);
    }
    // The register docked with all animals shown, on the page, the animal current.
    TfmIARMain *Open(TScafoldForm &Main)
    {
        StartupServices::Connect();
        Main.RunMenuCommand(QStringLiteral("SARecord"));
        TfmIARMain *w = IARMainForm::Instance();
        w->ShowItem(AnimalRegister::stAssignedOrOffFarm)->trigger();
        return w;
    }
    // The animal current (from the first show item that lists it) and the page shown.
    static void Show(TfmIARMain *W, int AnimalID, int Page)
    {
        bool found = false;
        for (int item : {AnimalRegister::stAssignedOrOffFarm, AnimalRegister::stMales, AnimalRegister::stFemales,
                         AnimalRegister::stCurrent, AnimalRegister::stNonCurrent})
            if (!found) {
                W->ShowItem(item)->trigger();
                found = W->Query()->Locate(QStringLiteral("AnimalID"), AnimalID);
            }
        ASSERT_TRUE(found) << AnimalID;
        W->Pages->SetActivePage(Page);
        W->Pages->PageChanged();
    }
    static QStringList Rows(const TRecordGrid *Grid)
    {
        QStringList rows;
        for (int r = 1; r < Grid->RowCount(); ++r) {
            if (!Grid->Objects(0, r))
                continue;
            QStringList cells;
            for (int c = 0; c < Grid->ColCount(); ++c)
                cells << Grid->Cells(c, r);
            rows << cells.join(u'|');
        }
        return rows;
    }
    static QString Totals(const TRecordGrid *Grid)
    {
        return QStringList{Grid->Cells(0, 1), Grid->Cells(1, 1), Grid->Cells(2, 1), Grid->Cells(3, 1)}.join(u'|');
    }
    TScriptedShell Shell;
};

TEST_F(JobPagesForm, EachPageShowsTheAnimalsJobsWithTextsAndTotals)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    TIARDetailPages *p = w->Pages;

    Show(w, Sire, TIARDetailPages::pgMatings);
    EXPECT_TRUE(p->grdMatingsM->isVisibleTo(p->Pages));
    EXPECT_FALSE(p->grdMatingsF->isVisibleTo(p->Pages));
    EXPECT_FALSE(p->lblNoMatings->isVisibleTo(p->Pages));
    const auto date = [](int Y, int M, int D) { return SysUtils::DateToStr(SysUtils::EncodeDate(Y, M, D)); };
    // The dam of the recorded pair, the sire's out date and the season.
    EXPECT_EQ(Rows(p->grdMatingsM),
              QStringList{date(2024, 3, 5) + "|AF00002|-|" + date(2024, 4, 4) + "|Autumn 24"});
    SaveShot(w->ParentPanel, "job-pages-matings-male.png");
    Show(w, Dam, TIARDetailPages::pgMatings);
    EXPECT_FALSE(p->grdMatingsM->isVisibleTo(p->Pages));
    EXPECT_TRUE(p->grdMatingsF->isVisibleTo(p->Pages));
    // The mating of 1 January 1970 has no dates and no pair; the other names the sire.
    EXPECT_EQ(Rows(p->grdMatingsF), (QStringList{"-||-||-", date(2024, 3, 5) + "|AF00001|-|Autumn 24|" + date(2024, 4, 4)}));
    SaveShot(w->ParentPanel, "job-pages-matings-female.png");
    Show(w, Unknown, TIARDetailPages::pgMatings);
    EXPECT_TRUE(p->lblNoMatings->isVisibleTo(p->Pages));
    EXPECT_FALSE(p->grdMatingsM->isVisibleTo(p->Pages));
    EXPECT_FALSE(p->grdMatingsF->isVisibleTo(p->Pages));
    EXPECT_FALSE(p->JobAddButtons.value(TIARDetailPages::pgMatings)->isVisibleTo(p->Pages));

    Show(w, Dam, TIARDetailPages::pgPregnancyTests);
    // A test without its mob record has no date; embryos only when pregnant.
    EXPECT_EQ(Rows(p->grdPregTests), (QStringList{"-|No|-|-|-|-", date(2024, 5, 4) + "|Yes|0|-|-|-"}));
    Show(w, Daughter, TIARDetailPages::pgMovements);
    EXPECT_EQ(Rows(p->grdMovements), QStringList{date(2024, 7, 11) + "|F-22-002-01A|Top|F-22-002-01A|Flat||"});
    SaveShot(w->ParentPanel, "job-pages-movements.png");
    Show(w, Daughter, TIARDetailPages::pgSuppFeeds);
    const QString feed = TestSupport::HostileNames().at(1);
    const QStringList fed{feed + "||" + date(2024, 8, 20) + "|2.50|$2.00|$10.00|$10.00"};
    EXPECT_EQ(Rows(p->grdSuppFeeds), fed);
    EXPECT_EQ(Totals(p->grdSuppTotals), QStringLiteral("Total|$2.00|$10.00|$10.00"));
    // The consumable filter: another feed leaves nothing and zero totals; the feed, then "All", bring the row back.
    EXPECT_EQ(p->cbConsumableFilter->count(), 3);
    const auto filter = [p](const QString &Text) {
        const int at = p->cbConsumableFilter->findText(Text);
        ASSERT_GE(at, 0) << Text.toStdString();
        p->cbConsumableFilter->setCurrentIndex(at);
        Q_EMIT p->cbConsumableFilter->activated(at);
    };
    filter(QStringLiteral("Hay"));
    EXPECT_EQ(Rows(p->grdSuppFeeds), QStringList());
    EXPECT_EQ(Totals(p->grdSuppTotals), QStringLiteral("Total|$0.00|$0.00|$0.00"));
    filter(feed);
    EXPECT_EQ(Rows(p->grdSuppFeeds), fed);
    filter(QStringLiteral("All"));
    EXPECT_EQ(Rows(p->grdSuppFeeds), fed);

    Show(w, Daughter, TIARDetailPages::pgVetTasks);
    // No unit: the bare unit cost; the safe date after today.
    EXPECT_EQ(Rows(p->grdVetTasks), QStringList{"|" + TestSupport::HostileNames().at(0) + "||" + date(2024, 8, 20) +
                                                "|2.50|$2.00|$4.00|$10.00|" + date(2024, 9, 3)});
    EXPECT_EQ(Totals(p->grdVetTotals), QStringLiteral("Total|$2.00|$4.00|$10.00"));
    // The quarantine highlight reddens the row still withheld, and is remembered.
    EXPECT_FALSE(p->grdVetTasks->RowAlert(1));
    p->chkHighlightQuarantine->setChecked(true);
    EXPECT_TRUE(p->grdVetTasks->RowAlert(1));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("SA_Quarantined2"), false));
    SaveShot(w->ParentPanel, "job-pages-veterinary.png");
    p->chkHighlightQuarantine->setChecked(false);
    EXPECT_FALSE(p->grdVetTasks->RowAlert(1));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Each page's Add runs the livestock wizard with its record kind fixed; the edit refusals come before any job is
// opened; a pregnancy test job without its mob record asks, and only Yes takes the animal out of it.
TEST_F(JobPagesForm, AddRunsTheWizardAndEditRefusesOrOpensTheJob)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    TIARDetailPages *p = w->Pages;
    QList<LSEditRecs::TLSWizardRequest> requests;
    Registry::Entry<LSEditRecs::TShowLSWizard>() = [&](const LSEditRecs::TLSWizardRequest &Request) {
        requests.append(Request);
        return false;
    };
    const auto add = [&](int Animal, int Page, QAction *Item) {
        Show(w, Animal, Page);
        if (Item)
            Item->trigger();
        else
            p->JobAddButtons.value(Page)->click();
    };
    add(Dam, TIARDetailPages::pgMatings, nullptr);
    add(Dam, TIARDetailPages::pgPregnancyTests, nullptr);
    add(Daughter, TIARDetailPages::pgMovements, nullptr);
    add(Daughter, TIARDetailPages::pgSuppFeeds, nullptr);
    add(Daughter, TIARDetailPages::pgVetTasks, p->miAddVetTask);
    add(Daughter, TIARDetailPages::pgVetTasks, p->miAddShearing);
    QList<int> kinds;
    for (const auto &r : std::as_const(requests)) {
        kinds << r.RecordKind;
        EXPECT_TRUE(r.FixedOperation);
    }
    EXPECT_EQ(kinds, (QList<int>{27, 29, 24, 35, 23, 45}));

    // A movement of the initial placement's operation is not editable, and no job is opened.
    Shell.Messages.clear();
    Exec(QStringLiteral("UPDATE SA_Jobs SET OperationID = -1 WHERE AnimalID = 3 AND JobNo = %1").arg(JobMove));
    Show(w, Daughter, TIARDetailPages::pgMovements);
    p->grdMovements->MoveCurrent(0, 1, false);
    p->JobEditButtons.value(TIARDetailPages::pgMovements)->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Sorry..."));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("The currently selected record is not editable"));

    // The dam's test of day 90 has no mob record: No leaves her in it, Yes takes her out.
    const auto tested = [] {
        return QueryRows(QStringLiteral("SELECT JobNo FROM SA_PregTests WHERE AnimalID = 2 ORDER BY JobNo"));
    };
    const QStringList both{QString::number(JobPregTest + 60), QString::number(JobPregTest + 90)};
    ASSERT_EQ(tested(), both);
    for (const int answer : {7, 6}) {
        Show(w, Dam, TIARDetailPages::pgPregnancyTests);
        Shell.Messages.clear();
        Shell.MessageAnswers = {answer};
        p->grdPregTests->MoveCurrent(0, 1, false); // the test without a date comes first
        p->JobEditButtons.value(TIARDetailPages::pgPregnancyTests)->click();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Edit Livestock Job"));
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("This livestock activity cannot be edited.")));
        EXPECT_EQ(tested(), answer == 6 ? QStringList{QString::number(JobPregTest + 60)} : both);
    }
    // The test with its mob record goes to the livestock job editor, which the wizard entry serves.
    Show(w, Dam, TIARDetailPages::pgPregnancyTests);
    Shell.Messages.clear();
    p->grdPregTests->MoveCurrent(0, 1, false);
    const qsizetype before = requests.size();
    p->JobEditButtons.value(TIARDetailPages::pgPregnancyTests)->click();
    EXPECT_EQ(Shell.Messages.size(), 0) << Shell.TakeMessageTexts().join(u'\n').toStdString();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.last().RecordKind, 29);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace

namespace {

// "Import Pregnancy Tests..." under Tools of the female matings page and of the pregnancy tests page opens the
// animal file import for pregnancy tests (its type 3) by name; a male's matings page has no Tools button.
TEST_F(JobPagesForm, ToolsImportPregnancyTestsOpensThePregnancyTestFileImport)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    TIARDetailPages *p = w->Pages;
    QList<QVariantList> opened;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowAnimalImport"), [&](const QVariantList &Args) {
        opened.append(Args);
        return QVariant(true);
    });
    Show(w, Sire, TIARDetailPages::pgMatings);
    EXPECT_FALSE(p->btnMatingTools->isVisibleTo(p->Pages));
    Show(w, Dam, TIARDetailPages::pgMatings);
    EXPECT_TRUE(p->btnMatingTools->isVisibleTo(p->Pages));
    EXPECT_EQ(p->btnMatingTools->text(), QStringLiteral("T&ools"));
    ASSERT_TRUE(p->miImportPregTestsM->isEnabled());
    p->miImportPregTestsM->trigger();
    Show(w, Dam, TIARDetailPages::pgPregnancyTests);
    EXPECT_TRUE(p->btnTestTools->isVisibleTo(p->Pages));
    p->miImportPregTestsT->trigger();
    EXPECT_EQ(opened, (QList<QVariantList>{{3}, {3}}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
