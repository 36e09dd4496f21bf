// The animal report selector base and the performance group listing over it, offscreen on the animal fixture: the
// steps, menus and their tags, first activation from the remembered set (register closed, open with a quick filter,
// open with 2000 animals or more, an item the opener chose, a tag no item carries, a second showing), Generate
// with and without a selection, the Tools items' reload, the trait, breed value and breed index lists and their
// getters; the listing's captions, settings kept between openings, its "no animal" message and the browser of its
// rows, reached from the register's Reports menu.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/traits/PerformanceGroups.h"
#include "vek/traits/forms/PerfGroupSelect.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

// A descendant as the report families make them: two reports with their stories and a trait list among the options.
class TTestSelector : public TfmSARepSel {
public:
    // The reports are added only after the base constructor has run, to a combo box that had no
    // entries. Qt makes the first entry added to an empty box current, so index 0 stands without a
    // call to choose it.
    TTestSelector()
    {
        cbReportList->addItems({QStringLiteral("First Report"), QStringLiteral("Second Report")});
        // Parented to GroupBox3, the step for options, so Qt destroys the list together with the
        // form.
        lbxTraits = new QListWidget(GroupBox3);
        (new QVBoxLayout(GroupBox3))->addWidget(lbxTraits);
        // In this mode several rows can be selected at once and selecting one leaves the others
        // alone, so the trait getter may be given more than one row.
        lbxTraits->setSelectionMode(QAbstractItemView::MultiSelection);
    }
    // Sets the story of the current report first, then lets the base do its part. Index 0 gives
    // the first story and any other index the second.
    void cbReportListChange() override
    {
        TheStory->setText(cbReportList->currentIndex() == 0 ? QStringLiteral("The first story")
                                                            : QStringLiteral("The second story"));
        TfmSARepSel::cbReportListChange();
    }
    // The base handler runs first and gathers the chosen animals, so SelectedAnimals is already
    // filled when Generated goes up. The counter shows that a click on the button reaches the
    // descendant's override.
    void btnGenerateReportClick() override
    {
        TfmSARepSel::btnGenerateReportClick();
        ++Generated;
    }
    QListWidget *lbxTraits;
    int Generated = 0;
};

// Keeps the order of the rows, so comparing the result with a literal list checks the sorting as
// well as the contents. An empty list widget gives an empty QStringList.
QStringList Items(const QListWidget *List)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        out << List->item(i)->text();
    return out;
}

class ReportSelector : public TRegisterFormFixture {
protected:
    // Creates the selector and shows it without a modal loop; showing it is what sets off the
    // first activation. Settings the form reads at that moment must be written before this call,
    // and a test that has to set a field in between creates the form itself.
    static std::unique_ptr<TTestSelector> Shown()
    {
        auto form = TfmSARepSel::Create<TTestSelector>();
        form->show();
        return form;
    }
    // Takes the list by value, so the caller's own list keeps its order.
    static QStringList Sorted(QStringList List)
    {
        List.sort();
        return List;
    }
    // The Visual IDs of the animals of a condition on the details view, as the list names them.
    static QStringList VisualIDs(const QString &Condition)
    {
        // The condition goes into the SQL text as it stands, so text values in it need their own
        // quotes, as in Sex = 'F'.
        return QueryRows(QStringLiteral("SELECT VisualID FROM SA_AllAnimalsDetails WHERE %1 ORDER BY VisualID").arg(Condition));
    }
};

TEST_F(ReportSelector, TheStepsMenusAndTheirTags)
{
    auto f = Shown();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Individual Animals Report Options Selector Form"));
    EXPECT_EQ(f->HelpContext(), 40009);
    EXPECT_EQ(f->gbReports->title(), QStringLiteral(" Step &1 : Select Report "));
    EXPECT_EQ(f->gbAnimals->title(), QStringLiteral(" Step &2 : Select Animals to include in the Report "));
    EXPECT_EQ(f->GroupBox3->title(), QStringLiteral(" Step &3 : Select Options "));
    EXPECT_EQ(f->gbDateSel->title(), QStringLiteral(" Step &4 : Select Date Range "));
    EXPECT_EQ(f->btnGenerateReport->toolTip(), QStringLiteral("Generate the selected report"));
    EXPECT_EQ(f->btnCancel->text(), QStringLiteral("&Close"));
    EXPECT_EQ(f->DatePanel1->DateSelectionItems().Count(), 12);
    EXPECT_EQ(f->DatePanel1->DateSelectionCaption(), QStringLiteral("Date selection"));
    // The first report chosen at creation, its title and story on first activation.
    EXPECT_EQ(f->cbReportList->currentIndex(), 0);
    EXPECT_EQ(f->ReportTitle->text(), QStringLiteral("First Report"));
    EXPECT_EQ(f->TheStory->text(), QStringLiteral("The first story"));
    // Changing the index runs cbReportListChange through the box's own signal; title and story
    // must both follow without any direct call.
    f->cbReportList->setCurrentIndex(1);
    EXPECT_EQ(f->ReportTitle->text(), QStringLiteral("Second Report"));
    EXPECT_EQ(f->TheStory->text(), QStringLiteral("The second story"));

    // Each entry is written as text=tag and a separator as a dash, so one comparison covers
    // captions, order, tags and grouping.
    QStringList shown;
    for (QAction *a : f->popmShowAnimals->actions())
        shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('=') + a->data().toString());
    // The tags matter beyond this menu: the remembered set is stored as such a number, and a
    // changed tag would make a stored setting tick another item or none.
    EXPECT_EQ(shown, (QStringList{"From CSV File...=16", "-", "All Animals Assigned or \"Off Farm\"=0",
                                  "All Current Animals Unassigned to a Mob=1", "Filter Animals By...=2", "-",
                                  "All Males=3", "All Females=4", "All Neuter=5", "All Current=6",
                                  "All Inactive (non-current)=18"}));
    QStringList tools;
    for (QAction *a : f->popmToolsAnimals->actions())
        tools << a->text() + QLatin1Char('=') + a->data().toString();
    // The tag is also the number of the display option the item switches: "Show Nickname" has tag
    // 1 and is checked below through AnimalDisplayOption(1).
    EXPECT_EQ(tools, (QStringList{"Show Nickname=1", "Show Other ID=2", "Show Tattoo=3", "Show Electronic ID=4", "Show Sex=5"}));
    SaveShot(f.get(), "report_selector.png");
}

TEST_F(ReportSelector, FirstActivationLoadsTheRememberedSet)
{
    // Written before the form exists, because the first activation reads the setting.
    ConfigFiler::SetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), AnimalRegister::stFemales);
    const QStringList females = VisualIDs(QStringLiteral("Sex = 'F'"));
    // With no females in the data the count check below would also pass for a form that loaded
    // nothing.
    ASSERT_FALSE(females.isEmpty());
    {
        // The register closed: the remembered set whole.
        auto f = Shown();
        EXPECT_EQ(f->RememberedMenuTag, AnimalRegister::stFemales);
        EXPECT_EQ(f->GetCheckedAnimalsItem(), f->ShowItem(AnimalRegister::stFemales));
        EXPECT_EQ(Sorted(Items(f->lbxAnimals)).size(), females.size());
        // A second showing reloads nothing.
        f->lbxAnimals->clear();
        // The list was emptied by hand, so a reload on the second showing would be seen as a count
        // above 0.
        f->hide();
        f->show();
        EXPECT_EQ(f->lbxAnimals->count(), 0);
    }
    {
        // The opener's item wins over the remembered one.
        auto f = TfmSARepSel::Create<TTestSelector>();
        // Must be set between creation and showing; the setting still holds the females, so a list
        // of males proves which one was used.
        f->ShowAnimalsItem = f->ShowItem(AnimalRegister::stMales);
        f->show();
        EXPECT_EQ(f->lbxAnimals->count(), VisualIDs(QStringLiteral("Sex = 'M'")).size());
    }
    {
        // A tag no item carries loads nothing.
        ConfigFiler::SetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), 99);
        auto f = Shown();
        EXPECT_EQ(f->lbxAnimals->count(), 0);
        // The opener's item stays null too: an unknown tag does not fall back to some other set.
        EXPECT_EQ(f->ShowAnimalsItem, nullptr);
    }
    // The register open with a quick filter: the set narrowed by it.
    ConfigFiler::SetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), AnimalRegister::stCurrent);
    IARMainForm::ShowAnimalRegister(false);
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    // Triggering the item makes the register load its current animals, the set the quick filter
    // then narrows.
    w->ShowItem(AnimalRegister::stCurrent)->trigger();
    w->edQuickFilter->setText(VisualIDOf(Daughter));
    // Applied by a direct call, so the test need not depend on when typing in the box takes
    // effect.
    w->ApplyQuickFilter();
    // An empty condition would mean no narrowing, and the count comparison below would then prove
    // nothing about the filter.
    ASSERT_FALSE(w->QuickFilterCondition().isEmpty());
    // Written again after the register's own steps, so that the selector starts from this tag
    // whatever those steps may have stored.
    ConfigFiler::SetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), AnimalRegister::stCurrent);
    {
        auto f = Shown();
        EXPECT_EQ(Items(f->lbxAnimals).size(), w->GetShownAnimalCount());
        EXPECT_EQ(f->AnimalAt(0)->VisualID, VisualIDOf(Daughter));
    }
    // 2000 animals or more in the register: nothing until the user chooses.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [this] {
        // Both ends are included: 20001 to 22000 gives exactly 2000 animals, enough to reach the
        // limit even without the fixture's own. Both %1 marks take the same number, so animal
        // 20001 is named BIG20001. All are female, which leaves the count of neuters below
        // unchanged.
        for (int a = 20001; a <= 22000; ++a)
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                                "VALUES (1, %1, 'BIG%1', 'F', -99, -99, 0)")
                     .arg(a));
    });
    // The filter has to go and the set has to be loaded again before the register counts the new
    // rows.
    w->edQuickFilter->clear();
    w->ApplyQuickFilter();
    w->ShowItem(AnimalRegister::stCurrent)->trigger();
    // The limit is judged by the number the register shows, so this must hold before the selector
    // opens, or the empty list would have another cause.
    ASSERT_GE(w->GetShownAnimalCount(), 2000);
    auto f = Shown();
    EXPECT_EQ(f->lbxAnimals->count(), 0);
    // An explicit choice loads its set even while the register still shows 2000 animals or more;
    // the limit holds back only the automatic first load.
    f->ShowItem(AnimalRegister::stNeuter)->trigger();
    EXPECT_EQ(f->lbxAnimals->count(), VisualIDs(QStringLiteral("Sex = 'N'")).size());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ReportSelector, GenerateHandsOverTheChosenAnimalsAndToolsReload)
{
    auto f = Shown();
    // Nothing is listed yet: the handler still runs to its end, and the hand-over is simply empty.
    f->btnGenerateReport->click();
    EXPECT_EQ(f->Generated, 1);
    EXPECT_TRUE(f->SelectedAnimals.isEmpty());

    // Every animal of the business unit current for this test.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET Status = 0 WHERE ClientID = 1"));
    f->ShowItem(AnimalRegister::stCurrent)->trigger();
    const int listed = f->lbxAnimals->count();
    // Rows 0 and 2 are used further down, so three rows are the least this test can work with.
    ASSERT_GE(listed, 3);
    // No row is selected, which counts as choosing every listed animal.
    f->btnGenerateReport->click();
    ASSERT_EQ(f->SelectedAnimals.size(), listed);
    EXPECT_EQ(f->SelectedAnimals[0].AnimalID, QString::number(f->AnimalAt(0)->AnimalID));
    // The entry refers to the same animal object the list row carries, while the ID beside it is
    // held as text.
    EXPECT_EQ(f->SelectedAnimals[0].Animal, f->AnimalAt(0));
    // With true, an empty selection stands for all rows: n IDs are joined by n - 1 commas, so 3
    // animals give 2. With false, an empty selection gives an empty string.
    EXPECT_EQ(f->GetSelectedAnimalIDs(true).count(QLatin1Char(',')), listed - 1);
    EXPECT_TRUE(f->GetSelectedAnimalIDs(false).isEmpty());

    f->lbxAnimals->item(0)->setSelected(true);
    f->lbxAnimals->item(2)->setSelected(true);
    f->btnGenerateReport->click();
    ASSERT_EQ(f->SelectedAnimals.size(), 2);
    EXPECT_EQ(f->SelectedAnimals[1].Animal, f->AnimalAt(2));
    // The IDs come in list order, joined by a comma without spaces.
    EXPECT_EQ(f->GetSelectedAnimalIDs(false),
              QString::number(f->AnimalAt(0)->AnimalID) + QLatin1Char(',') + QString::number(f->AnimalAt(2)->AnimalID));
    // The selection buttons.
    f->btnInvert->click();
    // The two selected rows are dropped and the rest taken: with 5 listed, 3 would be selected.
    EXPECT_EQ(f->lbxAnimals->selectedItems().size(), listed - 2);
    f->btnSelNone->click();
    EXPECT_TRUE(f->lbxAnimals->selectedItems().isEmpty());
    f->btnSelectAll->click();
    EXPECT_EQ(f->lbxAnimals->selectedItems().size(), listed);

    // A Tools item stores its display option and reloads the ticked set, names as the option shows them.
    QAction *nickname = f->popmToolsAnimals->actions().at(0);
    // The option is stored outside the form, so its first state is noted and the second trigger
    // below puts it back.
    const bool before = nickname->isChecked();
    nickname->trigger();
    EXPECT_EQ(AnimalCodes::AnimalDisplayOption(1), !before);
    EXPECT_EQ(f->lbxAnimals->count(), listed);
    // The reload builds the rows anew, so the earlier selection is gone although the same animals
    // are listed.
    EXPECT_TRUE(f->lbxAnimals->selectedItems().isEmpty());
    EXPECT_EQ(f->lbxAnimals->item(0)->text(), f->AnimalAt(0)->GetDisplayName());
    nickname->trigger();
    EXPECT_EQ(AnimalCodes::AnimalDisplayOption(1), before);
    // With no set ticked a Tools item loads nothing.
    auto fresh = Shown();
    fresh->popmToolsAnimals->actions().at(1)->trigger();
    EXPECT_EQ(fresh->lbxAnimals->count(), 0);
    // Toggles the stored option a second time, so it ends as it began.
    fresh->popmToolsAnimals->actions().at(1)->trigger();
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ReportSelector, TheTraitBreedValueAndBreedIndexListsAndTheirGetters)
{
    // The expected lists below are exact, so no other trait may remain in the table.
    Exec(QStringLiteral("DELETE FROM SA_TraitList"));
    // Type N is numeric, while T and L count as non-numeric; Create S is a single and M a multiple
    // trait. Flags are stored as -1 for true and 0 for false. The five rows cover plain,
    // BreedPlan, LambPlan and non-current traits.
    const struct {
        int ID;
        const char *Name, *Type, *Create;
        int BreedPlan, LambPlan, Current;
    } traits[] = {{1, "Weaning Weight", "N", "S", 0, 0, -1}, {2, "Coat", "T", "M", 0, 0, -1},
                  {3, "Scan Weight", "N", "M", -1, 0, -1},  {4, "Lamb Ease", "L", "S", 0, -1, -1},
                  {5, "Old Trait", "N", "S", 0, 0, 0}};
    for (const auto &t : traits)
        Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsBreedPlan, "
                            "IsLambPlan, IsCurrent, ApplyRange, RangeFrom, RangeTo, Unit) VALUES (1, %1, '%2', '%3', '%4', "
                            "%5, %6, %7, -1, 1.25, 7.5, 'kg')")
                 .arg(t.ID)
                 .arg(QLatin1String(t.Name), QLatin1String(t.Type), QLatin1String(t.Create))
                 .arg(t.BreedPlan)
                 .arg(t.LambPlan)
                 .arg(t.Current));
    auto f = Shown();
    // The services off: the plain current traits only, whatever is asked for.
    f->FillTraitList(f->lbxTraits, true, true, true, true);
    // Scan Weight and Lamb Ease belong to services that are off and Old Trait is not current, so
    // two names remain, in alphabetical order.
    EXPECT_EQ(Items(f->lbxTraits), (QStringList{"Coat", "Weaning Weight"}));
    const TTraitObj *t = f->TraitAt(f->lbxTraits, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ID, 1);
    // Range limits are held as whole numbers scaled by 10000: 1.25 becomes 12500 and 7.5 becomes
    // 75000.
    EXPECT_EQ(t->RangeFrom, 12500);
    EXPECT_EQ(t->RangeTo, 75000);
    EXPECT_EQ(t->Unit, QStringLiteral("kg"));
    EXPECT_TRUE(t->ApplyRange);
    // These flags belong to the whole program, not to the form, so they are switched off again at
    // the end of the test.
    ProgramOptions::Flags().SA_BreedPlan = true;
    ProgramOptions::Flags().SA_LambPlan = true;
    const struct {
        bool BreedPlan, LambPlan, Others;
        QStringList Expected;
    } fills[] = {
        {true, true, true, {"Coat", "Lamb Ease", "Scan Weight", "Weaning Weight"}},
        {true, false, true, {"Coat", "Scan Weight", "Weaning Weight"}},
        {true, true, false, {"Lamb Ease", "Scan Weight"}},
        {false, false, false, {}},
    };
    // A service trait needs both its program flag and its argument, while the last argument
    // governs the plain traits. With BreedPlan and the others asked for, only Lamb Ease is left
    // out; with all three false the list is cleared and stays empty.
    for (const auto &c : fills) {
        f->FillTraitList(f->lbxTraits, true, c.BreedPlan, c.LambPlan, c.Others);
        EXPECT_EQ(Items(f->lbxTraits), c.Expected) << c.BreedPlan << c.LambPlan << c.Others;
    }
    // Without clearing the entries are added.
    f->FillTraitList(f->lbxTraits, true, false, true, false);
    // The second argument decides whether the list is cleared first. Here it is false, so Scan
    // Weight joins the Lamb Ease left by the previous call.
    f->FillTraitList(f->lbxTraits, false, true, false, false);
    EXPECT_EQ(Items(f->lbxTraits), (QStringList{"Lamb Ease", "Scan Weight"}));

    f->FillTraitList(f->lbxTraits, true, true, true, true); // Coat M T, Lamb Ease S L, Scan Weight M N, Weaning S N
    // A trait must pass both pairs of switches: single or multiple, and numeric or not. Single of
    // either type leaves Lamb Ease and Weaning Weight, giving "4,1"; multiple and numeric leaves
    // only Scan Weight, giving "3". With All false and nothing selected the result is empty.
    const struct {
        bool All, Single, Multiple, Numeric, NonNumeric;
        const char *Expected;
    } getters[] = {
        {true, true, true, true, true, "2,4,3,1"}, {true, true, false, true, true, "4,1"},
        {true, false, true, true, false, "3"},     {true, true, true, false, true, "2,4"},
        {false, true, true, true, true, ""},
    };
    for (const auto &g : getters)
        EXPECT_EQ(f->GetSelectedTraitIDs(f->lbxTraits, g.All, g.Single, g.Multiple, g.Numeric, g.NonNumeric),
                  QLatin1String(g.Expected));
    // Row 2 is Scan Weight, ID 3. Once a row is selected, All no longer widens the result to the
    // whole list.
    f->lbxTraits->item(2)->setSelected(true);
    EXPECT_EQ(f->GetSelectedTraitIDs(f->lbxTraits, true, true, true, true, true), QStringLiteral("3"));

    // Breed values: the current ones; indexes: all; an index answers both getters.
    Exec(QStringLiteral("UPDATE SA_BreedValues SET IsCurrent = -1"));
    // Added after the update that makes every breed value current, so this one stays non-current
    // and must not appear in the list.
    Exec(QStringLiteral("INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, Sex, IsCurrent) VALUES (1, 2101, "
                        "'Old Value', 'B', 0)"));
    auto *values = new QListWidget(f->GroupBox3);
    values->setSelectionMode(QAbstractItemView::MultiSelection);
    f->FillBreedValueList(values);
    // Adds to the same list without clearing it, so a breed value and an index stand side by side
    // for the getters.
    f->FillBreedIndexList(values);
    ASSERT_EQ(values->count(), 2);
    for (int i = 0; i < 2; ++i)
        values->item(i)->setSelected(true);
    // 2004 is the index and appears in both results; 2003 is a plain breed value and must be
    // missing from the second.
    EXPECT_EQ(f->GetSelectedBreedValueIDs(values), QStringLiteral("2003,2004"));
    EXPECT_EQ(f->GetSelectedBreedIndexIDs(values), QStringLiteral("2004"));
    ProgramOptions::Flags().SA_BreedPlan = false;
    ProgramOptions::Flags().SA_LambPlan = false;
}

TEST_F(ReportSelector, ThePerformanceGroupListingFromTheRegister)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    // Opens the register by its menu command, as a user would, so the listing is reached through
    // the program's own wiring.
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    w->ShowItem(AnimalRegister::stFemales)->trigger();
    QAction *item = w->pmReports->findChild<QAction *>(QStringLiteral("miPerformanceGroups"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Performance Group Listings..."));

    // The daughter's periods start on the fixture's first day and 30 days later (groups 1 and 2).
    const TDateTime july = std::trunc(double(LivestockFixture::StartDate()));
    QStringList browsed;
    // Takes the place of the browser's modal loop. It records the window title, then runs the
    // listing's SQL itself and notes field 0, the Visual ID, and field 3, the group, so the rows
    // can be compared as text.
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        browsed << View.windowTitle();
        const std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(PerformanceGroups::ListingSQL());
        for (q->First(); !q->Eof(); q->Next())
            browsed << q->Field(0)->AsString() + QLatin1Char('|') + q->Field(3)->AsString();
    });
    int runs = 0;
    // Runs in place of the dialog's modal loop on each opening; the run counter separates the
    // checks of the first opening from those of the second.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmPerfGroupSelect *>(D);
        // GoogleTest's ASSERT macros need a function returning void, and this lambda returns an
        // int; hence an EXPECT followed by an explicit return when the dialog is of another type.
        EXPECT_NE(f, nullptr);
        if (!f)
            return 2;
        // The runner replaces the modal execution, so the form has to be shown here for its first
        // activation to load the animals.
        f->show();
        ++runs;
        if (runs == 1) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Individual Animals Performance Groups"));
            EXPECT_EQ(f->btnGenerateReport->text(), QStringLiteral("&Generate List"));
            EXPECT_EQ(f->gbAnimals->title(), QStringLiteral(" Step &1 : Select Animals to include in the Report "));
            EXPECT_EQ(f->gbDateSel->title(), QStringLiteral(" Step &2 : Select Date Range "));
            // The report and option steps are hidden, which is why the two remaining steps carry
            // the numbers 1 and 2.
            EXPECT_TRUE(f->gbReports->isHidden());
            EXPECT_TRUE(f->GroupBox3->isHidden());
            EXPECT_TRUE(f->rbSelectedDate->isChecked());
            EXPECT_TRUE(f->DatePanel1->isHidden());
            EXPECT_NE(f->ShowItem(AnimalRegister::stJustImported), nullptr);
            // The register's set: its females.
            EXPECT_EQ(f->GetCheckedAnimalsItem(), f->ShowItem(AnimalRegister::stFemales));
            EXPECT_EQ(f->lbxAnimals->count(), w->GetShownAnimalCount());
            // None selected: the note, no listing.
            f->btnGenerateReport->click();
            EXPECT_EQ(Shell.Messages.size(), 1);
            // A failed EXPECT does not stop the code, and last() must not be called on an empty
            // list.
            if (!Shell.Messages.isEmpty()) {
                EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Please select at least one Animal before proceeding."));
            }
            EXPECT_TRUE(browsed.isEmpty());
            // Sets every row one way or the other, so the daughter is the only animal selected
            // whatever the state before.
            for (int row = 0; row < f->lbxAnimals->count(); ++row)
                f->lbxAnimals->item(row)->setSelected(f->AnimalAt(row)->AnimalID == Daughter);
            f->dbDateSelected->setDate(SysUtils::DateTimeToQDate(july));
            f->btnGenerateReport->click();
            // On the first day only group 1 has begun, as group 2 starts 30 days later, so a
            // single row follows the title.
            EXPECT_EQ(browsed, (QStringList{"Performance Groups", VisualIDOf(Daughter) + "|1"}));
            // Between two dates: both periods; the choice and dates kept for the next opening.
            f->rbBetweenDates->click();
            EXPECT_FALSE(f->DatePanel1->isHidden());
            EXPECT_TRUE(f->dbDateSelected->isHidden());
            EXPECT_EQ(f->lblPerformance->text(), QStringLiteral("List the Performance Groups and the entry dates for the "
                                                               "selected animals between these dates..."));
            f->DatePanel1->SetFromDate(july);
            // A TDateTime counts in days, so adding 30 gives the day the second period starts.
            // Group 2 is expected in the result, so the end date itself belongs to the range.
            f->DatePanel1->SetToDate(july + 30);
            // Without this the rows of the single-date listing would stand before the new ones.
            browsed.clear();
            f->btnGenerateReport->click();
            EXPECT_EQ(browsed, (QStringList{"Performance Groups", VisualIDOf(Daughter) + "|1", VisualIDOf(Daughter) + "|2"}));
            SaveShot(f, "performance_groups.png");
        } else {
            EXPECT_TRUE(f->rbBetweenDates->isChecked());
            EXPECT_EQ(f->DatePanel1->FromDate(), july);
            EXPECT_EQ(f->DatePanel1->ToDate(), july + 30);
            // The single date is kept as well, although the form was last used with a date range.
            EXPECT_EQ(f->dbDateSelected->date(), SysUtils::DateTimeToQDate(july));
        }
        return 2;
    });
    // The menu is never really popped up, so the signal is sent by hand to let the register
    // prepare its items before one is triggered.
    w->pmReports->aboutToShow();
    item->trigger();
    item->trigger();
    // The checks of the form sit inside the runner; without this count they could be skipped
    // unnoticed.
    EXPECT_EQ(runs, 2);
    // The runner refers to local variables of this test, so it must be removed before they go out
    // of scope.
    BrowseView::SetModalRunner(nullptr);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
