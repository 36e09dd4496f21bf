// The animal register window through the program's wiring: docked from the main menu's command, empty at first,
// the show items' counts and texts, sorting from the title menu with its captions, the quick filter (a text the
// database cannot quote is reported and changes nothing), docking the livestock diary and back, the highlight,
// "Delete Animal..." with its questions and its menu rule, and the tag-file dialog's previews, clash and Cancel.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/dbcontrols/DBGrid.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/SelectVIDFromCSVForm.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Adds one helper to the register fixture. The tests that open the register all do it the same
// way: connect the services, create the main form and run the menu command "SARecord".
class AnimalRegisterForm : public TRegisterFormFixture {
protected:
    // Reads the query by row number in the order shown, so a comparison with its result checks the
    // order of the animals as well as which ones are there.
    static QStringList ShownIDs(TfmIARMain *W)
    {
        QStringList ids;
        TovQuery *q = W->Query();
        for (int r = 0; r < q->RecordCount(); ++r)
            ids << q->ValueAt(r, q->FieldByName(QStringLiteral("AnimalID"))).toString();
        return ids;
    }
};

// One long session in which each step starts from the state the last one left: the sort is taken
// off before the filter is tried, and the males chosen early on are still the ones expected after
// the register was hidden.
TEST_F(AnimalRegisterForm, TheMenuDocksTheRegisterWhichShowsSortsAndFilters)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    // The command has created the window and docked it; the test only borrows the pointer. It is
    // asserted because everything below goes through it.
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_TRUE(w);
    EXPECT_EQ(Global::MainPanel(), w->ParentPanel);
    EXPECT_TRUE(main.isEnabled());
    // The first opening: nothing chosen, nothing shown.
    EXPECT_EQ(w->PanelText(0), QStringLiteral(" Number of Animals: 0"));
    EXPECT_FALSE(w->btnAddTransaction->isEnabled());
    EXPECT_EQ(w->GetCheckedShowItem(), nullptr);
    EXPECT_EQ(w->GetShownAnimalCount(), 0);
    // Text typed before a show item has no effect; picking one clears it.
    w->edQuickFilter->setText(QStringLiteral("AF00001"));
    // Runs the filter directly instead of waiting for the timer that typing starts. The timer's
    // own route is tried further down.
    w->ApplyQuickFilter();
    EXPECT_EQ(w->GetShownAnimalCount(), 0);

    w->ShowItem(AnimalRegister::stMales)->trigger();
    EXPECT_EQ(w->edQuickFilter->text(), QString());
    EXPECT_EQ(ShownIDs(w), (QStringList{"1", "6", "8", "10"}));
    EXPECT_EQ(w->PanelText(0), QStringLiteral(" Number of Animals: 4"));
    EXPECT_EQ(w->PanelText(3), QStringLiteral(" All Males"));
    EXPECT_EQ(w->PanelText(4), QStringLiteral(" Not Sorted"));
    // The statement is compared letter by letter, including the two spaces after WHERE.
    EXPECT_EQ(w->ShowStatement(), QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails WHERE  "
                                                 "(SA_AllAnimalsDetails.Sex = 'M')"));
    // The label follows the current row, which is the first one after a show item is picked.
    EXPECT_EQ(w->lblCurrentVID->text(), AnimalFixture::VisualIDOf(1));

    // Sorting by Visual ID descending: the caption and the status text; the current animal stays current.
    w->Query()->Locate(QStringLiteral("AnimalID"), 6);
    // The second argument is the order: 2 sorts Z-A and 3 takes the sort off again, along with the
    // mark in the caption.
    w->SortByField(QStringLiteral("VisualID"), 2);
    EXPECT_EQ(ShownIDs(w), (QStringList{"10", "8", "6", "1"}));
    EXPECT_EQ(w->PanelText(4), QStringLiteral(" Sorted by Visual ID (Z-A) 1"));
    EXPECT_EQ(w->Query()->FieldByName(QStringLiteral("VisualID"))->DisplayLabel(), QStringLiteral("Visual ID~(Z-A) 1"));
    // Animal 6 moved from the second row to the third, so the current animal is kept by its
    // identity and not by its row number.
    EXPECT_EQ(w->Query()->FieldByName(QStringLiteral("AnimalID"))->AsInteger(), 6);
    w->ParentPanel->resize(1000, 600);
    SaveShot(w->ParentPanel, QStringLiteral("animal-register-sorted.png"));
    w->SortByField(QStringLiteral("VisualID"), 3);
    EXPECT_EQ(w->PanelText(4), QStringLiteral(" Not Sorted"));
    EXPECT_EQ(w->Query()->FieldByName(QStringLiteral("VisualID"))->DisplayLabel(), QStringLiteral("Visual ID"));

    // The quick filter narrows the shown males; a text holding both quotes is reported and changes nothing.
    w->edQuickFilter->setText(QStringLiteral("AF0000"));
    w->ApplyQuickFilter();
    EXPECT_EQ(ShownIDs(w), (QStringList{"1", "6", "8"}));
    // The typed text becomes a pattern for the start of the Visual ID, with * as the wildcard.
    // Animal 10 does not match and drops out.
    EXPECT_EQ(w->QuickFilterCondition(), QStringLiteral("(VisualID LIKE 'AF0000*')"));
    w->edQuickFilter->setText(QStringLiteral("O'Neil \"Ram\""));
    // The timer's own handler runs it.
    ASSERT_TRUE(w->tmQuickFilter->isActive());
    // Waiting this way keeps the event loop running, without which the timer could never fire. Its
    // stopping shows that the handler has had its turn.
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->tmQuickFilter->isActive(); }, 5000));
    // The refused text is reported exactly once, and the rows and the condition stay those of the
    // last filter that worked.
    EXPECT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(ShownIDs(w), (QStringList{"1", "6", "8"}));
    EXPECT_EQ(w->QuickFilterCondition(), QStringLiteral("(VisualID LIKE 'AF0000*')"));
    // Emptied so that the check at the end of the test covers only what happens from here on.
    Shell.Traps.clear();
    // The same item again clears the quick filter.
    w->ShowItem(AnimalRegister::stMales)->trigger();
    EXPECT_EQ(ShownIDs(w).size(), 4);

    // Another docked screen hides the register; the command brings it back with the same animals.
    ClientFeatures::ClientFlags().Livestock = true;
    // The diary belongs to the livestock feature, so its flag is switched on before its command is
    // run.
    main.RunMenuCommand(QStringLiteral("LivestockActivitiesDiary1"));
    EXPECT_NE(Global::MainPanel(), w->ParentPanel);
    // The hidden register closes its query, so its rows cannot be read until the command docks it
    // again.
    EXPECT_FALSE(w->Query()->Active());
    main.RunMenuCommand(QStringLiteral("SARecord"));
    EXPECT_EQ(Global::MainPanel(), w->ParentPanel);
    EXPECT_EQ(ShownIDs(w).size(), 4);
    // The window was hidden and not rebuilt, so the pointer taken at the start is still the right
    // one.
    EXPECT_EQ(IARMainForm::Instance(), w);

    // Data routines refresh the register through the registry.
    Exec("UPDATE SA_AllAnimals SET Sex = 'M' WHERE AnimalID = 3");
    // The change above went straight to the database, past the register. The refresh is called
    // without naming a window, and animal 3 then appears among the males.
    AnimalRegister::RefreshAnimalRegister();
    EXPECT_EQ(ShownIDs(w), (QStringList{"1", "3", "6", "8", "10"}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Checks the colour the grid would use for a cell, not the painted picture, with a quarantined and
// a healthy animal side by side and the highlight on and off.
TEST_F(AnimalRegisterForm, QuarantinedAnimalsAreDrawnRedWhileHighlighting)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    w->ShowItem(AnimalRegister::stFemales)->trigger();
    // setChecked does not emit triggered(), so the highlight has to follow the item's checked
    // state and not a click on it.
    w->miHighlightQuarantined->setChecked(true);
    // Finds the row by the animal's number, so the check does not depend on the order of the
    // females. The animal asked for has to be among the rows shown.
    const auto colourOf = [&](int AnimalID) {
        TovQuery *q = w->Query();
        int row = -1;
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->ValueAt(r, q->FieldByName(QStringLiteral("AnimalID"))).toInt() == AnimalID)
                row = r;
        return w->grdAnimals->CellAttributes(w->grdAnimals->model()->index(row, 0)).FontColor;
    };
    EXPECT_EQ(colourOf(AnimalFixture::Daughter), QColor(Qt::red));
    EXPECT_NE(colourOf(AnimalFixture::Dam), QColor(Qt::red));
    w->ParentPanel->resize(1000, 600);
    SaveShot(w->ParentPanel, QStringLiteral("animal-register-quarantine.png"));
    // The same animal is asked again with the highlight off, which ties the red to the menu item
    // and not to the animal alone.
    w->miHighlightQuarantined->setChecked(false);
    EXPECT_NE(colourOf(AnimalFixture::Daughter), QColor(Qt::red));
}

// Deleting acts on the current animal, so each step depends on which row is current: first the
// added animal 77, then animal 1, which moves up once 77 is gone.
TEST_F(AnimalRegisterForm, DeleteAnimalAsksOnceWithoutJobsTwiceWithJobsAndKeepsTheAnimalOnNo)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    // Deleting needs the write right, and an administrator has it. The right is taken away again
    // further down to test the menu rule.
    UserCaps::SetUserIsAdmin(true);
    // "AA-NOJOBS" sorts ahead of "AF00001", which makes this animal the first male shown and so
    // the current one. It gets no job rows, so only one question is due.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status) VALUES (1, 77, 'AA-NOJOBS', 'M', 0)");
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'AA-NOJOBS', True, 77)");
    w->ShowItem(AnimalRegister::stMales)->trigger();
    // An ASSERT, because with another current animal the steps below would delete the wrong one.
    ASSERT_EQ(w->Query()->FieldByName(QStringLiteral("AnimalID"))->AsInteger(), 77);

    // No keeps it; Yes to the one question deletes it and frees its tag.
    Shell.MessageAnswers = {7};
    // The prepared answers stand in for the user, one for each question in turn: 6 is Yes and 7 is
    // No.
    w->miDeleteAnimal->trigger();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE AnimalID = 77"), QStringLiteral("1"));
    Shell.MessageAnswers = {6};
    w->miDeleteAnimal->trigger();
    // The messages were not cleared after the No, so two in all means one question for each
    // attempt, and index 1 is the question that was answered with Yes.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Delete"));
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Do you want to delete animal \"AA-NOJOBS\"?"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE AnimalID = 77"), QStringLiteral("0"));
    // Its tag rows go with it.
    EXPECT_EQ(QueryRows("SELECT Assigned FROM SA_VIDList WHERE VisualID = 'AA-NOJOBS'"), QStringList());
    // The register has reloaded by itself after the deletion; the test calls no refresh.
    EXPECT_EQ(ShownIDs(w), (QStringList{"1", "6", "8", "10"}));

    // The sire has jobs: two questions, a No to the second keeps him.
    Shell.Messages.clear();
    Shell.MessageAnswers = {6, 7};
    w->miDeleteAnimal->trigger();
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Delete"));
    // Only the beginning is compared, as the warning goes on after these words.
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("WARNING: \"AF00001\" has livestock transactions")));
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Important"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE AnimalID = 1"), QStringLiteral("1"));

    // The menu rule: without the IARAdmin write right, with two rows selected or for an external animal it is
    // disabled.
    UserCaps::SetUserIsAdmin(false);
    // The rule is worked out when the menu is about to open. The signal is sent by hand because
    // the menu is never shown, and without it the item would keep its earlier state.
    Q_EMIT w->pmTools->aboutToShow();
    EXPECT_FALSE(w->miDeleteAnimal->isEnabled());
    UserCaps::SetUserIsAdmin(true);
    w->grdAnimals->SetRowSelected(0, true);
    w->grdAnimals->SetRowSelected(1, true);
    Q_EMIT w->pmTools->aboutToShow();
    EXPECT_FALSE(w->miDeleteAnimal->isEnabled());
    // With the selection gone the item is enabled again. This shows that the two rows had disabled
    // it, and gives the off-farm check below an enabled state to start from.
    w->grdAnimals->UnselectAllRows();
    Q_EMIT w->pmTools->aboutToShow();
    EXPECT_TRUE(w->miDeleteAnimal->isEnabled());
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID = 1");
    // The update went past the query, so the current row must be read again before the rule can
    // see OffFarm. Animal 1 is still current, since its deletion was declined.
    w->RefreshCurrentAnimal();
    Q_EMIT w->pmTools->aboutToShow();
    EXPECT_FALSE(w->miDeleteAnimal->isEnabled());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(AnimalRegisterForm, TheColumnChooserKeepsVisualIDAndPairsAndCancelStillStoresTheTicks)
{
    // Puts settings for the two column pairs in place before the register opens: Flagged with
    // FlaggedComment, and FateName with FateDate.
    for (const char *column : {"Flagged", "FlaggedComment", "FateName", "FateDate"})
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(column), QLatin1String(column),
                                             QStringLiteral("True"), {}, {}, {});
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    w->ShowItem(AnimalRegister::stMales)->trigger();
    // Sorted by name, so the expected texts do not depend on the order in which the chooser lists
    // its columns.
    const auto ticked = [](TfmIARMainColumns *C) {
        QStringList on;
        for (const auto &[field, tick] : C->Ticks())
            if (tick)
                on << field;
        on.sort();
        return on;
    };
    QStringList seen;
    // The runner below holds this by reference, so assigning to it later changes how the next
    // dialog ends: 2 is Cancel and 1 is OK.
    int answer = 2;
    // Takes the place of showing the dialog: it works the controls as a user would and returns the
    // result. Any other dialog is simply cancelled.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *c = qobject_cast<TfmIARMainColumns *>(D);
        if (!c)
            return 2;
        // Looks a column up by the field name stored with the item, not by the text shown. The
        // result is null for a field that is not listed, so only names the chooser offers may be
        // used below.
        const auto item = [c](const char *Field) {
            for (int i = 0; i < c->lbColumns->count(); ++i)
                if (c->lbColumns->item(i)->data(Qt::UserRole).toString() == QLatin1String(Field))
                    return c->lbColumns->item(i);
            return static_cast<QListWidgetItem *>(nullptr);
        };
        seen << ticked(c).join(u',');
        // This does not stick: Visual ID is still ticked in the next reading, so the register
        // cannot lose that column.
        item("VisualID")->setCheckState(Qt::Unchecked);
        // Ticking one of a pair ticks the other. Flagged brings FlaggedComment and FateDate brings
        // FateName, so three clicks add five columns.
        item("Flagged")->setCheckState(Qt::Checked);
        item("FateDate")->setCheckState(Qt::Checked);
        item("Sex")->setCheckState(Qt::Checked);
        seen << ticked(c).join(u',');
        // Pairs go together in this direction too: clearing FlaggedComment also clears Flagged,
        // while the other pair and Sex stay.
        item("FlaggedComment")->setCheckState(Qt::Unchecked);
        seen << ticked(c).join(u',');
        SaveShot(c, QStringLiteral("column-chooser.png"));
        return answer;
    });
    EXPECT_FALSE(w->ChooseColumns());
    EXPECT_EQ(seen, (QStringList{"VisualID", "FateDate,FateName,Flagged,FlaggedComment,Sex,VisualID",
                                 "FateDate,FateName,Sex,VisualID"}));
    // Cancelled: the fields take the ticks and the rows are stored; the grid's columns change at the next re-show.
    EXPECT_TRUE(w->Query()->FieldByName(QStringLiteral("Sex"))->Visible());
    // The grid still has Visual ID alone, although the field for Sex already counts as visible.
    EXPECT_EQ(w->grdAnimals->ColumnCount(), 1);
    // The choice is kept in the VEKCBLocal database, in a row named after the field, with 1 for a
    // ticked column.
    EXPECT_EQ(Scalar("SELECT Value2 FROM Config WHERE Domain = 'IAR_Sex'", QStringLiteral("VEKCBLocal")),
              QStringLiteral("1"));
    w->ReShow();
    EXPECT_TRUE(w->Query()->FieldByName(QStringLiteral("Sex"))->Visible());
    EXPECT_TRUE(w->Query()->FieldByName(QStringLiteral("FateName"))->Visible());
    EXPECT_FALSE(w->Query()->FieldByName(QStringLiteral("Flagged"))->Visible());
    // Visual ID, Sex, FateName and FateDate, the four that were still ticked at the end.
    EXPECT_EQ(w->grdAnimals->ColumnCount(), 4);
    // OK applies at once.
    answer = 1;
    seen.clear();
    EXPECT_TRUE(w->ChooseColumns());
    // The second opening starts from the stored ticks. The runner then repeats its clicks, which
    // add the Flagged pair and take it away again, so the same four remain.
    EXPECT_EQ(seen.first(), QStringLiteral("FateDate,FateName,Sex,VisualID"));
    EXPECT_EQ(w->grdAnimals->ColumnCount(), 4);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// CollectSelectedAnimals puts the chosen animals into the window's own list, and RestoreSelection
// selects them in the grid again and empties that list. A re-sort has to come between these two
// calls, because sorting clears the grid's selection.
TEST_F(AnimalRegisterForm, SelectedRowsAreCollectedByModeAndSelectedAgainAfterAReSort)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    // Without a mob and paddock, animal 6 is the one that mode 2 leaves out; mode 1 still takes
    // it.
    Exec("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE AnimalID = 6");
    // Off the farm, animal 8 is the one that mode 1 leaves out; mode 2 still takes it.
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID = 8");
    w->ShowItem(AnimalRegister::stMales)->trigger();
    const auto ids = [w] {
        QStringList out;
        for (int i = 0; i < w->SelectedAnimals().Count(); ++i)
            out << QString::number(w->SelectedAnimals().Items(i)->AnimalID);
        return out;
    };
    // Rows 1, 6, 8 and 10 in Visual ID order: 6, 8 and 10 selected.
    for (int row : {3, 1, 2})
        w->grdAnimals->SetRowSelected(row, true);
    const struct {
        int Mode;
        QStringList IDs;
    } cases[] = {{0, {"6", "8", "10"}}, {1, {"6", "10"}}, {2, {"8", "10"}}};
    for (const auto &c : cases) {
        // The result says whether the call fell back on all shown animals for want of a selection,
        // not whether it succeeded. Here rows are selected, so it is false.
        EXPECT_FALSE(w->CollectSelectedAnimals(c.Mode)) << c.Mode;
        EXPECT_EQ(ids(), c.IDs) << c.Mode;
    }
    // After a re-sort the same animals are selected again, the cursor on the last.
    w->CollectSelectedAnimals(0);
    w->SortByField(QStringLiteral("VisualID"), 2);
    EXPECT_TRUE(w->grdAnimals->SelectedRows().isEmpty());
    w->RestoreSelection();
    // In Z-A order the animals stand as 10, 8, 6, 1, so the three come back as rows 0 to 2.
    // Restoring by the old row numbers would have given 1 to 3 and taken in animal 1.
    EXPECT_EQ(w->grdAnimals->SelectedRows(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(w->SelectedAnimals().Count(), 0);
    // No rows selected: every shown animal of the work table, and the fall-back flag.
    w->grdAnimals->UnselectAllRows();
    EXPECT_TRUE(w->CollectSelectedAnimals(0));
    EXPECT_EQ(ids(), (QStringList{"1", "6", "8", "10"}));
}

TEST_F(AnimalRegisterForm, TheTagFileDialogPreviewsRefusesClashesAndCancelsEmpty)
{
    const QString file = Dir() + QStringLiteral("/tags.csv");
    {
        // The inner block ends the life of this object, which writes out and closes the file
        // before the dialog reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A heading line and three tags, each line with a trap: the first tag comes back on the
        // last line with other values, the second is quoted and holds a space, and the prices
        // carry a dollar sign.
        f.write("Tag,Weight,Price\naf00003,40.5,$12.50\n\"AF 00006\",41,$3\naf00003,42,$1\n");
    }
    QStringList previews;
    // Plays the user and notes the previews after each step, so the expected list further down
    // reads as a record of the session.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmSelectVIDFromCSV *>(D);
        if (!f)
            return 2;
        previews << f->lblFirstTag->text() << f->lblFirstWeight->text() << f->lblFirstPrice->text();
        f->edFileName->setText(file);
        // With no heading lines set yet, the first line counts as data and its "Tag" is previewed.
        // The highest column that can be chosen follows the file, here 3.
        previews << f->lblFirstTag->text() << QString::number(f->seTagColumn->maximum());
        f->seHeaderLines->setValue(1);
        previews << f->lblFirstTag->text() << f->lblFirstWeight->text() << f->lblFirstPrice->text();
        // Weight and price are both set to column 2. The previews accept this and show 40.5 twice;
        // the clash is only refused on Continue.
        f->seWeightColumn->setValue(2);
        f->sePriceColumn->setValue(2);
        previews << f->lblFirstWeight->text() << f->lblFirstPrice->text();
        SaveShot(f, QStringLiteral("tag-file-dialog.png"));
        f->btnContinue->click(); // the clash
        f->sePriceColumn->setValue(3);
        f->btnContinue->click();
        // The first click leaves the dialog open with a message, so the result comes from the
        // second click, after the price was moved to column 3.
        return f->result();
    });
    TagFile::TTagItems tags;
    // Both start with values other than those expected, so the call has to set them.
    int kind = -1, extra = 0;
    ASSERT_TRUE(SelectVIDFromCSVForm::SelectTagsEx(&tags, 3, true, kind, true, false, false, extra));
    EXPECT_EQ(previews, (QStringList{"", "Not Imported", "Not Imported", "Tag", "3", "af00003", "Not Imported",
                                     "Not Imported", "40.5", "40.5"}));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Please select different column numbers for each field you want to import"));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(extra, 3);
    // Weights offered: the repeated tag takes the later line's values.
    ASSERT_EQ(tags.Count(), 2);
    EXPECT_EQ(tags.Strings(0), QStringLiteral("af00003"));
    // The repeated tag stays one entry in its first place, but its weight is 42 from the last line
    // and no longer 40.5. Its price "$1" is read as 1.
    EXPECT_EQ(tags.Objects(0)->Weight, 42);
    EXPECT_EQ(tags.Objects(0)->Price, 1);
    EXPECT_EQ(tags.Objects(0)->EntryFlags, 3);
    // "AF 00006" loses its space and is listed in lower case, which lets differently typed tags
    // meet in one entry. The object's VisualID has the same tag in upper case.
    EXPECT_EQ(tags.Strings(1), QStringLiteral("af00006"));
    EXPECT_EQ(tags.Objects(1)->VisualID, QStringLiteral("AF00006"));

    // Cancel leaves the caller's list empty.
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    EXPECT_FALSE(SelectVIDFromCSVForm::SelectTagsEx(&tags, 0, true, kind, true, false, false, extra));
    // The two tags of the first call were still in the list, so an empty list shows that Cancel
    // clears it and does not merely add nothing.
    EXPECT_EQ(tags.Count(), 0);
    EXPECT_EQ(extra, 0);
}

} // namespace
