// Group trait entry offscreen on the register's animals: the task's columns with editors by type, one animal
// selected showing its records, the range check (two decimals, -99 refused), Apply writing single and multiple
// records and weighings for the selected animals and non-empty cells only, edit mode changing stored records only,
// and the register's Tools item opening it.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovdata/ovData.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/traits/forms/TraitsDataEntryForm.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Runs group trait entry on the register's females with one task of four columns, and checks what
// reaches the trait and weight tables. The register must be opened before the entry form is built,
// because the form takes its animals from there. A test then chooses the task, selects animals,
// fills the cells and calls Apply, in that order. The form's argument sets the mode: 0 adds
// records and 1 changes stored ones. This day is the base date, and the tests step from it to tell
// moved records from added ones.
const TDateTime kDay = SysUtils::EncodeDate(2024, 7, 20);

class TraitsDataEntry : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        // Grid rows follow [Order], not the trait ID: Score (2102) is row 0 and Birth Type (2101)
        // row 1, then Polled and the weight. Type 'W' marks 2002 as a weight, whose values go to
        // SA_WeightRecs instead of SA_TraitRecs. Score and Polled are created as 'S', one record
        // per animal that moves with its date; Birth Type is 'M' and gains a record for a new
        // date.
        for (const char *row : {
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "ApplyRange, RangeFrom, RangeTo, DecimalPlaces) VALUES (1, 2102, 'Score', 'N', 'S', -1, -1, 2, 8.5, 1)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "ListItem) VALUES (1, 2101, 'Birth Type', 'L', 'M', -1, '0,2,6,9')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
                 "(1, 2103, 'Polled', 'B', 'S', -1)",
                 "INSERT INTO SA_TaskList (ClientID, TaskID, TaskName, Comment) VALUES (1, 50, 'Marking', 'At marking')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 50, 1, 2102, 'T')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 50, 2, 2101, 'T')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 50, 3, 2103, 'T')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 50, 4, 2002, 'W')",
             })
            Exec(QString::fromLatin1(row));
    }
    // The register open on the females (its work table holds them).
    void OpenRegister(TScafoldForm &Main)
    {
        // The services are connected before the menu command runs, and the register's instance is
        // used only after that command has opened it.
        StartupServices::Connect();
        Main.RunMenuCommand(QStringLiteral("SARecord"));
        IARMainForm::Instance()->ShowItem(AnimalRegister::stFemales)->trigger();
    }
    // Replaces the selection and returns how many of the wanted animals were found, so a caller
    // can assert that none is missing. Row i of the list box stands for entry i of Animals(), and
    // the two must stay in step.
    static int Select(TfmTraitsDataEntry &F, const QList<int> &AnimalIDs)
    {
        F.lbxAnimals->clearSelection();
        int n = 0;
        for (size_t i = 0; i < F.Animals().size(); ++i)
            if (AnimalIDs.contains(F.Animals()[i]->AnimalID)) {
                F.lbxAnimals->item(int(i))->setSelected(true);
                ++n;
            }
        return n;
    }
    // Gives one text per record, fields joined by "|" and an empty field shown as "-". The order
    // by animal and then date lets callers pick a record by position.
    static QStringList Records(int TraitID)
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, ClientID, TheDate, Rate, TextValue, Boolean, Comment, "
                                        "IsValidTrait FROM SA_TraitRecs WHERE TraitID = %1 ORDER BY AnimalID, TheDate")
                             .arg(TraitID));
    }
};

TEST_F(TraitsDataEntry, ApplyWritesTheTypedColumnsToTheSelectedAnimals)
{
    using AnimalFixture::Dam;
    using AnimalFixture::Daughter;
    TScafoldForm main(nullptr, false);
    OpenRegister(main);
    TfmTraitsDataEntry f(0);
    EXPECT_EQ(f.lblTitle->text(), QStringLiteral("Group Add Trait(s)"));
    // Two are needed at least, as the dam and the daughter are selected together below.
    ASSERT_GE(f.Animals().size(), 2u);
    EXPECT_EQ(f.lblNumber->text(), QStringLiteral(" Number of Animals: %1").arg(f.Animals().size()));
    EXPECT_EQ(f.lblSelected->text(), QStringLiteral(" Number Selected: 1"));
    EXPECT_FALSE(f.grdTraits->isEnabled());
    EXPECT_FALSE(f.Apply()); // no task chosen: nothing

    // Set before the task is chosen; the rows' own dates are left alone in the first Apply, and
    // its records are expected on this day.
    f.dtpDate->setDate(SysUtils::DateTimeToQDate(kDay));
    f.ChooseTask(f.cbxTaskList->findText(QStringLiteral("Marking")));
    EXPECT_EQ(f.mmComment->toPlainText(), QStringLiteral("At marking"));
    ASSERT_EQ(f.grdTraits->rowCount(), 4);
    QStringList captions;
    for (int r = 0; r < 4; ++r)
        captions << f.grdTraits->item(r, 0)->text();
    // The weight's name is read from the column itself, because this set-up does not insert 2002;
    // the captions have a leading space.
    EXPECT_EQ(captions, (QStringList{" Score", " Birth Type", " Polled", " " + f.Columns()[3].LongName}));
    EXPECT_TRUE(f.Columns()[3].IsWeight);
    // The editors by type: the list's four items, yes/no, numbers as lines.
    auto *list = qobject_cast<QComboBox *>(f.ValueEditor(1));
    ASSERT_NE(list, nullptr);
    // The items come from the trait's ListItem text '0,2,6,9', with no blank entry added.
    EXPECT_EQ(list->count(), 4);
    auto *yesNo = qobject_cast<QComboBox *>(f.ValueEditor(2));
    ASSERT_NE(yesNo, nullptr);
    EXPECT_EQ(yesNo->itemText(0), QStringLiteral("Yes"));
    EXPECT_NE(qobject_cast<QLineEdit *>(f.ValueEditor(0)), nullptr);
    // One animal selected in add mode shows 0 for numbers and "No" for yes/no.
    EXPECT_EQ(f.ValueText(0), QStringLiteral("0"));
    EXPECT_EQ(f.ValueText(2), QStringLiteral("No"));
    SaveShot(&f, QStringLiteral("group-trait-entry.png"));

    // The range check: outside, and -99 always, with both bounds at two decimals; nothing written.
    for (const char *text : {"8.6", "-99", "abc"}) {
        Select(f, {Dam, Daughter});
        f.SetValueText(0, QLatin1String(text));
        EXPECT_FALSE(f.Apply()) << text;
    }
    ASSERT_EQ(Shell.Messages.size(), 3);
    // The trait itself is set to one decimal place, yet the message shows both bounds with two.
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Trait / Weight - Score must be in the range 2.00 to 8.50. Please adjust the value."));
    Shell.Messages.clear();
    EXPECT_TRUE(Records(2102).isEmpty());

    // Two animals: the score and the list item; the yes/no and the weight left empty write nothing.
    ASSERT_EQ(Select(f, {Dam, Daughter}), 2);
    // Exactly the upper bound, which is still in range.
    f.SetValueText(0, QStringLiteral("8.5"));
    f.SetValueText(1, QStringLiteral("6"));
    // Emptied on purpose: a "No" or 0 left in the cell would count as a value and be written.
    f.SetValueText(2, QString());
    f.SetValueText(3, QString());
    // Column 3 of the grid holds the row's comment and column 1 its date. The text belongs to
    // Birth Type alone, so Score's records must come out without one.
    qobject_cast<QLineEdit *>(f.grdTraits->cellWidget(1, 3))->setText(QStringLiteral("twins"));
    ASSERT_TRUE(f.Apply());
    EXPECT_TRUE(f.Applied());
    const QString day = SysUtils::DateToStr(kDay);
    // A number is stored in Rate, while the list item below goes to TextValue.
    EXPECT_EQ(Records(2102), (QStringList{QStringLiteral("%1|1|%2|8.5|-|-|-|True").arg(Dam).arg(day),
                                          QStringLiteral("%1|1|%2|8.5|-|-|-|True").arg(Daughter).arg(day)}));
    EXPECT_EQ(Records(2101), (QStringList{QStringLiteral("%1|1|%2|-|6|-|twins|True").arg(Dam).arg(day),
                                          QStringLiteral("%1|1|%2|-|6|-|twins|True").arg(Daughter).arg(day)}));
    EXPECT_TRUE(Records(2103).isEmpty());
    // Again a day later for the daughter alone: the single score moves, the multiple list record is added, and the
    // weighing is written.
    ASSERT_EQ(Select(f, {Daughter}), 1);
    // Every row has a date of its own, so all four are moved on by hand.
    for (int r = 0; r < 4; ++r)
        qobject_cast<QDateEdit *>(f.grdTraits->cellWidget(r, 1))->setDate(SysUtils::DateTimeToQDate(kDay + 1));
    f.SetValueText(0, QStringLiteral("3"));
    f.SetValueText(1, QStringLiteral("9"));
    f.SetValueText(2, QStringLiteral("Yes"));
    f.SetValueText(3, QStringLiteral("42.5"));
    ASSERT_TRUE(f.Apply());
    const QString next = SysUtils::DateToStr(kDay + 1);
    // Records are sorted by animal, then date, so position 1 is the daughter's first. Had a second
    // score been added instead of the first one moving, the record of the day before would stand
    // here.
    EXPECT_EQ(Records(2102).at(1), QStringLiteral("%1|1|%2|3|-|-|-|True").arg(Daughter).arg(next));
    // One for the dam and two for the daughter, whose record of the day before stays beside the
    // new one.
    EXPECT_EQ(Records(2101).size(), 3);
    EXPECT_EQ(Records(2103), QStringList{QStringLiteral("%1|1|%2|-|-|True|-|True").arg(Daughter).arg(next)});
    // The date is compared as a day number, which keeps the query free of any date format.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, TheDate, Weight, IsValidWeight FROM SA_WeightRecs WHERE "
                                       "AnimalID = %1 AND WeightID = 2002 AND TheDate = %2")
                            .arg(Daughter)
                            .arg(double(kDay + 1))),
              QStringList{"1|" + next + "|42.5|True"});
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(TraitsDataEntry, EditModeChangesOnlyTheStoredRecords)
{
    using AnimalFixture::Dam;
    using AnimalFixture::Daughter;
    // Ten days before the form's date, so that the change of date can be seen as well as the
    // change of value.
    Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, %1, 2102, %2, 4)")
             .arg(Daughter)
             .arg(double(kDay - 10)));
    TScafoldForm main(nullptr, false);
    OpenRegister(main);
    TfmTraitsDataEntry f(1);
    f.dtpDate->setDate(SysUtils::DateTimeToQDate(kDay));
    f.ChooseTask(f.cbxTaskList->findText(QStringLiteral("Marking")));
    // The daughter's stored score shows; the dam's row cannot be changed.
    Select(f, {Daughter});
    EXPECT_EQ(f.ValueText(0), QStringLiteral("4"));
    Select(f, {Dam});
    // The dam has no score stored, and edit mode offers nothing to change for her.
    EXPECT_FALSE(f.ValueEditor(0)->isEnabled());
    Select(f, {Dam, Daughter});
    f.SetValueText(0, QStringLiteral("5"));
    ASSERT_TRUE(f.Apply());
    // A single record remains: the daughter's went from 4 to 5 and from its old day to the form's
    // date, and none was created for the dam although she was selected.
    EXPECT_EQ(Records(2102), QStringList{QStringLiteral("%1|1|%2|5|-|-|-|True").arg(Daughter).arg(SysUtils::DateToStr(kDay))});
}

TEST_F(TraitsDataEntry, TheRegistersToolsItemOpensIt)
{
    TScafoldForm main(nullptr, false);
    OpenRegister(main);
    bool opened = false;
    // Notes which dialog would open and accepts it at once, so the trigger returns without waiting
    // for a user.
    KeyForms::SetModalRunner([&](QDialog *D) {
        opened = D->objectName() == QLatin1String("fmTraitsDataEntry");
        return 1;
    });
    // Looked up by object name, so renaming the action breaks this test; the assertion stops it
    // before a null pointer is used.
    auto *item = IARMainForm::Instance()->pmTools->findChild<QAction *>(QStringLiteral("miGroupAddTraits"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
