// The animal selection page driven as the pages before it leave the context: the mode decides the grid, the
// captions and which animals each row offers; including and excluding set the animals' work fields and the row's
// counts; Next and Finish follow the counts; leaving the page moves the mating and sale modes on; "Add New
// Animals..." opens bulk add in its wizard mode and adds the animals on no mob to the candidates.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/base/Screens.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

using namespace LSAnimalContext;

namespace {

struct TAnimalSpec {
    int AnimalID;
    const char *VisualID, *Sex;
    int MobID, PdkID;
    quint8 Pool = LivingPool;
};

class SelectAnimal : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        AnimalJobContext().reset();
        LSJobServices::LSWizardData().SetJobDate(Day(20));
        LSJobServices::LSWizardData().SetSequence(-1);
    }
    void TearDown() override
    {
        AnimalJobContext().reset();
        LSJobServices::LSWizardData().IsEdit = false;
        ScafoldCommands::RegisterScreen(QStringLiteral("ShowBulkAdd"), {});
        LSWizardRun::TearDown();
    }

    static void AddAnimals(const QList<TAnimalSpec> &Specs)
    {
        TStringList &list = LSJobAnimals::WizardAnimals();
        list.SetOwnsObjects(true);
        for (const TAnimalSpec &s : Specs) {
            auto a = std::make_unique<TAnimalObj>();
            a->AnimalID = s.AnimalID;
            a->VisualID = QLatin1String(s.VisualID);
            a->SetSexText(QLatin1String(s.Sex));
            a->MobID = s.MobID;
            a->PdkID = s.PdkID;
            AnimalAdjustType(*a) = NoAdjustment;
            AnimalAdjustPool(*a) = s.Pool;
            AnimalDestPdkID(*a) = AnimalDestMobID(*a) = -1;
            const QString key = a->GetAnimalIDText();
            list.AddObject(key, a.release());
        }
    }
    // A page row: mob, paddock, destination, number, unidentified head available; the adjustment kind and pool.
    static TGridObj &AddRow(const QString &MobCode, int MobID, int PdkID, int Dest, int Number, int Available,
                            quint8 Kind = 0, quint8 Pool = 0, const QString &Name = QString())
    {
        LSJobAnimals::AddToMobPdkList(MobCode, QStringLiteral("P%1").arg(PdkID), QString(), QString(), MobID, PdkID,
                                      Dest, nullptr, Number, Available, 0, Number, 0, 0);
        TGridObj &row = *PageRows().last();
        RowAdjustType(row) = Kind;
        RowAdjustPool(row) = Pool;
        RowAdjustName(row) = Name;
        return row;
    }
    std::unique_ptr<TfmSelectAnimal> Enter(quint8 Mode)
    {
        AnimalJobContext().SelectAnimalMode = Mode;
        auto p = std::make_unique<TfmSelectAnimal>();
        p->ovWizardPanel1->OnEntry(p.get());
        p->ovWizardPanel1->OnActivate(p.get());
        return p;
    }
    static void PickRow(TfmSelectAnimal *P, int Row)
    {
        P->GetGrid()->SetRow(Row);
        P->FillAnimalLists();
        P->UpdateDetails();
    }
    static QStringList Items(QListWidget *L)
    {
        QStringList out;
        for (int i = 0; i < L->count(); ++i)
            out << L->item(i)->text();
        return out;
    }
    static void Include(TfmSelectAnimal *P, const QStringList &VIDs)
    {
        for (int i = 0; i < P->lbxLeft->count(); ++i)
            P->lbxLeft->item(i)->setSelected(VIDs.contains(P->lbxLeft->item(i)->text().section(',', 0, 0)));
        P->btnIncludeClick();
    }
    static TAnimalObj &Animal(int ID)
    {
        TStringList &list = LSJobAnimals::WizardAnimals();
        return *list.ObjectAs<TAnimalObj>(list.IndexOf(QString::number(ID)));
    }
    static QString Cells(TfmSelectAnimal *P, int Row)
    {
        QStringList out;
        for (int c = 0; c < P->GetGrid()->ColCount(); ++c)
            out << P->GetGrid()->Cells(c, Row);
        return out.join('|');
    }
};

TEST_F(SelectAnimal, EachModeShowsItsGridTitleAndRows)
{
    struct TCase {
        quint8 Mode;
        const char *Grid, *Title, *Top, *Right, *Row1;
    } cases[] = {
        {samMobMove, "grdMobMove", "Select Animals for Destination Paddock",
         "Select a Mob/Paddock/Destination, and then select the animals to move.", "Animals moved to <b>Flat</b>:",
         "Ewes|P10|Flat|5|0|5"},
        {samAdjustment, "grdAdjustment", "Select Animals For Stock Adjustments",
         "Select an adjustment type, then select the animals that are allocated to this adjustment type",
         "Animals that were <b>Added</b>:", "Row|5|0|5"},
        {samSplitJoin, "grdAdjustment", "Select Animals for Split and Join Stock Classes.",
         "Select a Split and Join Stock Class, and then select the animals from mob Ewes.",
         "Animals split and join to <b>Ewes</b>:", "Ewes|5|0|5"},
        {samEstDeaths, "grdTreatments", "Select Animals for Estimated Deaths",
         "Select a mob and paddock, and then select the animals in this mob and paddock that are dead",
         "Animals that are dead:", "Ewes|P10|5|0|5"},
        {samShearing, "grdTreatments", "Select Animals for shearing",
         "Select a mob and paddock, and then select the animals in this mob and paddock that are shorn",
         "Animals selected for shearing:", "Ewes|P10|5|0|5"},
        {samTransferIn, "grdAdjustment", "Select Animals Transfered In",
         "Select a Mob, and then the animals transfered in for that mob.", "Animals transfered in to mob <b>Ewes</b>:",
         "Ewes|5|0|5"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Mode);
        AnimalJobContext().reset();
        AnimalJobContext().SplitSourceRow = std::make_unique<TGridObj>();
        AnimalJobContext().SplitSourceRow->MobCode = QStringLiteral("Ewes");
        AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, PdkFlat, 5, 5, 0, 0, QStringLiteral("Row"));
        auto p = Enter(c.Mode);
        EXPECT_EQ(p->GetGrid()->objectName(), QLatin1String(c.Grid));
        EXPECT_FALSE(p->GetGrid()->isHidden());
        EXPECT_EQ(p->pnlTitle->text(), QLatin1String(c.Title));
        EXPECT_EQ(p->lblTop->text(), QLatin1String(c.Top));
        EXPECT_EQ(p->lblRightList->text(), QLatin1String(c.Right));
        EXPECT_EQ(Cells(p.get(), 1).replace(QStringLiteral("P%1").arg(PdkTop), QStringLiteral("P10")),
                  QLatin1String(c.Row1));
        EXPECT_EQ(p->mniAddNewAnimals->isVisible(), c.Mode == samAdjustment || c.Mode == samTransferIn);
    }
    // The unused mode 4 and the modes past the last have none.
    for (quint8 mode : {4, 22}) {
        AnimalJobContext().SelectAnimalMode = mode;
        TfmSelectAnimal p;
        EXPECT_THROW(p.GetGrid(), Exception) << int(mode);
    }
}

TEST_F(SelectAnimal, MovesSendTheChosenAnimalsToTheRowsDestination)
{
    AddAnimals({{1, "E1", "F", MobEwes, PdkTop}, {2, "E2", "F", MobEwes, PdkTop}, {3, "R1", "M", MobRams, PdkTop}});
    for (int id : {1, 2, 3})
        AnimalDestPdkID(Animal(id)) = 0;
    AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, PdkFlat, 2, 4);
    AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, Yards, 2, 4);
    AnimalJobContext().MoveUnidentifiedCounts[MoveUnidentifiedKey(MobEwes, PdkTop)] = 3;
    LSJobServices::LSWizardData().Mobs.Add(QStringLiteral("e"), std::make_unique<TMobObj>())->MobID = MobEwes;
    LSJobServices::LSWizardData().Mobs.Objects(0)->PdkID = PdkTop;
    const auto clearMobs = qScopeGuard([] { LSJobServices::LSWizardData().Mobs.Clear(); });
    auto p = Enter(samMobMove);
    PickRow(p.get(), 1);
    EXPECT_EQ(Items(p->lbxLeft), (QStringList{"E1", "E2"}));
    // Two destinations of one mob taking 4 unidentified head where it has 3: no Finish.
    EXPECT_FALSE(p->CanFinishPage());
    Include(p.get(), {"E1"});
    EXPECT_EQ(AnimalDestPdkID(Animal(1)), PdkFlat);
    EXPECT_TRUE(Animal(1).Selected);
    EXPECT_EQ(Cells(p.get(), 1).section('|', 4), QStringLiteral("1|1"));
    EXPECT_TRUE(p->CanFinishPage());
    p->resize(780, 520);
    Shot(p.get(), QStringLiteral("ls_select_animals_move.png"));
    // The other destination no longer offers E1.
    PickRow(p.get(), 2);
    EXPECT_EQ(Items(p->lbxLeft), QStringList{"E2"});
    PickRow(p.get(), 1);
    p->btnExAllClick();
    EXPECT_EQ(AnimalDestPdkID(Animal(1)), 0);
    EXPECT_FALSE(Animal(1).Selected);
    EXPECT_FALSE(p->CanFinishPage());
}

TEST_F(SelectAnimal, AdjustmentsOfferEachKindsAnimalsAndCountOnlyLosses)
{
    AddAnimals({{1, "L1", "F", MobEwes, PdkTop},
                {2, "L2", "F", MobEwes, PdkTop},
                {3, "D1", "F", MobEwes, PdkTop, 2},
                {4, "N1", "F", NoMob, NoMob},
                {5, "N2", "M", NoMob, NoMob}});
    AnimalJobContext().MobUnidentifiedCount = 1;
    AddRow(QStringLiteral("FEwes"), MobEwes, PdkTop, 0, 1, 0, 0, 0, QStringLiteral("Added"));
    AddRow(QStringLiteral("FEwes"), MobEwes, PdkTop, 0, 1, 0, 2, 2, QStringLiteral("Deaths"));
    AddRow(QStringLiteral("FEwes"), MobEwes, PdkTop, 0, 1, 0, 3, 2, QStringLiteral("Reinstated"));
    AddRow(QStringLiteral("FEwes"), MobEwes, PdkTop, 0, 1, 0, 6, 6, QStringLiteral("Lost"));
    auto p = Enter(samAdjustment);
    // Unidentified deaths and losses of 2 against 1 unidentified head; the addition does not count.
    EXPECT_FALSE(p->CanFinishPage());
    struct TCase {
        int Row;
        QStringList Left;
        const char *LeftCaption, *RightCaption;
    } cases[] = {
        {1, {"N1"}, "New Animals List", "Animals that were <b>Added</b>:"},
        {2, {"L1", "L2"}, nullptr, "Animals that were <b>Dead</b>:"},
        {3, {"D1"}, "Animals that were <b>Dead</b>:", "Animals <b>Reinstated from Deaths</b>:"},
        {4, {"L1", "L2"}, nullptr, "Animals that were <b>Lost</b>:"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Row);
        PickRow(p.get(), c.Row);
        EXPECT_EQ(Items(p->lbxLeft), c.Left);
        if (c.LeftCaption) {
            EXPECT_EQ(p->lblLeftList->text(), QLatin1String(c.LeftCaption));
        }
        EXPECT_EQ(p->lblRightList->text(), QLatin1String(c.RightCaption));
        EXPECT_EQ(p->mniAddNewAnimals->isVisible(), c.Row == 1);
    }
    PickRow(p.get(), 2);
    Include(p.get(), {"L1"});
    EXPECT_EQ(AnimalAdjustType(Animal(1)), 2);
    EXPECT_EQ(Animal(1).MobID, MobEwes);
    EXPECT_TRUE(p->CanFinishPage());
    p->resize(780, 520);
    Shot(p.get(), QStringLiteral("ls_select_animals_adjust.png"));
    PickRow(p.get(), 4);
    EXPECT_EQ(Items(p->lbxLeft), QStringList{"L2"});
    PickRow(p.get(), 1);
    Include(p.get(), {"N1"});
    TAnimalObj &n1 = Animal(4);
    EXPECT_EQ(AnimalAdjustType(n1), 0);
    EXPECT_EQ(QString("%1 %2 %3 %4 %5").arg(n1.MobID).arg(n1.PdkID).arg(AnimalDestMobID(n1)).arg(AnimalDestPdkID(n1)).arg(n1.Selected),
              QString("%1 %2 %1 %2 1").arg(MobEwes).arg(PdkTop));
    p->btnExcludeClick();
    EXPECT_EQ(Items(p->lbxRight), QStringList{"N1"}); // nothing selected on the right: nothing moves
    p->btnExAllClick();
    EXPECT_EQ(QString("%1 %2 %3").arg(n1.MobID).arg(n1.Selected).arg(AnimalAdjustType(n1)), QString("-99 0 8"));
    // The row's sex letter filters the new animals: "M" offers the male, "X" both.
    for (auto [code, left] : {std::pair{"MRams", QStringList{"N2"}}, std::pair{"XMixed", QStringList{"N1", "N2"}}}) {
        PageRows().first()->MobCode = QLatin1String(code);
        PickRow(p.get(), 1);
        EXPECT_EQ(Items(p->lbxLeft), left) << code;
    }
}

TEST_F(SelectAnimal, SplitsAndTreatmentsFollowTheirCounts)
{
    AddAnimals({{1, "E1", "F", MobEwes, PdkTop}, {2, "E2", "F", MobEwes, PdkTop}, {3, "E3", "F", MobEwes, PdkTop}});
    AnimalJobContext().SplitSourceRow = std::make_unique<TGridObj>();
    RowNumber(*AnimalJobContext().SplitSourceRow) = 2;
    RowUnidentifiedAvailable(*AnimalJobContext().SplitSourceRow) = 0;
    AddRow(QStringLiteral("Hoggets"), MobRams, PdkFlat, PdkFlat, 2, 0);
    {
        auto p = Enter(samSplitJoin);
        PickRow(p.get(), 1);
        EXPECT_FALSE(p->CanFinishPage()); // 2 unidentified head where the source has none
        p->btnIncAllClick();
        EXPECT_EQ(QString("%1 %2").arg(AnimalDestMobID(Animal(3))).arg(AnimalDestPdkID(Animal(3))),
                  QString("%1 %2").arg(MobRams).arg(PdkFlat));
        // Three identified head where the source gives two, and -1 unidentified.
        EXPECT_FALSE(p->CanFinishPage());
        Animal(3).Selected = false;
        p->lbxRight->item(2)->setSelected(true);
        p->btnExcludeClick();
        EXPECT_EQ(AnimalDestMobID(Animal(3)), -1);
        EXPECT_TRUE(p->CanFinishPage());
    }
    // Treatments and shearing: a row holding more animals than its number.
    AnimalJobContext().reset();
    AddAnimals({{1, "E1", "F", MobEwes, PdkTop}, {2, "E2", "F", MobEwes, PdkTop}});
    AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, 0, 1, 1);
    struct TCase {
        quint8 Mode;
        bool FinishAtOne, FinishAtTwo;
    } cases[] = {{samShearing, true, false}, {samEstDeaths, true, false}, {samTreatments, false, false},
                 {samSales, false, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Mode);
        for (int i : {1, 2})
            Animal(i).Selected = false;
        auto p = Enter(c.Mode);
        PickRow(p.get(), 1);
        Include(p.get(), {"E1"});
        EXPECT_EQ(p->CanFinishPage(), c.FinishAtOne);
        p->btnIncAllClick();
        EXPECT_EQ(Cells(p.get(), 1).section('|', 3), QStringLiteral("2|-1"));
        EXPECT_EQ(p->CanFinishPage(), c.FinishAtTwo);
        EXPECT_FALSE(p->CanChangePage());
    }
}

TEST_F(SelectAnimal, ViewOnlyChangesNothingAndRefusesFinish)
{
    AddAnimals({{1, "E1", "F", MobEwes, PdkTop}});
    AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, 0, 1, 1);
    AnimalJobContext().SelectAnimalViewOnly = true;
    auto p = Enter(samEstDeaths);
    PickRow(p.get(), 1);
    EXPECT_FALSE(p->btnInclude->isEnabled());
    p->lbxLeft->item(0)->setSelected(true);
    Q_EMIT p->lbxLeft->itemDoubleClicked(p->lbxLeft->item(0));
    EXPECT_EQ(Items(p->lbxRight), QStringList{});
    EXPECT_FALSE(Animal(1).Selected);
    EXPECT_FALSE(p->CanFinishPage());
}

TEST_F(SelectAnimal, LeavingThePageMovesTheStepModesOn)
{
    struct TCase {
        quint8 From;
        bool Forward;
        quint8 To;
    } cases[] = {{samMatingAnimals, true, samMatingPairs}, {samMatingPairs, false, samMatingAnimals},
                 {samSales, true, samSaleClass},          {samSaleClass, true, samSaleDetails},
                 {samSaleClass, false, samSales},         {samSaleDetails, false, samSaleClass},
                 {samEstDeaths, true, samEstDeaths}};
    for (const TCase &c : cases) {
        AnimalJobContext().SelectAnimalMode = c.From;
        TfmSelectAnimal p;
        TWizardForm w;
        w.MovingForwards = c.Forward;
        ovWizard::WizardForm = &w;
        p.PanelExit();
        ovWizard::WizardForm = nullptr;
        EXPECT_EQ(AnimalJobContext().SelectAnimalMode, c.To) << int(c.From) << c.Forward;
    }
    // Going back from the mating animals empties the rows and the candidates.
    AddAnimals({{1, "E1", "F", MobEwes, PdkTop}});
    AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, 0, 1, 1);
    AnimalJobContext().SelectAnimalMode = samMatingAnimals;
    TfmSelectAnimal p;
    p.PanelExit();
    EXPECT_EQ(LSJobAnimals::WizardAnimals().Count(), 0);
    EXPECT_TRUE(PageRows().isEmpty());
}

TEST_F(SelectAnimal, AddNewAnimalsOpensBulkAddAndKeepsTheOtherRowsChoices)
{
    AddAnimals({{1, "L1", "F", MobEwes, PdkTop}});
    AddRow(QStringLiteral("FEwes"), MobEwes, PdkTop, 0, 1, 0, 0, 0, QStringLiteral("Added"));
    AddRow(QStringLiteral("FEwes"), MobEwes, PdkTop, 0, 1, 0, 2, 2, QStringLiteral("Deaths"));
    auto p = Enter(samAdjustment);
    PickRow(p.get(), 2);
    Include(p.get(), {"L1"});
    QVariantList args;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBulkAdd"), [this, &args](const QVariantList &Args) {
        args = Args;
        // What bulk add stores in the wizard: an animal on no mob.
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                            "VALUES (1, 77, 'NEW7', 'F', -99, -99, 0)"));
        return QVariant(true);
    });
    PickRow(p.get(), 1);
    ASSERT_TRUE(p->mniAddNewAnimals->isVisible());
    p->mniAddNewAnimals->trigger();
    EXPECT_EQ(args, QVariantList{1});
    EXPECT_EQ(Items(p->lbxLeft), QStringList{"NEW7"});
    EXPECT_EQ(p->lblNumFromPdk->text(), QStringLiteral("Total : 1"));
    // The death chosen on the other row stays.
    EXPECT_EQ(AnimalAdjustType(Animal(1)), 2);
    Include(p.get(), {"NEW7"});
    EXPECT_EQ(Animal(77).MobID, MobEwes);
}

TEST_F(SelectAnimal, TheAnimalPagesOfTheseOperationsAreRegistered)
{
    for (int id : {140, 156, 159, 160})
        EXPECT_TRUE(LSWizard::HasPageFactory(id)) << id;
    // The livestock pages' animal pages come with their pages' animal halves.
    for (int id : {141, 142, 145, 147, 150, 158, 161})
        EXPECT_FALSE(LSWizard::HasPageFactory(id)) << id;
    // With individual animals movements, number changes, estimated deaths and splits are offered.
    ProgramOptions::LastInputs().UseIAR = true;
    const auto iar = qScopeGuard([] { ProgramOptions::LastInputs().UseIAR = false; });
    for (int op : {1153, 1154, 1175, 1176})
        EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(op)) << op;
    EXPECT_TRUE(ScafoldCommands::ScreenAvailable(QStringLiteral("ShowAssignIdentities")));
}


// Mating pairs, as the matings page leaves the context: each chosen male is a row, with the unidentified males
// after them; the unidentified females typed on a row spread down with the last row balancing; including a female
// pairs her with the row's male on both animals; a male's mating type follows to his females' matings, and a male
// without a type refuses Finish.
TEST_F(SelectAnimal, MatingPairsShareTheFemalesAmongTheMales)
{
    AddAnimals({{1, "E1", "F", MobEwes, PdkTop}, {2, "E2", "F", MobEwes, PdkTop}, {3, "R1", "M", MobRams, PdkTop},
                {5, "R2", "M", MobRams, PdkTop}});
    for (int id : {1, 2, 3, 5})
        Animal(id).Selected = true;
    Animal(3).MatingType = QStringLiteral("N");
    AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, 0, 12, 10).CountC = 10;
    AddRow(QStringLiteral("Rams"), MobRams, PdkTop, 0, 4, 2).CountC = 2;
    auto p = Enter(samMatingPairs);
    EXPECT_EQ(p->pnlTitle->text(), QStringLiteral("Select Mating Pair"));
    TovStringGrid *g = p->GetGrid();
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(Cells(p.get(), 1).section('|', 2), QStringLiteral("R1||Natural|0|10"));
    EXPECT_EQ(Cells(p.get(), 3).section('|', 2), QStringLiteral("Unidentified|-|Natural|0|0"));
    // Typing 4 on the first male leaves 6 on the second; 12 is capped at the 10 there are.
    struct TCase {
        const char *Typed, *Column;
    } cases[] = {{"4", "4,6,0"}, {"12", "10,0,0"}, {"3", "3,7,0"}};
    g->SetRow(1);
    EXPECT_TRUE(p->StartTypingUnidentified());
    for (const TCase &c : cases) {
        g->SetCells(6, 1, QLatin1String(c.Typed));
        p->SpreadUnidentifiedFemales(1);
        EXPECT_EQ(QStringList({g->Cells(6, 1), g->Cells(6, 2), g->Cells(6, 3)}).join(','), QLatin1String(c.Column))
            << c.Typed;
    }
    EXPECT_EQ(Animal(5).UnidentifiedMates, 7);
    // The last row only balances.
    g->SetOptions(goVertLine | goHorzLine);
    g->SetRow(3);
    EXPECT_FALSE(p->StartTypingUnidentified());
    PickRow(p.get(), 1);
    EXPECT_EQ(Items(p->lbxLeft), (QStringList{"E1", "E2"}));
    Include(p.get(), {"E1"});
    EXPECT_EQ(g->Cells(5, 1), QStringLiteral("1"));
    ASSERT_EQ(Animal(1).Matings.size(), 1u);
    EXPECT_EQ(Animal(1).Matings[0]->SireAID, 3);
    ASSERT_EQ(Animal(3).Matings.size(), 1u);
    EXPECT_EQ(Animal(3).Matings[0]->DamAID, 1);
    EXPECT_EQ(p->lblRightList->text(), QStringLiteral("Females mating with <b>R1</b>:"));
    p->cbxMatingType->setCurrentIndex(p->cbxMatingType->findData(QStringLiteral("AI")));
    p->cbxMatingTypeChange();
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("Non-Syncronized AI"));
    EXPECT_EQ(Animal(1).Matings[0]->MatingType, QStringLiteral("AI"));
    // R2 has no type yet.
    EXPECT_FALSE(p->CanFinishPage());
    PickRow(p.get(), 2);
    p->cbxMatingType->setCurrentIndex(0);
    p->cbxMatingTypeChange();
    EXPECT_TRUE(p->CanFinishPage());
    p->resize(780, 560);
    Shot(p.get(), QStringLiteral("ls_mating_pairs.png"));
    // The unidentified male pairs no female; excluding parts the pair on both sides.
    PickRow(p.get(), 3);
    Include(p.get(), {"E2"});
    EXPECT_TRUE(Animal(2).Matings.empty());
    PickRow(p.get(), 1);
    for (int i = 0; i < p->lbxRight->count(); ++i)
        p->lbxRight->item(i)->setSelected(true);
    p->btnExcludeClick();
    EXPECT_TRUE(Animal(1).Matings.empty());
    EXPECT_TRUE(Animal(3).Matings.empty());
}

// A mating whose sires were given as a percentage leaves the pairs no male: nothing to pair, and Finish is free.
TEST_F(SelectAnimal, MatingPairsWithoutAMaleLetTheJobFinish)
{
    AddAnimals({{1, "E1", "F", MobEwes, PdkTop}});
    AddRow(QStringLiteral("Ewes"), MobEwes, PdkTop, 0, 100, 100);
    auto p = Enter(samMatingPairs);
    EXPECT_EQ(Cells(p.get(), 1), QStringLiteral("||||||"));
    EXPECT_TRUE(p->CanFinishPage());
}

// Sale classes and details, as the sales details page leaves its lines: the sold animals given a line's class; on
// to the details the animals without weight or price take the line's; the line's totals count the unidentified
// head at its price and weight; the selling method and a typed weight set the animals' prices.
TEST_F(SelectAnimal, SaleAnimalsTakeTheirLinesClassWeightAndPrice)
{
    AddAnimals({{1, "S1", "N", MobWethers, PdkFlat}, {2, "S2", "N", MobWethers, PdkFlat},
                {3, "S3", "N", MobWethers, PdkFlat}});
    for (int id : {1, 2, 3}) {
        Animal(id).Selected = true;
        Animal(id).SaleGroup = QStringLiteral("A");
        Animal(id).SalesClassID = -1;
    }
    AnimalSaleWeight(Animal(2)) = 60;
    TSalesDetailsObj prime, store;
    prime.SaleGroup = store.SaleGroup = QStringLiteral("A");
    prime.ClassName = QStringLiteral("Prime");
    prime.SalesClassID = 11;
    prime.SAID = 501;
    prime.Tally = 5;
    prime.CostPerHead = 100;
    prime.AveWeight = prime.DefaultWeight = 50;
    prime.PriceKg = 2;
    store.ClassName = QStringLiteral("Store");
    store.SalesClassID = 12;
    store.SAID = 502;
    store.Tally = 2;
    store.CostPerHead = 80;
    QList<TSalesDetailsObj *> lines{&prime, &store};
    AnimalJobContext().SaleDetailsList = &lines;

    auto p = Enter(samSaleClass);
    EXPECT_EQ(p->GetGrid()->objectName(), QStringLiteral("grdSalesSelClassNCB"));
    EXPECT_EQ(p->pnlTitle->text(), QStringLiteral("Select Sales Class/Grade for Individual Animals"));
    PickRow(p.get(), 1);
    EXPECT_EQ(Items(p->lbxLeft), (QStringList{"S1", "S2", "S3"}));
    Include(p.get(), {"S1", "S2"});
    EXPECT_EQ(Cells(p.get(), 1), QStringLiteral("Prime|5|2|3"));
    EXPECT_EQ(Animal(1).SalesClassID, 11);
    EXPECT_EQ(AnimalSaleSAID(Animal(1)), 501);
    EXPECT_EQ(p->lblRightList->text(), QStringLiteral("Animals Sold with class/grade of <b>Prime</b>:"));
    PickRow(p.get(), 2);
    Include(p.get(), {"S3"});
    EXPECT_EQ(Animal(3).SalesClassID, 12);
    // On to the details: S1 takes the line's weight and price a head, S2 keeps its weight.
    SetDefaultSaleValues();
    EXPECT_EQ(AnimalSaleWeight(Animal(1)), 50);
    EXPECT_EQ(AnimalSalePrice(Animal(1)), 100);
    EXPECT_EQ(AnimalSaleWeight(Animal(2)), 60);

    // The weight type chosen before; the weights shown with its decimals.
    Exec(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, IsCurrent, DecimalPlaces) VALUES "
                        "(1, 31, 'Sale weight', -1, 2)"));
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SA_WeightSales"), 31);
    auto d = Enter(samSaleDetails);
    EXPECT_EQ(d->cbxWeightType->currentText(), QStringLiteral("Sale weight"));
    EXPECT_EQ(d->WeightDecimals, 2);
    EXPECT_TRUE(AnimalJobContext().SaleDetailsShown);
    EXPECT_EQ(d->pnlTitle->text(), QStringLiteral("Adjust Weight and Price of Individual Animals"));
    PickRow(d.get(), 1);
    EXPECT_EQ(d->grdDetails->RowCount(), 3);
    EXPECT_EQ(d->lblDetails->text(), QStringLiteral("Animals with class/grade of <b>Prime</b>:"));
    // A kilogram: 50 and 60 kg at $2; three more head at $100 and 50 kg.
    d->rgpSellingMethodClick(0);
    EXPECT_EQ(prime.PriceSoldMethod, 1);
    EXPECT_EQ(AnimalSalePrice(Animal(2)), 120);
    EXPECT_EQ(Cells(d.get(), 1), QStringLiteral("Prime|52.0|$2.00|$104.00|$520.00"));
    // S2 weighs 70: $140.
    int s2 = d->grdDetails->Cells(0, 1) == QLatin1String("S2") ? 1 : 2;
    d->grdDetails->SetCells(3, s2, QStringLiteral("70"));
    d->grdDetailsWeightChanged(s2);
    EXPECT_EQ(AnimalSalePrice(Animal(2)), 140);
    EXPECT_EQ(prime.TotVal, 540);
    // A head: each at the line's $100.
    d->rgpSellingMethodClick(1);
    EXPECT_EQ(AnimalSalePrice(Animal(2)), 100);
    EXPECT_EQ(Cells(d.get(), 1).section('|', 4), QStringLiteral("$500.00"));
    EXPECT_TRUE(d->CanFinishPage());
    d->resize(780, 560);
    Shot(d.get(), QStringLiteral("ls_sale_details.png"));
    AnimalJobContext().SaleDetailsList = nullptr;
}


// Tags from a file: electronic IDs match whatever the case of their letters, unknown tags are skipped, and in the
// sales step the weights and prices reach their animals, also an animal already included; visual IDs pick too.
TEST_F(SelectAnimal, TagsFromAFileIncludeTheirAnimalsAndBringWeightsAndPrices)
{
    AddAnimals({{1, "S1", "N", MobWethers, PdkFlat}, {2, "S2", "N", MobWethers, PdkFlat},
                {3, "S3", "N", MobWethers, PdkFlat}});
    Animal(1).ElectronicID = QStringLiteral("982AB0001");
    Animal(2).ElectronicID = QStringLiteral("982AB0002");
    Animal(3).Selected = true;
    Animal(3).ElectronicID = QStringLiteral("982AB0003");
    AddRow(QStringLiteral("Wethers"), MobWethers, PdkFlat, 0, 3, 3);
    auto p = Enter(samSales);
    PickRow(p.get(), 1);
    EXPECT_EQ(Items(p->lbxLeft), (QStringList{"S1", "S2"}));
    int asked = -1;
    p->ExecSelectTags = [&asked](QList<TfmSelectAnimal::TTagEntry> &Tags, int Options, int &Kind, int &Extra) {
        asked = Options;
        Tags = {{QString(), QStringLiteral("982ab0002"), 410, 95.5},
                {QString(), QStringLiteral("999NOSUCH"), 1, 1},
                {QString(), QStringLiteral("982AB0003"), 380, 90}};
        Kind = 1;
        Extra = 3;
        return true;
    };
    p->mniFromCSVLeft->trigger();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Items(p->lbxRight), (QStringList{"S2", "S3"}));
    EXPECT_TRUE(Animal(2).Selected);
    EXPECT_EQ(AnimalSaleWeight(Animal(2)), 410);
    EXPECT_EQ(AnimalSalePrice(Animal(2)), 95.5);
    EXPECT_EQ(AnimalSaleWeight(Animal(3)), 380);
    EXPECT_FALSE(Animal(1).Selected);
    // Visual IDs, outside the sales steps without weights.
    p->ExecSelectTags = [&asked](QList<TfmSelectAnimal::TTagEntry> &Tags, int Options, int &Kind, int &Extra) {
        asked = Options;
        Tags = {{QStringLiteral("s1"), QString(), 0, 0}};
        Kind = 0;
        Extra = 0;
        return true;
    };
    AnimalJobContext().SelectAnimalMode = samTreatments;
    p->mniFromCSVRight->trigger();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(Animal(1).Selected);
    EXPECT_EQ(AnimalSaleWeight(Animal(1)), 0);
}

} // namespace

// A label with a shortcut letter shows it underlined, never as "&": it has the box the letter reaches.
TEST_F(SelectAnimal, LabelsWithAShortcutLetterHaveTheirBox)
{
    TfmSelectAnimal page;
    QStringList shownAsTyped;
    for (QLabel *label : page.findChildren<QLabel *>())
        if (QString(label->text()).remove(QStringLiteral("&&")).contains(QLatin1Char('&')) && !label->buddy() &&
            !Qt::mightBeRichText(label->text()))
            shownAsTyped << label->text();
    EXPECT_TRUE(shownAsTyped.isEmpty()) << shownAsTyped.join(u'|').toStdString();
}
