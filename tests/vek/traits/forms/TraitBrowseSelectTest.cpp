// The trait browser's selection window offscreen on the animal fixture: its steps and Show boxes, the layout menu
// (a name asked for, the replace question answered Yes, No and Cancel, a name holding "&" and both quote kinds,
// loading ticking by ID, deleting after the question), the settings kept between openings, and Generate opening the
// browser titled by item and date on one row per chosen animal.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/traits/forms/ShortDateFormats.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/traits/BrowseLayouts.h"
#include "vek/traits/TraitBrowse.h"
#include "vek/traits/forms/BrowseByPercent.h"
#include "vek/traits/forms/BrowseSettings.h"
#include "vek/traits/forms/InputDialog.h"
#include "vek/traits/forms/TraitBrowseForm.h"
#include "vek/traits/forms/TraitBrowseSelect.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/RightEdit.h"
#include <QPushButton>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

// Works the selection window, the browser and the settings dialog through their own widgets and
// actions, then compares the titles, rows and stored settings that result. Set-up leaves two
// current traits, 801 and 802, with one record each for the daughter. A modal runner plays the
// user whenever a dialog opens, and the queued message answers do the same for questions, so both
// must be in place before the click or trigger that needs them. The columns test passes over the
// selection window: it generates the work table directly and loads a browser on it.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class TraitBrowseSelectForm : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        // Traits already in the table stop being current first, so the two added below are the
        // ones flagged -1.
        Exec(S("UPDATE SA_TraitList SET IsCurrent = 0"));
        // CreateType shapes the columns seen later: 801, created as 'M', gets a column titled with
        // its record's date, while 802, created as 'S', gets one titled with the name alone.
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 801, 'Alpha', 'N', 'M', -1)"));
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 802, 'Beta', 'T', 'S', -1)"));
        // The int cast turns the date into a whole day number, so no time of day and no date
        // format enters the SQL.
        Exec(S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, %1, 801, %2, 4.5)")
                 .arg(Daughter)
                 .arg(int(double(SysUtils::EncodeDate(2024, 3, 15)))));
        Exec(S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, TextValue) VALUES (1, %1, 802, %2, "
               "'Polled')")
                 .arg(Daughter)
                 .arg(int(double(SysUtils::EncodeDate(2020, 1, 1)))));
    }
    // The caller owns the form, and letting the pointer go destroys the window. The settings test
    // relies on that to open a second one from what was stored.
    static std::unique_ptr<TfmTraitBrowseSelect> Shown()
    {
        auto form = TfmSARepSel::Create<TfmTraitBrowseSelect>();
        form->show();
        return form;
    }
    // Adds to the selection without clearing it, so ticking Alpha and later Beta leaves both
    // ticked. A text the list does not hold is passed over silently and shows up as a failure in a
    // later check.
    static void Tick(QListWidget *List, const QString &Text)
    {
        for (int row = 0; row < List->count(); ++row)
            if (List->item(row)->text() == Text)
                List->item(row)->setSelected(true);
    }
    // Sorted, because selectedItems() promises no order and the callers compare whole lists.
    static QStringList Ticked(const QListWidget *List)
    {
        QStringList out;
        for (const QListWidgetItem *i : List->selectedItems())
            out << i->text();
        out.sort();
        return out;
    }
    // The names the input box is given, in turn; an empty one cancels.
    void AnswerNames(QStringList Names)
    {
        // The lambda is mutable because it uses up its own copy of the names across several
        // dialogs. It returns 1 to accept and 2 to cancel, and it cancels once the names run out,
        // so an unexpected extra question cannot loop for ever.
        KeyForms::SetModalRunner([this, Names](QDialog *D) mutable {
            auto *input = qobject_cast<TfmInputDialog *>(D);
            EXPECT_NE(input, nullptr);
            if (!input || Names.isEmpty())
                return 2;
            // Recorded before the name is taken, so a prompt that ends up cancelled by an empty
            // name is in the list too.
            Asked << input->windowTitle();
            const QString name = Names.takeFirst();
            if (name.isEmpty())
                return 2;
            input->edtValue->setText(name);
            return 1;
        });
    }
    QStringList Asked;
};

TEST_F(TraitBrowseSelectForm, TheLayoutMenuSavesLoadsAndDeletesNamedSelections)
{
    auto f = Shown();
    EXPECT_EQ(f->windowTitle(), S("Individual Animals Traits & Weights Browse"));
    EXPECT_EQ(f->lblLayout->text(), S("..."));
    EXPECT_EQ(Ticked(f->lbxTraits), QStringList());
    ASSERT_EQ(f->lbxTraits->findItems(S("Alpha"), Qt::MatchExactly).size(), 1);
    ASSERT_EQ(f->lbxTraits->findItems(S("Beta"), Qt::MatchExactly).size(), 1);
    // No layouts stored: Load and Delete are disabled.
    f->PrepareLayoutMenu();
    EXPECT_FALSE(f->pmLoad->menuAction()->isEnabled());
    EXPECT_FALSE(f->pmDelete->menuAction()->isEnabled());

    // Save without a current layout asks for a name; the label drops the "&".
    Tick(f->lbxTraits, S("Alpha"));
    const QString hostile = S("Tom & \"Jo\" O'Neil");
    AnswerNames({hostile});
    f->miSave->trigger();
    EXPECT_EQ(Asked, QStringList{S("Save Layout")});
    // Two spaces remain between "Tom" and the quote, since the "&" alone is dropped and the blanks
    // on both sides of it stay.
    EXPECT_EQ(f->lblLayout->text(), S("Tom  \"Jo\" O'Neil"));
    // Kept to tell a replaced layout, which retains this ID, from a newly added one.
    const int first = f->LayoutID;
    // The table holds the name with its "&" and quotes; the shortened text belongs to the label
    // alone.
    EXPECT_EQ(QueryRows(S("SELECT Layout FROM SA_BrowseLayout")), QStringList{hostile});
    // One row for Alpha, with the order counted from 0.
    EXPECT_EQ(QueryRows(S("SELECT TraitID, TraitOrder FROM SA_BrowseLayoutTraits")), QStringList{S("801|0")});

    // "Save As..." under the same name in other letters: Cancel ends; No asks again; Yes replaces.
    Tick(f->lbxTraits, S("Beta"));
    Shell.MessageAnswers = {VekMessage::mrCancel};
    Asked.clear();
    AnswerNames({hostile.toUpper()});
    f->miSaveAs->trigger();
    // Beta is ticked by now, so a save that went ahead despite Cancel would show 802 here as well.
    EXPECT_EQ(QueryRows(S("SELECT TraitID FROM SA_BrowseLayoutTraits")), QStringList{S("801")});
    Shell.MessageAnswers = {VekMessage::mrNo};
    // Two names for one command: the first meets the stored layout and is answered No, the second
    // is free and is saved without a question.
    AnswerNames({hostile.toLower(), S("Second")});
    f->miSaveAs->trigger();
    EXPECT_EQ(f->LayoutName, S("Second"));
    EXPECT_NE(f->LayoutID, first);
    Shell.MessageAnswers = {VekMessage::mrYes};
    AnswerNames({hostile});
    f->miSaveAs->trigger();
    // Replacing keeps the ID of the layout that had the name, although "Second" was the current
    // one just before.
    EXPECT_EQ(f->LayoutID, first);
    const QStringList texts = Shell.TakeMessageTexts();
    // One question each for the Cancel, No and Yes rounds; saving as "Second" added none.
    EXPECT_EQ(texts.count(S("Do you want to replace this layout?")), 3);
    // Both layouts now hold Alpha and Beta: "Second" from the No round, the first one because Yes
    // rewrote its single row as two.
    EXPECT_EQ(QueryRows(S("SELECT L.Layout, T.TraitID FROM SA_BrowseLayout AS L INNER JOIN SA_BrowseLayoutTraits AS T "
                          "ON T.LayoutID = L.LayoutID ORDER BY L.Layout, T.TraitID")),
              (QStringList{S("Second|801"), S("Second|802"), hostile + S("|801"), hostile + S("|802")}));

    // Load: the menu lists both by name (an "&" shown, not an accelerator) and ticks by ID.
    f->PrepareLayoutMenu();
    QStringList listed;
    for (QAction *a : f->pmLoad->actions())
        listed << a->text();
    EXPECT_EQ(listed, (QStringList{S("Second"), S("Tom && \"Jo\" O'Neil")}));
    // Takes Beta out of the stored layout behind the form's back, so loading has to read the table
    // to get the right ticks.
    Exec(S("DELETE FROM SA_BrowseLayoutTraits WHERE TraitID = 802 AND LayoutID = %1").arg(first));
    // With everything ticked beforehand, the load must also clear what the layout does not hold;
    // otherwise Beta would stay ticked.
    f->lbxTraits->selectAll();
    // The last action is the "Tom" layout, as the names are listed in order and "Second" comes
    // before it.
    f->pmLoad->actions().last()->trigger();
    EXPECT_EQ(Ticked(f->lbxTraits), QStringList{S("Alpha")});
    EXPECT_EQ(f->LayoutName, hostile);

    // Delete asks; No keeps it, Yes removes both tables' rows and forgets the current layout.
    Shell.MessageAnswers = {VekMessage::mrNo};
    f->pmDelete->actions().last()->trigger();
    // Read from the table, not from the form, so a deletion made before the answer would be
    // noticed.
    EXPECT_TRUE(BrowseLayouts::LayoutIDExists(first));
    Shell.MessageAnswers = {VekMessage::mrYes};
    f->pmDelete->actions().last()->trigger();
    EXPECT_FALSE(BrowseLayouts::LayoutIDExists(first));
    EXPECT_EQ(QueryRows(S("SELECT * FROM SA_BrowseLayoutTraits WHERE LayoutID = %1").arg(first)), QStringList());
    // The deleted layout was the one just loaded, which is why the form falls back to ID 0 and the
    // "..." label.
    EXPECT_EQ(f->LayoutID, 0);
    EXPECT_EQ(f->lblLayout->text(), S("..."));
    EXPECT_EQ(Shell.TakeMessageTexts(),
              (QStringList{S("Do you want to delete this layout?"), S("Do you want to delete this layout?")}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(TraitBrowseSelectForm, GenerateOpensTheBrowserOnTheChosenAnimalsAndTheSettingsAreKept)
{
    // A trait's long name reaches the title as typed, whatever it holds.
    const QString hostile = TestSupport::HostileNames().first();
    // Doubling the single quotes keeps the name inside its SQL literal; the stored value has them
    // once again.
    Exec(S("UPDATE SA_TraitList SET TraitLongName = '") + QString(hostile).replace(u'\'', S("''")) +
         S("' WHERE TraitID = 802"));
    // Declared outside the block because the runner fills them by reference and they are compared
    // after the form is gone.
    QStringList titles, cells;
    int runs = 0;
    {
        auto f = Shown();
        // Compares the two states with each other, so the check holds whether the date range
        // starts ticked or not.
        EXPECT_TRUE(f->DatePanel1->isEnabled() == f->cbUseDateRange->isChecked());
        EXPECT_FALSE(f->cbShowBreedPlan->isVisible());
        // No animals listed: the note.
        f->btnGenerateReport->click();
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("Please select at least one Animal before proceeding.")});
        f->LoadAnimalList(f->ShowItem(AnimalRegister::stFemales), true, QString());
        // Leaves the daughter as the single chosen animal, so the browser must hold one row
        // however many females are listed.
        for (int row = 0; row < f->lbxAnimals->count(); ++row)
            f->lbxAnimals->item(row)->setSelected(f->AnimalAt(row)->AnimalID == Daughter);
        Tick(f->lbxTraits, S("Alpha"));
        Tick(f->lbxTraits, hostile);
        f->cbIncludeAll->setChecked(true);
        f->DatePanel1->SetToDate(SysUtils::EncodeDate(2024, 6, 30));
        KeyForms::SetModalRunner([&](QDialog *D) {
            auto *b = qobject_cast<TfmTraitBrowse *>(D);
            EXPECT_NE(b, nullptr);
            if (!b)
                return 2;
            ++runs;
            b->show();
            for (int c = 0; c < b->grdBrowse->ColumnCount(); ++c)
                titles << b->grdBrowse->ColumnField(c)->DisplayLabel();
            // Cells are gathered row after row, so a second animal would make the list longer than
            // the four values expected below.
            for (b->qryBrowse->First(); !b->qryBrowse->Eof(); b->qryBrowse->Next())
                for (TField *fld : b->qryBrowse->Fields())
                    cells << (fld->IsNull() ? S("-") : fld->AsString());
            // The fixed column is the first one, Visual ID.
            EXPECT_EQ(b->FixedColumns, 1);
            SaveShot(b, "trait_browser.png");
            return 1;
        });
        f->btnGenerateReport->click();
        SaveShot(f.get(), "trait_browse_select.png");
    }
    EXPECT_EQ(runs, 1);
    // A single trait shows no date: its values are dated the range's last day. Weights come whatever the list ticks.
    EXPECT_EQ(titles, (QStringList{S("Visual ID"), S("Alpha~15/03/2024"), hostile, S("Weight~06/07/2024")}));
    // In title order: the visual ID, Alpha's rate, the text stored for 802 and the weight.
    EXPECT_EQ(cells, (QStringList{VisualIDOf(Daughter), S("4.5"), S("Polled"), S("41.5")}));
    // The work tables are emptied after the browser closes.
    EXPECT_EQ(QueryRows(S("SELECT * FROM SA_Browse"), true), QStringList());
    EXPECT_EQ(QueryRows(S("SELECT * FROM SA_Temptbl1"), true), QStringList());
    // The form was destroyed at the end of the block, so this value and the box in the next window
    // can come from the store alone.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(1, S("SA_TB_IncludeAll"), false));
    auto again = Shown();
    EXPECT_TRUE(again->cbIncludeAll->isChecked());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Joins the data of the fixture above with a format parameter, so set-up runs afresh for both
// formats while the other tests of that fixture run once.
class TraitBrowseColumns : public TraitBrowseSelectForm, public ::testing::WithParamInterface<const char *> {};

TEST_P(TraitBrowseColumns, TheBrowserChoosesSortsDeletesAndMergesColumns)
{
    // Must come first and live to the end of the test: the format applies while this object exists
    // and is put back by its destructor.
    const TShortDateFormat format(GetParam());
    // A second weighing gives the daughter two weight columns, the pair needed for the merge
    // further down.
    Exec(S("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, %1, 0, %2, 60)")
             .arg(Daughter)
             .arg(int(double(SysUtils::EncodeDate(2024, 7, 20)))));
    // Dated like the daughter's record, so both rates share one Alpha column, 4.5 for her and 7
    // for the sire, and sorting on it has a clear outcome.
    Exec(S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, %1, 801, %2, 7)")
             .arg(Sire)
             .arg(int(double(SysUtils::EncodeDate(2024, 3, 15)))));
    TraitBrowse::TBrowseRequest r;
    r.Animals = {{0, Daughter}, {1, Sire}};
    r.MultipleNumeric = {801};
    r.ToDate = SysUtils::EncodeDate(2024, 12, 31);
    // Fills the work table that Load reads, so it has to run before the browser is loaded.
    TraitBrowse::Generate(r);
    TfmTraitBrowse b;
    b.Load(S("SA_Temptbl1"));
    b.show();
    const auto titles = [&] {
        QStringList out;
        for (int c = 0; c < b.grdBrowse->ColumnCount(); ++c)
            out << b.grdBrowse->ColumnField(c)->DisplayLabel();
        return out;
    };
    // Finds a column by its present title. Sorting and merging change titles, so an old label
    // gives -1 and the calls below spell out the suffix in force at that moment.
    const auto column = [&](const QString &Label) {
        for (int c = 0; c < b.grdBrowse->ColumnCount(); ++c)
            if (b.grdBrowse->ColumnField(c)->DisplayLabel() == Label)
                return c;
        return -1;
    };
    // Runs the browser's present SQL again, which makes the effect of a sort or a deleted column
    // visible in the rows.
    const auto rows = [&] { return QueryRows(b.qryBrowse->SQL().Text(), true); };
    ASSERT_EQ(titles(),
              (QStringList{S("Visual ID"), S("Alpha~15/03/2024"), S("Weight~06/07/2024"), S("Weight~20/07/2024")}));

    // Mode 0: a chosen column's title is navy; the first column is never chosen.
    b.TitleClick(0);
    b.TitleClick(column(S("Alpha~15/03/2024")));
    // The chosen column is held by its field name, T801 and the date, not by the title the user
    // sees.
    EXPECT_EQ(b.PrintList, QStringList{S("T801~15/03/2024")});
    EXPECT_EQ(b.grdBrowse->TitleAttributesFor(1).Brush, QColor(0, 0, 128));
    EXPECT_FALSE(b.btnMerge->isEnabled());

    // Sorting: the label tells the order; "No Sort" on the last key leaves the rows as they are.
    b.TitleCommand(column(S("Alpha~15/03/2024")), 1);
    EXPECT_EQ(titles()[1], S("Alpha~15/03/2024~(Z-A) 1"));
    // Descending puts the sire's 7 above the daughter's 4.5; ascending turns them round.
    EXPECT_EQ(rows().first().section(u'|', 0, 0), VisualIDOf(Sire));
    b.TitleCommand(1, 0);
    EXPECT_EQ(titles()[1], S("Alpha~15/03/2024~(A-Z) 1"));
    EXPECT_EQ(rows().first().section(u'|', 0, 0), VisualIDOf(Daughter));
    b.TitleCommand(1, 2);
    EXPECT_EQ(titles()[1], S("Alpha~15/03/2024"));
    // The sort key is gone from the title, yet the query still has an ORDER BY.
    EXPECT_EQ(b.qryBrowse->SQL().Text().contains(S("ORDER BY")), true);
    // From the keyboard the title menu's commands act on the current column.
    b.grdBrowse->setCurrentIndex(b.grdBrowse->model()->index(0, 1));
    b.miSortDescending->trigger();
    EXPECT_EQ(titles()[1], S("Alpha~15/03/2024~(Z-A) 1"));
    EXPECT_EQ(rows().first().section(u'|', 0, 0), VisualIDOf(Sire));
    // Set again, so the second command does not depend on where the sort left the current cell.
    b.grdBrowse->setCurrentIndex(b.grdBrowse->model()->index(0, 1));
    b.miNoSort->trigger();
    EXPECT_EQ(titles()[1], S("Alpha~15/03/2024"));

    // Mode 1: a text column is refused; the two weights merge into one column; the chosen titles maroon.
    b.sbMerge->click();
    EXPECT_TRUE(b.btnMerge->isEnabled());
    // Nothing has been chosen since the switch to merging, and the Alpha column chosen earlier
    // does not count towards the two fields.
    b.MergeFields();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("You need to select 2 or more fields to merge")});
    b.TitleClick(column(S("Weight~06/07/2024")));
    b.TitleClick(column(S("Weight~20/07/2024")));
    EXPECT_EQ(b.grdBrowse->TitleAttributesFor(column(S("Weight~20/07/2024"))).Brush, QColor(128, 0, 0));
    // The settings are stored before the merge that uses them. 2 stands for the latest value and 3
    // for the latest date, as the settings test below shows, so the merged title carries
    // 20/07/2024 and not 06/07/2024.
    ConfigFiler::SetConfigInteger(3, S("TBSM_MultipleD"), 2);
    ConfigFiler::SetConfigInteger(3, S("TBSM_FieldDate"), 3);
    b.MergeFields();
    // The choice is used up by the merge, and the new column is added at the end.
    EXPECT_TRUE(b.MergeList.isEmpty());
    EXPECT_EQ(titles().last(), S("Weight~20/07/2024~(Merge 1)"));
    SaveShot(&b, "trait_browser_merged.png");

    // Deleting a sorted column takes it out of the order.
    b.TitleCommand(column(S("Weight~20/07/2024~(Merge 1)")), 0);
    // The title has gained the sort suffix from the line above, so the lookup needs the longer
    // label.
    b.TitleCommand(column(S("Weight~20/07/2024~(Merge 1)~(A-Z) 1")), 3);
    EXPECT_TRUE(b.SortList.isEmpty());
    EXPECT_FALSE(b.qryBrowse->SQL().Text().contains(S("Merge")));
    // Deleting the merged column leaves its two sources in place, with 41.5 and 60 still apart.
    EXPECT_EQ(rows(), (QStringList{VisualIDOf(Sire) + S("|7|-|-"), VisualIDOf(Daughter) + S("|4.5|41.5|60")}));

    // The percentage filter: no field and 101 % are refused; the lowest half by Alpha is the daughter; Cancel or
    // unticking shows every row again.
    int asked = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *p = qobject_cast<TfmTraitBrowseByPcnt *>(D);
        EXPECT_NE(p, nullptr);
        if (!p)
            return 2;
        // The second dialog is the one to cancel; the first runs through the refusals and is then
        // accepted.
        if (++asked == 2)
            return 2;
        EXPECT_EQ(p->sePercent->value(), 1);
        EXPECT_TRUE(p->rbHighest->isChecked());
        EXPECT_FALSE(p->Accepted());
        p->lbxFields->setCurrentRow(1);
        // QSpinBox cuts a value down to its maximum, so the box has to allow 101 for the refusal
        // to be reached.
        p->sePercent->setValue(101);
        EXPECT_FALSE(p->Accepted());
        p->sePercent->setValue(50);
        p->rbLowest->setChecked(true);
        EXPECT_TRUE(p->Accepted());
        return 1;
    });
    b.miFilterByPercent->trigger();
    EXPECT_EQ(Shell.TakeMessageTexts(), (QStringList{S("Please select a field to apply the filter to"),
                                                     S("Please enter a percentage value between 1 and 100")}));
    // Half of two rows is one, and the lowest Alpha is the daughter's 4.5 against the sire's 7.
    EXPECT_EQ(b.qryBrowse->RecordCount(), 1);
    EXPECT_EQ(b.qryBrowse->FieldByName(S("VisualID"))->AsString(), VisualIDOf(Daughter));
    // The title's "~" appears as a space in the filter text.
    EXPECT_EQ(b.lblFilter->text(), S("Filtered by lowest 50% of \"Alpha 15/03/2024\""));
    EXPECT_EQ(b.lblStatus->text(), S("1 Record(s)"));
    EXPECT_EQ(b.grdBrowse->model()->rowCount(), 1);
    // The item is ticked by now, so this trigger unticks it and brings both rows back without a
    // dialog.
    b.miFilterByPercent->trigger();
    EXPECT_EQ(b.qryBrowse->RecordCount(), 2);
    EXPECT_EQ(b.lblFilter->text(), QString());
    b.miFilterByPercent->trigger();
    // Three triggers but two dialogs, which shows that unticking asked nothing.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(b.miFilterByPercent->isChecked());
    EXPECT_EQ(b.qryBrowse->RecordCount(), 2);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// GoogleTest allows only letters, digits and underscores in test names, so the generator turns the
// formats, with their slashes, into DayFirst and MonthFirst.
INSTANTIATE_TEST_SUITE_P(ShortDates, TraitBrowseColumns, ShortDateFormats, ShortDateFormatTestName);

TEST_F(TraitBrowseSelectForm, TheFieldsSettingsOpenAsStoredAndOnlyOKWritesThem)
{
    // Stored numbers and the buttons they tick. 7 and 9 match no button and fall back to the first
    // one, just as 0 does.
    struct {
        int Multiple, FieldDate;
        const char *MultipleButton, *DateButton;
    } cases[] = {{0, 0, "rbEarliest", "rbDateOfMerge"},
                 {7, 9, "rbEarliest", "rbDateOfMerge"},
                 {2, 2, "rbLatest", "rbDateEarliest"},
                 {3, 3, "rbAverage", "rbDateLatest"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Multiple);
        ConfigFiler::SetConfigInteger(3, S("TBSM_MultipleD"), c.Multiple);
        ConfigFiler::SetConfigInteger(3, S("TBSM_FieldDate"), c.FieldDate);
        TfmTraitBrowseSettings f;
        f.Load();
        EXPECT_EQ(f.pgcSettings->currentIndex(), 0);
        EXPECT_TRUE(f.findChild<QRadioButton *>(QLatin1String(c.MultipleButton))->isChecked());
        EXPECT_TRUE(f.findChild<QRadioButton *>(QLatin1String(c.DateButton))->isChecked());
        EXPECT_TRUE(f.rbNothing->isChecked());
        EXPECT_EQ(f.seDecPlaces->value(), 2);
    }
    // Cancel goes first, while the store still holds the 3 and 3 of the last case above; after OK
    // there would be no old values left to find unchanged.
    for (const bool ok : {false, true}) {
        KeyForms::SetModalRunner([&](QDialog *D) {
            auto *f = qobject_cast<TfmTraitBrowseSettings *>(D);
            EXPECT_NE(f, nullptr);
            if (!f)
                return 2;
            f->rbNines->setChecked(true);
            f->seDecPlaces->setValue(3);
            f->rbLatest->setChecked(true);
            f->rbDateEarliest->setChecked(true);
            f->cbIncludeRecord->setChecked(true);
            (ok ? f->btnOK : f->btnCancel)->click();
            // Passes on the result the clicked button gave the dialog, so the test covers the
            // buttons' own wiring.
            return f->result();
        });
        EXPECT_EQ(BrowseSettings::ShowTraitBrowseSettings(), ok);
        // The last argument is the default for a key not yet stored: after Cancel the 1 here and
        // the 2 for the decimals come back, after OK the 3 written for each.
        EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("TBSG_MissingDUse9"), 1), ok ? 3 : 1);
        EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("TBSG_DecPlaces"), 2), ok ? 3 : 2);
        EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("TBSM_MultipleD"), 0), ok ? 2 : 3);
        EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("TBSM_FieldDate"), 0), ok ? 2 : 3);
        EXPECT_EQ(ConfigFiler::GetConfigBoolean(3, S("TBSG_MissingDIncRec"), false), ok);
    }
}

} // namespace
