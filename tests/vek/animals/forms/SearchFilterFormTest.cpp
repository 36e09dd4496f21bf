// The animal search in filter mode: the register's "Filter Animals By..." through the program's wiring (the animals
// the dialog's criteria select, its description, the repeat without the dialog, a cancel that keeps the shown
// animals and still stores the criteria, the transferred-out view); the criteria kept per user and restored with
// and without the dialog; the rows the register's column settings show, with their captions.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/StartupServices.h"
#include "tests/support/HostileNames.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Runs the animal search dialog without a user: a runner put in place of the modal loop answers
// each dialog from code and hands back 1 for accepted or 2 for cancelled. Criteria go from the
// dialog's controls into the stored settings, from there into a SQL statement, and from there into
// the register's rows and panel text. The stored settings and the register outlive a single
// dialog, so the steps inside a test build on one another and can't be reordered. Other tests
// leave the runner out and read a prepared form directly, comparing its rows, captions and hits
// with the settings stored beforehand.
class SearchFilterForm : public TRegisterFormFixture {
protected:
    // Reads the register's own query in row order, so the expected lists check the order of the
    // animals as well as which ones are there.
    static QStringList ShownIDs(TfmIARMain *W)
    {
        QStringList ids;
        TovQuery *q = W->Query();
        for (int r = 0; r < q->RecordCount(); ++r)
            ids << q->ValueAt(r, q->FieldByName(QStringLiteral("AnimalID"))).toString();
        return ids;
    }
    // A click toggles: a second call with the same number takes the tick away again. Going through
    // click() also raises the clicked signal, which setChecked() would not, and it does nothing on
    // a disabled box.
    static void Tick(TfmSearchAnimal *Form, int Tag)
    {
        Form->findChild<QCheckBox *>(QStringLiteral("chkAnimal%1").arg(Tag))->click();
    }
};

TEST_F(SearchFilterForm, TheRegistersFilterItemShowsTheChosenAnimalsAndRepeatsWithoutTheDialog)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_TRUE(w);
    // Counts the search dialogs opened, which is how a repeat from kept criteria is told from one
    // that asked again.
    int shown = 0;
    // The runner holds this by reference, so assigning a new answer changes what the next dialog
    // does without installing the runner again.
    std::function<int(TfmSearchAnimal *)> answer;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *search = qobject_cast<TfmSearchAnimal *>(D);
        // A dialog of another kind is cancelled and left out of the count.
        if (!search)
            return 2;
        ++shown;
        return answer(search);
    });

    // The females, by the sex criterion; the dialog's face in filter mode.
    answer = [](TfmSearchAnimal *S) {
        EXPECT_EQ(S->windowTitle(), QStringLiteral("Filter By"));
        EXPECT_EQ(S->pnlTitle->text(), QStringLiteral("Filter Animals By..."));
        EXPECT_EQ(S->btnSelect->text(), QStringLiteral("&OK"));
        EXPECT_TRUE(S->btnSelect->isEnabled());
        // isVisibleTo asks whether the control would show if its form did, so the answer doesn't
        // hang on the form being on screen.
        EXPECT_TRUE(S->btnTraitSelect->isVisibleTo(S));
        EXPECT_FALSE(S->lbxFound->isVisibleTo(S));
        EXPECT_FALSE(S->cbxSexAnimal->isEnabled());
        // A criterion's controls stay disabled until its box is ticked; the sex list is checked
        // before and after the tick to show this.
        Tick(S, 8);
        EXPECT_TRUE(S->cbxSexAnimal->isEnabled());
        S->cbxSexAnimal->setCurrentText(QStringLiteral("Female"));
        // The trade's dates follow the trade's tick.
        EXPECT_FALSE(S->FilterTick(31)->isEnabled());
        Tick(S, 30);
        EXPECT_TRUE(S->FilterTick(31)->isEnabled());
        // Takes the trade tick away again, which disables the dependent box and keeps the trade
        // out of the filter; otherwise the description and the statement checked below would name
        // more than the sex.
        Tick(S, 30);
        EXPECT_FALSE(S->FilterTick(31)->isEnabled());
        SaveShot(S, QStringLiteral("search-filter.png"));
        // The button sets the dialog's result, and the runner passes it on as the result of the
        // modal run.
        S->btnSelect->click();
        return S->result();
    };
    QAction *filter = w->ShowItem(AnimalRegister::stFilter);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->text(), QStringLiteral("Filter Animals By..."));
    filter->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ShownIDs(w), (QStringList{"2", "3", "7", "9"}));
    // The panel shows the fixed words, with their leading blank, followed by the description the
    // search gave back.
    EXPECT_EQ(w->PanelText(3), QStringLiteral(" Filtered by Sex"));
    EXPECT_EQ(w->GetCheckedShowItem(), filter);
    // The caption "Female" chosen in the dialog reaches the statement as the code 'F'.
    EXPECT_EQ(w->ShowStatement(), QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails WHERE "
                                                 "(SA_AllAnimalsDetails.Sex = 'F')"));
    EXPECT_FALSE(w->TransferredOutView());

    // A re-show repeats the search from the kept criteria without asking.
    AnimalRegister::RefreshAnimalRegister();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ShownIDs(w), (QStringList{"2", "3", "7", "9"}));

    // Cancelled: the shown animals stay, and the criteria changed before the cancel are kept.
    answer = [](TfmSearchAnimal *S) {
        // The second dialog opens with the criteria of the first, so the change to "Male" starts
        // from a ticked sex criterion.
        EXPECT_TRUE(S->FilterTick(8)->isChecked());
        EXPECT_EQ(S->cbxSexAnimal->currentText(), QStringLiteral("Female"));
        S->cbxSexAnimal->setCurrentText(QStringLiteral("Male"));
        return 2;
    };
    filter->trigger();
    EXPECT_EQ(shown, 2);
    // The register still shows the females although the kept criterion is now male: a cancel
    // leaves the query alone.
    EXPECT_EQ(ShownIDs(w), (QStringList{"2", "3", "7", "9"}));
    EXPECT_EQ(w->GetCheckedShowItem(), filter);
    AnimalRegister::RefreshAnimalRegister();
    // The filter item stayed checked through the cancel, so the refresh repeats the filter and now
    // reads the changed criterion. The list turns from 2, 3, 7, 9 to 1, 6, 8, 10 with no third
    // dialog.
    EXPECT_EQ(ShownIDs(w), (QStringList{"1", "6", "8", "10"}));

    // Animals transferred out to another business unit open the transferred-out view.
    AnimalJobs::InsertSAJob(AnimalFixture::Transferred, 951, 1, LivestockFixture::StartDate() + 70, 1174, 1, QString(),
                            0, 0, 0, AnimalFixture::OtherClientID);
    Exec("INSERT INTO LS_MobStats (ClientID, JobNo, ActivityID, LinkTo_ClientID) VALUES (1, 951, 1174, 2)");
    Exec("INSERT INTO ClientBudget (ID, ChildName) VALUES (2, 'North')");
    answer = [](TfmSearchAnimal *S) {
        // The sex box is still ticked from the kept criteria, so this click clears it and leaves
        // the trade as the single criterion.
        Tick(S, 8);
        Tick(S, 30);
        S->cbxBoughtSoldTransferred->setCurrentText(QStringLiteral("Transferred Out"));
        EXPECT_EQ(S->lbxBoughtSoldTransferred->count(), 2);
        // The party list is filled by the choice made in the line above, so a party can be picked
        // only after it.
        S->lbxBoughtSoldTransferred->item(0)->setSelected(true);
        return 1;
    };
    filter->trigger();
    EXPECT_EQ(ShownIDs(w), QStringList{"10"});
    EXPECT_EQ(w->PanelText(3), QStringLiteral(" Filtered by [Bought,Sold,Transferred]"));
    EXPECT_TRUE(w->TransferredOutView());
    // The view disables the Tools items that would change its animals; another show item leaves the view and
    // enables them again.
    const auto toolsEnabled = [&] {
        // Raises the menu's opening signal by hand, so the handlers that run on opening do their
        // work without the menu appearing.
        Q_EMIT w->pmTools->aboutToShow();
        QStringList enabled;
        // An item that can't be found is reported as a failure by name; otherwise it would look
        // the same as a disabled one. The names come back in this order, which the comparison
        // below relies on.
        for (const char *name : {"miGroupEdit", "miGroupAddTraits", "miHighlightQuarantined", "miGenerateBreedIndexes",
                                 "miResetAllFlags"})
            if (w->pmTools->findChild<QAction *>(QLatin1String(name)) == nullptr)
                ADD_FAILURE() << name;
            else if (w->pmTools->findChild<QAction *>(QLatin1String(name))->isEnabled())
                enabled << QLatin1String(name);
        return enabled;
    };
    EXPECT_EQ(toolsEnabled(), QStringList());
    w->ShowItem(AnimalRegister::stMales)->trigger();
    EXPECT_FALSE(w->TransferredOutView());
    EXPECT_EQ(toolsEnabled(), (QStringList{"miGroupEdit", "miGroupAddTraits", "miHighlightQuarantined",
                                           "miGenerateBreedIndexes", "miResetAllFlags"}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(SearchFilterForm, CriteriaAreKeptPerUserAndRestoredWithAndWithoutTheDialog)
{
    {
        // The inner block destroys this form before the next one is built, so what the second form
        // shows must have come from the stored settings.
        TfmSearchAnimal form;
        form.PrepareFilter();
        // Nothing saved yet: the first paddock, status and sex, every location, no breed, today's dates.
        EXPECT_EQ(form.cbxPdkAnimal->currentIndex(), 0);
        EXPECT_EQ(form.cbxStatusAnimal->currentText(), QStringLiteral("Current"));
        EXPECT_EQ(form.cbxLocationAnimal->currentText(), QStringLiteral("All Locations"));
        EXPECT_EQ(form.cbxBreedAnimal->currentIndex(), -1);
        EXPECT_EQ(form.cbxMatingSeasonAnimal->itemText(0), QString());
        EXPECT_EQ(form.edtMobCodes->text(), QStringLiteral("0 Mobs..."));
        for (int tag : {3, 4, 5, 7, 12, 26, 27, 29})
            Tick(&form, tag);
        form.cbxBirthDateAnimalFrom->setDate(QDate(2020, 2, 3));
        form.cbxBirthDateAnimalTo->setDate(QDate(2024, 5, 6));
        form.edtAgeFromAnimal->setValue(1.5);
        form.edtAgeToAnimal->setValue(2.5);
        // The name carries a single quote and double quotes, so it tests the storing here and,
        // further down, the quoting in SQL, where O'Neil must become O''Neil.
        form.edtNicknameAnimal->setText(QStringLiteral("O'Neil \"Bo\""));
        form.cbxStatusAnimal->setCurrentText(QStringLiteral("Dead"));
        form.cbxLocationAnimal->setCurrentText(QStringLiteral("Away on Agistment"));
        form.edtTattooAnimal->setText(QStringLiteral("T 1"));
        form.cbxFlaggedAnimal->setCurrentText(QStringLiteral("No"));
        form.edtPerformanceGroupAnimal->setValue(3);
        form.cbxdPerformanceGroupDate->setDate(QDate(2024, 7, 1));
        form.SaveFilterCriteria();
    }
    // A party list longer than the four values hold is cut at 320 characters.
    QStringList ids;
    // A hundred four-digit numbers with 99 commas make 499 characters. Each number takes five with
    // its comma, so the first 320 characters hold 1000 to 1063 and end in a comma.
    for (int i = 0; i < 100; ++i)
        ids << QString::number(1000 + i);
    const QString parties = ids.join(u',');
    // The four slices cover characters 0 to 319 in steps of 80; the remaining 179 are not passed
    // on.
    ConfigFiler::SetConfigBooleanMultiple(2, QStringLiteral("lbxBoughtSoldTransferredSelectedItems"), true,
                                          parties.mid(0, 80), parties.mid(80, 80), parties.mid(160, 80),
                                          parties.mid(240, 80));
    QString v2, v3, v4, v5;
    ConfigFiler::GetConfigBooleanMultiple(2, QStringLiteral("lbxBoughtSoldTransferredSelectedItems"), false, v2, v3,
                                          v4, v5);
    // Joined in order, the values give back the cut text exactly, so none of the four loses
    // characters at its 80-character length.
    EXPECT_EQ(v2 + v3 + v4 + v5, parties.left(320));
    // The number at the end of the key is that of the tick box: 4 is the age, stored as its from
    // and to values.
    ConfigFiler::GetConfigBooleanMultiple(2, QStringLiteral("SA_SearchAnimal4"), false, v2, v3, v4, v5);
    EXPECT_EQ(v2 + QLatin1Char('|') + v3, QStringLiteral("1.5|2.5"));

    TfmSearchAnimal again;
    again.PrepareFilter();
    QStringList ticked;
    // Collects the numbers in the order of FilterTicks, so the comparison covers the order of the
    // boxes too.
    for (QCheckBox *b : again.FilterTicks)
        if (b->isChecked())
            ticked << b->property("Tag").toString();
    EXPECT_EQ(ticked, (QStringList{"3", "4", "5", "7", "12", "26", "27", "29"}));
    EXPECT_EQ(again.cbxBirthDateAnimalFrom->date(), QDate(2020, 2, 3));
    EXPECT_EQ(again.cbxBirthDateAnimalTo->date(), QDate(2024, 5, 6));
    EXPECT_DOUBLE_EQ(again.edtAgeToAnimal->value(), 2.5);
    EXPECT_EQ(again.edtNicknameAnimal->text(), QStringLiteral("O'Neil \"Bo\""));
    EXPECT_EQ(again.cbxStatusAnimal->currentText(), QStringLiteral("Dead"));
    // Checked by position: the location chosen by its text in the first form is the entry at index
    // 3.
    EXPECT_EQ(again.cbxLocationAnimal->currentIndex(), 3);
    EXPECT_EQ(again.cbxFlaggedAnimal->currentText(), QStringLiteral("No"));
    EXPECT_EQ(again.edtPerformanceGroupAnimal->value(), 3);
    // Restoring a tick also enables its controls, while those of a criterion left unticked stay
    // disabled.
    EXPECT_TRUE(again.edtNicknameAnimal->isEnabled());
    EXPECT_FALSE(again.edtVisualIDAnimal->isEnabled());

    // Without the dialog: the statement of the kept criteria, nothing shown.
    int shown = 0;
    // The comma operator counts the call and then returns 2, so a dialog opened here would be
    // cancelled and noticed in the count.
    KeyForms::SetModalRunner([&](QDialog *) { return ++shown, 2; });
    QString sql, description, out, in;
    ASSERT_TRUE(SearchAnimalForm::SearchForAnimal(sql, description, true, out, in));
    EXPECT_EQ(shown, 0);
    // Two routes must agree: the search reading the stored criteria itself, and the statement
    // built from the criteria of the restored form.
    EXPECT_EQ(sql, AnimalSearch::FilterStatement(again.FilterCriteria()).SQL);
    EXPECT_EQ(description, QStringLiteral("DoB, Age, Nickname, Status, Location, Tattoo, Flagged, Perf Group"));
    EXPECT_TRUE(sql.contains(QStringLiteral("(SA_AllAnimalsDetails.NickName = 'O''Neil \"Bo\"')")));
    // The statement runs.
    EXPECT_EQ(dbUtil::OpenBoundQuery(sql, {})->RecordCount(), 0);
    // Cancelled with the dialog: outputs cleared.
    sql = QStringLiteral("x");
    // Both outputs hold text before this call, "x" and the description of the last search, so
    // finding them empty afterwards proves that the cancel cleared them.
    EXPECT_FALSE(SearchAnimalForm::SearchForAnimal(sql, description, false, out, in));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(sql.isEmpty() && description.isEmpty());
}

TEST_F(SearchFilterForm, RowsFollowTheRegistersColumnSettings)
{
    // Writes one column setting as the caption followed by "True" or "False" as text, under the
    // column's name with LT_ in front.
    const auto column = [](const char *Name, const char *Caption, bool Visible) {
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(Name), QLatin1String(Caption),
                                             Visible ? QStringLiteral("True") : QStringLiteral("False"), QString(),
                                             QString(), QString());
    };
    // Stored captions are not all taken over letter for letter: "mob code" shows as "Mob Code",
    // "BORNBY" as "Born by" and "Fate" as "Disposal / &Fate Code", while "Pet Name" stays as it
    // is.
    column("MobCode", "mob code", true);
    column("NickName", "Pet Name", true);
    column("Tattoo", "Tattoo", false);
    column("FateName", "Fate", true);
    column("BornBy", "BORNBY", true);
    TfmSearchAnimal form;
    form.PrepareFilter();
    form.ShowFilterFace();
    struct {
        int Tag;
        bool Shown;
        // Null for a hidden row, whose caption is then not compared.
        const char *Caption;
    } rows[] = {
        {1, true, "Mob Code"},
        {5, true, "Pet Name"},
        {26, false, nullptr},
        {16, true, "Disposal / &Fate Code"},
        {28, true, "Born by"},
        // Without a setting the row stays hidden; the rows of fixed columns always show.
        {2, false, nullptr},
        {8, true, "Se&x"},
        {30, true, "Bought, Sold Transferred"},
    };
    for (const auto &r : rows) {
        // Adds the row's number to a failure message, since the checks in the loop are the same
        // for each row.
        SCOPED_TRACE(r.Tag);
        EXPECT_EQ(form.FilterRow(r.Tag)->isVisibleTo(&form), r.Shown);
        if (r.Caption) {
            EXPECT_EQ(form.FilterTick(r.Tag)->text(), QLatin1String(r.Caption));
        }
    }
    EXPECT_EQ(form.width(), 634);
    SaveShot(&form, QStringLiteral("search-filter-columns.png"));
}

} // namespace

namespace {

TEST_F(SearchFilterForm, TheParentHitsTakeTheDisplayOptionsOfTheToolsMenu)
{
    TfmSearchAnimal form;
    // Option 1 belongs to DisplayIDs[0], one lower. Switching it off first gives the test a known
    // start, because the option is stored outside the form.
    AnimalCodes::SetAnimalDisplayOption(1, false);
    form.Prepare(QStringLiteral("M"), AnimalFixture::Grandson, -2);
    EXPECT_FALSE(form.DisplayIDs[0]->isChecked());
    // The sex of a parent search is given: its option is not offered.
    EXPECT_FALSE(form.DisplayIDs[4]->isVisible());
    ASSERT_EQ(form.lbxFound->count(), 4);
    // Nicknames are taken from the list by animal number, which starts at 1 while the list starts
    // at 0.
    const QString nickname = TestSupport::HostileNames().at(AnimalFixture::Grandson - 1);
    // Gives the text of the picked hit, or an empty string when none or several are picked, so the
    // check with the option on also proves that exactly one is.
    const auto grandson = [&form] {
        const QList<QListWidgetItem *> picked = form.lbxFound->selectedItems();
        return picked.size() == 1 ? picked.first()->text() : QString();
    };
    EXPECT_FALSE(grandson().contains(nickname));
    form.DisplayIDs[0]->trigger();
    // Stored, and the hits renamed with the animal picked still picked.
    EXPECT_TRUE(AnimalCodes::AnimalDisplayOption(1));
    EXPECT_TRUE(grandson().contains(nickname)) << grandson().toStdString();
    form.DisplayIDs[0]->trigger();
    EXPECT_FALSE(AnimalCodes::AnimalDisplayOption(1));
    EXPECT_FALSE(grandson().contains(nickname));
    // The pick has now survived two renamings of the hits, and Picked() still leads to the same
    // animal.
    EXPECT_EQ(form.Picked()->AnimalID, AnimalFixture::Grandson);
}

} // namespace
