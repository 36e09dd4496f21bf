// The register's detail pages through the program's wiring on the animal fixture: the cell texts of every page,
// the progeny count in the status bar and the other parent's details, the page options under the BreedPlan and
// LambPlan settings, the multiple-trait filter, the deletes from the pages' Tools menus (a stored value that does
// not survive 15-digit text is deleted; another business unit's record is refused and nothing is written; a breed
// value only after Yes), the cell colours and the title-click sorting.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Settings.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class DetailPagesForm : public TRegisterFormFixture {
protected:
    void TearDown() override
    {
        ProgramOptions::Flags().SA_BreedPlan = false;
        ProgramOptions::Flags().SA_LambPlan = false;
        TRegisterFormFixture::TearDown();
    }
    // The register docked with the females shown and the daughter current.
    TfmIARMain *Open(TScafoldForm &Main)
    {
        StartupServices::Connect();
        Main.RunMenuCommand(QStringLiteral("SARecord"));
        TfmIARMain *w = IARMainForm::Instance();
        w->ShowItem(AnimalRegister::stFemales)->trigger();
        EXPECT_TRUE(w->Query()->Locate(QStringLiteral("AnimalID"), AnimalFixture::Daughter));
        return w;
    }
    static QStringList Rows(const TStringGrid *Grid)
    {
        QStringList rows;
        for (int r = 1; r < Grid->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < Grid->ColCount(); ++c)
                cells << Grid->Cells(c, r);
            rows << cells.join(u'|');
        }
        return rows;
    }
};

// With no animal shown the details show no status, not the word "Status" beside its own label.
TEST_F(DetailPagesForm, NoAnimalShownLeavesTheStatusEmpty)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    w->ShowItem(AnimalRegister::stInvalidRecords)->trigger();
    ASSERT_TRUE(w->Query()->IsEmpty());
    EXPECT_EQ(w->lblStatus->text().trimmed(), QString());
}

TEST_F(DetailPagesForm, EveryPageShowsTheCurrentAnimalsRecords)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    TIARDetailPages *p = w->Pages;
    // The breeding pages are there because the fixture defines values and indexes; the job pages stand in the order
    // of their numbers.
    QStringList tabs;
    for (int i = 0; i < p->Pages->count(); ++i)
        tabs << p->Pages->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Other Details", "Breed Composition", "Weights", "Traits (Single)", "Traits (Multiple)",
                                 "Breeding Values", "Breeding Indexes", "Matings", "Pregnancy Tests", "Progeny",
                                 "Movements", "Supplementary Feedings", "Veterinary && Manual Tasks"}));
    EXPECT_EQ(p->ActivePage(), TIARDetailPages::pgOtherDetails);
    EXPECT_EQ(p->OtherValues[QStringLiteral("Sire's Visual ID")]->text(), AnimalFixture::VisualIDOf(AnimalFixture::Sire));
    EXPECT_EQ(p->OtherValues[QStringLiteral("Dam's Visual ID")]->text(), AnimalFixture::VisualIDOf(AnimalFixture::Dam));
    EXPECT_EQ(p->OtherValues[QStringLiteral("External Animal")]->text(), QStringLiteral("No"));
    EXPECT_EQ(w->lblStatus->text(), QStringLiteral(" Current"));
    w->ParentPanel->resize(1100, 700);
    SaveShot(w->ParentPanel, QStringLiteral("animal-register-other-details.png"));

    const TDateTime start = w->Query()->FieldByName(QStringLiteral("BirthDate"))->AsFloat() + 397;
    const QString weighed = SysUtils::DateToStr(start + 5);
    p->SetActivePage(TIARDetailPages::pgWeights);
    EXPECT_EQ(Rows(p->grdWeights), QStringList{weighed + QStringLiteral("|402|41.5Kg|||")});
    SaveShot(w->ParentPanel, QStringLiteral("animal-register-weights.png"));
    p->SetActivePage(TIARDetailPages::pgTraitsSingle);
    EXPECT_EQ(Rows(p->grdTraitsS), QStringList{QStringLiteral("%1|%2|18 ||").arg(TestSupport::HostileNames().at(2), weighed)});
    p->SetActivePage(TIARDetailPages::pgBreedValues);
    EXPECT_EQ(p->grdBreedValues->RowCount(), 2);
    EXPECT_EQ(p->grdBreedValues->Cells(1, 1), weighed);
    EXPECT_EQ(p->grdBreedValues->Cells(2, 1), QStringLiteral("1"));
    EXPECT_EQ(p->grdBreedValues->Cells(4, 1), QStringLiteral("1"));
    p->SetActivePage(TIARDetailPages::pgBreedIndexes);
    EXPECT_EQ(p->grdBreedIndexes->Cells(2, 1), QStringLiteral("1"));
    EXPECT_EQ(w->PanelText(2), QString());

    // Progeny: the daughter's son, his other parent the sire; the count in panel 2, emptied on another page.
    p->SetActivePage(TIARDetailPages::pgProgeny);
    ASSERT_EQ(p->grdProgeny->RowCount(), 2);
    EXPECT_EQ(p->grdProgeny->Cells(0, 1), AnimalFixture::VisualIDOf(AnimalFixture::Grandson));
    EXPECT_EQ(p->grdProgeny->Cells(5, 1), QStringLiteral("Male"));
    EXPECT_EQ(w->PanelText(2), QStringLiteral(" Number of Offspring: 1"));
    EXPECT_EQ(p->lblParentVID->text(), QStringLiteral("Sire VID"));
    EXPECT_EQ(p->ProgenyValues[6]->text(), QLatin1Char(' ') + AnimalFixture::VisualIDOf(AnimalFixture::Sire));
    SaveShot(w->ParentPanel, QStringLiteral("animal-register-progeny.png"));
    // The sire's offspring by Visual ID; for them the other parent is the dam.
    w->Query()->Locate(QStringLiteral("AnimalID"), AnimalFixture::Dam);
    EXPECT_EQ(w->PanelText(2), QStringLiteral(" Number of Offspring: 3"));
    EXPECT_EQ(p->grdProgeny->Cells(0, 1), AnimalFixture::VisualIDOf(AnimalFixture::Daughter));
    EXPECT_EQ(p->lblParentVID->text(), QStringLiteral("Sire VID"));
    // A title click sorts, a second reverses.
    p->grdProgeny->SortBy(0);
    EXPECT_EQ(p->grdProgeny->Cells(0, 1), AnimalFixture::VisualIDOf(AnimalFixture::Unknown));
    p->grdProgeny->SortBy(0);
    EXPECT_EQ(p->grdProgeny->Cells(0, 1), AnimalFixture::VisualIDOf(AnimalFixture::Daughter));
    p->SetActivePage(TIARDetailPages::pgWeights);
    EXPECT_EQ(w->PanelText(2), QString());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(DetailPagesForm, OptionsFilterDeletesRefusalsAndColours)
{
    ProgramOptions::Flags().SA_BreedPlan = true;
    UserCaps::SetUserIsAdmin(true);
    const double awkward = 0.1 + 0.2;
    const TDateTime day = SysUtils::EncodeDate(2024, 2, 1);
    // A BreedPlan trait, a multiple trait of each of two kinds, an invalid weighing of a ranged kind and one of the
    // other business unit.
    Exec("UPDATE SA_TraitList SET IsBreedPlan = True WHERE TraitID = 2001");
    Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES (1, "
         "3301, 'Alpha', 'N', 'M', True)");
    Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES (1, "
         "3302, 'Beta', 'N', 'M', True)");
    for (int trait : {3301, 3302})
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate, "
                                            "IsValidTrait) VALUES (1, 3, :T, :D, :R, :V)"),
                             {{"T", trait}, {"D", day}, {"R", trait == 3301 ? awkward : -999999.0}, {"V", trait == 3301}});
    Exec("UPDATE SA_WeightList SET ApplyRange = True WHERE WeightID = 2002");
    Exec("UPDATE SA_WeightRecs SET IsValidWeight = False WHERE AnimalID = 3");
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) "
                                        "VALUES (2, 3, :D, 0, 50)"),
                         {{"D", day}});
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    TIARDetailPages *p = w->Pages;

    // The BreedPlan and other items are offered, the LambPlan one not; unticking BreedPlan hides the trait and is
    // stored for the next window.
    p->SetActivePage(TIARDetailPages::pgTraitsSingle);
    EXPECT_TRUE(p->miShowPlan[1][0]->isVisible());
    EXPECT_FALSE(p->miShowPlan[1][1]->isVisible());
    EXPECT_TRUE(p->miShowPlan[1][2]->isVisible());
    EXPECT_EQ(p->grdTraitsS->RowCount(), 2);
    EXPECT_EQ(p->grdTraitsS->DrawnColour(2, 1), QColor(Qt::blue));
    p->miShowPlan[1][0]->trigger();
    EXPECT_EQ(p->grdTraitsS->Cells(0, 1), QString());
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_MainShowBPS"), true));

    // Multiple traits: "-" for no value, red when invalid; the filter narrows to one trait.
    p->SetActivePage(TIARDetailPages::pgTraitsMultiple);
    const QString date = SysUtils::DateToStr(day);
    EXPECT_EQ(Rows(p->grdTraitsM), (QStringList{"Alpha|" + date + "|0 ||", "Beta|" + date + "|-|Yes|"}));
    EXPECT_EQ(p->grdTraitsM->DrawnColour(2, 2), QColor(Qt::red));
    QStringList filter;
    for (int i = 0; i < p->cbTraitFilter->count(); ++i)
        filter << p->cbTraitFilter->itemText(i);
    EXPECT_EQ(filter, (QStringList{"All", "Alpha", "Beta"}));
    p->ChooseTraitFilter(2);
    EXPECT_EQ(Rows(p->grdTraitsM), QStringList{"Beta|" + date + "|-|Yes|"});
    p->ChooseTraitFilter(0);
    // The awkward value is the row deleted (its twin text "0.3" would match nothing).
    p->grdTraitsM->SetRow(1);
    p->miDeleteTraitM->trigger();
    EXPECT_EQ(QueryRows("SELECT TraitID FROM SA_TraitRecs WHERE AnimalID = 3 ORDER BY TraitID"),
              (QStringList{"2001", "3302"}));
    EXPECT_EQ(Rows(p->grdTraitsM), QStringList{"Beta|" + date + "|-|Yes|"});

    // Weights: the other unit's weighing is refused and kept; the invalid ranged one is red, then deleted.
    p->SetActivePage(TIARDetailPages::pgWeights);
    ASSERT_EQ(p->grdWeights->RowCount(), 3);
    EXPECT_EQ(p->grdWeights->Cells(2, 1), QStringLiteral("50.0Kg"));
    EXPECT_EQ(p->grdWeights->DrawnColour(2, 1), QColor(Qt::blue));
    EXPECT_EQ(p->grdWeights->DrawnColour(2, 2), QColor(Qt::red));
    EXPECT_EQ(p->grdWeights->Cells(3, 2), QStringLiteral("Yes"));
    p->grdWeights->SetRow(1);
    p->miDeleteWeight->trigger();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Transferred Animal"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("This animal has been transferred in and cannot be edited."));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_WeightRecs WHERE AnimalID = 3"), QStringLiteral("2"));
    p->grdWeights->SetRow(2);
    p->miDeleteWeight->trigger();
    EXPECT_EQ(QueryRows("SELECT ClientID, Weight FROM SA_WeightRecs WHERE AnimalID = 3"), QStringList{"2|50"});
    EXPECT_EQ(p->grdWeights->RowCount(), 2);

    // A breeding value goes only after Yes.
    p->SetActivePage(TIARDetailPages::pgBreedValues);
    EXPECT_TRUE(p->miDeleteBreedValue->isEnabled());
    Shell.Messages.clear();
    Shell.MessageAnswers = {7};
    p->miDeleteBreedValue->trigger();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_BreedValueRecs WHERE AnimalID = 3"), QStringLiteral("1"));
    Shell.MessageAnswers = {6};
    p->miDeleteBreedValue->trigger();
    EXPECT_EQ(Shell.Messages.last().Heading, QStringLiteral("Confirm"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_BreedValueRecs WHERE AnimalID = 3"), QStringLiteral("0"));
    EXPECT_EQ(p->grdBreedValues->Cells(0, 1), QString());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
