// The record editors offscreen: reached from the register's weights, trait and breeding values pages through the
// program's wiring (add, edit from the menu and by a double-click, another business unit's record refused), the
// weighing's transfer-in limit and one-a-day question, the trait editor's editors by type, list items, lock and
// moved-date question, and the breed value editor's checks in their order; each save's rows column by column.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/db/Settings.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/traits/forms/BreedValueRecordForm.h"
#include "vek/traits/forms/TraitRecordForm.h"
#include "vek/traits/forms/WeightRecordForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QTest>
#include <QLineEdit>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

using AnimalFixture::Daughter;

// Day zero for the dates in these tests. A TDateTime counts in days, so kStart + 20 is 21 July
// 2024, and the fixture's own weighing at kStart + 5 falls on 6 July.
const TDateTime kStart = SysUtils::QDateToDateTime(QDate(2024, 7, 1));

QDate Q(TDateTime Day)
{
    return SysUtils::DateTimeToQDate(Day);
}
QString D(TDateTime Day)
{
    return SysUtils::DateToStr(Day);
}

// The base fixture brings the daughter's weighing, trait and breeding value records, and this
// class adds the definitions that the editors read. Weighings() and Traits() read the tables
// themselves, so a test sees what was stored and not what a form still displays.
class RecordEditors : public TRegisterFormFixture {
protected:
    // Trait 2101 is a multiple list trait whose items end without a comma, and 2102 a single
    // numeric one that runs from 2 to 8. The update has no condition, so it gives the range -1.5
    // to 2.1234 to every breed value present. Value 2110 is inserted after it and so stays without
    // a range.
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        // A multiple list trait, a current breed value with a range, a breed.
        for (const char *row : {
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "ListItem) VALUES (1, 2101, 'Birth Type', 'L', 'M', -1, '0,2,6,9')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "ApplyRange, RangeFrom, RangeTo, DecimalPlaces, Unit) VALUES (1, 2102, 'Score', 'N', 'S', -1, -1, 2, "
                 "8, 1, 'pts')",
                 "UPDATE SA_BreedValues SET IsCurrent = -1, ApplyRange = -1, RangeFrom = -1.5, RangeTo = 2.1234, "
                 "DecimalPlaces = 4",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, IsCurrent) VALUES (1, 2110, 'Zeta', -1)",
             })
            Exec(QString::fromLatin1(row));
    }
    void TearDown() override
    {
        // The write right is shared by the whole process, and one test grants it. It is withdrawn
        // here so that the next test starts without it, even if that one stopped halfway.
        UserCaps::Permissions()->GlobalRoles->IARAdmin->SetWrite(false);
        TRegisterFormFixture::TearDown();
    }
    // Connects the program's wiring first, then opens the register by its menu command and puts it
    // on the daughter, since the pages show the current animal. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    TfmIARMain *Open(TScafoldForm &Main)
    {
        StartupServices::Connect();
        Main.RunMenuCommand(QStringLiteral("SARecord"));
        TfmIARMain *w = IARMainForm::Instance();
        w->ShowItem(AnimalRegister::stFemales)->trigger();
        EXPECT_TRUE(w->Query()->Locate(QStringLiteral("AnimalID"), Daughter));
        return w;
    }
    // Takes the messages away as it reads them, so each call returns only those shown since the
    // call before.
    QStringList Shown() { return Shell.TakeMessageTexts(); }
    // A weighing saved without a comment reads as '-' in that column. AutoRecID settles the order
    // of two weighings on one day, so the expected rows do not depend on how the database returns
    // them.
    static QStringList Weighings()
    {
        return QueryRows(QStringLiteral("SELECT ClientID, TheDate, WeightID, Weight, Comment, IsValidWeight FROM "
                                        "SA_WeightRecs WHERE AnimalID = %1 ORDER BY TheDate, AutoRecID")
                             .arg(Daughter));
    }
    // Numeric traits fill Rate and list traits fill TextValue, so in the expected rows one of the
    // two is '-'.
    static QStringList Traits(int TraitID)
    {
        return QueryRows(QStringLiteral("SELECT ClientID, TheDate, Rate, TextValue, Comment, IsValidTrait FROM "
                                        "SA_TraitRecs WHERE AnimalID = %1 AND TraitID = %2 ORDER BY TheDate")
                             .arg(Daughter)
                             .arg(TraitID));
    }
};

// The runner only fills in the editor and runs its checks, then returns 1 if they passed and 2 if
// not. It does not save, so the rows found afterwards show that the page acts on that result. The
// number after miAddRecord and miEditRecord is the page: 0 weights, 1 single traits, 2 multiple
// traits, 3 breeding values.
TEST_F(RecordEditors, ThePagesAddAndEditRecordsThroughTheEditorsScreens)
{
    TScafoldForm main(nullptr, false);
    TfmIARMain *w = Open(main);
    TIARDetailPages *p = w->Pages;
    const QString vid = AnimalFixture::VisualIDOf(Daughter);

    // Weights: add, then edit the new row by a double-click.
    p->SetActivePage(TIARDetailPages::pgWeights);
    QString title;
    KeyForms::SetModalRunner([&](QDialog *D) {
        // The cast is unchecked, so each runner fits only the one kind of dialog that the next
        // action opens. It must be replaced before another page's editor is used.
        auto *f = static_cast<TfmWeight *>(D);
        title = f->pnlTitle->text();
        EXPECT_EQ(f->txtVisualID->text(), vid);
        f->edtDate->setDate(Q(kStart + 20));
        f->edtWeight->setText(QStringLiteral("55.5"));
        f->mmComment->setPlainText(QStringLiteral("weaned"));
        return f->CheckOK() ? 1 : 2;
    });
    p->miAddRecord[0]->trigger();
    EXPECT_EQ(title, QStringLiteral("Add Weight Record"));
    const QString fixtureWeighing = "1|" + D(kStart + 5) + "|2002|41.5|-|-";
    EXPECT_EQ(Weighings(), (QStringList{fixtureWeighing, "1|" + D(kStart + 20) + "|0|55.5|weaned|True"}));
    EXPECT_EQ(p->Weights().Count(), 2);
    // Grid rows count from 1 here: the fixture's weighing is row 1 and the new one row 2. The next
    // line makes sure of that, since the double-click edits whichever row is current.
    p->grdWeights->SetRow(2);
    ASSERT_EQ(static_cast<const TWeightObj *>(p->grdWeights->CurrentObject())->Weight, 55.5);
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = static_cast<TfmWeight *>(D);
        title = f->pnlTitle->text();
        EXPECT_EQ(f->edtDate->date(), Q(kStart + 20));
        // Only the weight is changed. The day and the comment "weaned" must come back unchanged,
        // and the number of rows must stay at two.
        f->edtWeight->setText(QStringLiteral("56"));
        return f->CheckOK() ? 1 : 2;
    });
    p->grdWeights->OnDoubleClick();
    EXPECT_EQ(title, QStringLiteral("Edit Weight Record"));
    EXPECT_EQ(Weighings(), (QStringList{fixtureWeighing, "1|" + D(kStart + 20) + "|0|56|weaned|True"}));

    // Single traits: adding the fixture's trait on a new day moves its record; the animal's row shows it.
    p->SetActivePage(TIARDetailPages::pgTraitsSingle);
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = static_cast<TfmTraitEdit *>(D);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Trait Record (Single)"));
        // Setting the index in code does not raise Qt's activated signal, which belongs to a
        // choice made by the user, so the test calls ChooseTrait() itself.
        f->cbxTraitList->setCurrentIndex(f->cbxTraitList->findData(2001));
        f->ChooseTrait();
        f->edtDate->setDate(Q(kStart + 30));
        f->Value->edtValue->setText(QStringLiteral("18.5"));
        return f->CheckOK() ? 1 : 2;
    });
    p->miAddRecord[1]->trigger();
    // There is one row and not two: a single trait keeps one record for each animal, so adding it
    // on 31 July replaces the earlier day.
    EXPECT_EQ(Traits(2001), QStringList{"1|" + D(kStart + 30) + "|18.5|-|-|True"});
    // Multiple traits: a list record, then its edit moving it to another day.
    p->SetActivePage(TIARDetailPages::pgTraitsMultiple);
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = static_cast<TfmTraitEdit *>(D);
        EXPECT_EQ(f->cbxTraitList->currentData().toInt(), 2101);
        f->edtDate->setDate(Q(kStart + 3));
        f->Value->cbxValue->setCurrentText(QStringLiteral("9"));
        return f->CheckOK() ? 1 : 2;
    });
    p->miAddRecord[2]->trigger();
    EXPECT_EQ(Traits(2101), QStringList{"1|" + D(kStart + 3) + "|-|9|-|True"});
    ASSERT_EQ(p->TraitsM().Count(), 1);
    p->grdTraitsM->SetRow(1);
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = static_cast<TfmTraitEdit *>(D);
        // When editing, the trait itself cannot be changed, so its name is shown as plain text in
        // place of the list.
        EXPECT_TRUE(f->cbxTraitList->isHidden());
        EXPECT_EQ(f->txtTraitName->text(), QStringLiteral("Birth Type"));
        EXPECT_EQ(f->Value->cbxValue->currentText(), QStringLiteral("9"));
        f->edtDate->setDate(Q(kStart + 4));
        f->Value->cbxValue->setCurrentText(QStringLiteral("6"));
        return f->CheckOK() ? 1 : 2;
    });
    p->miEditRecord[2]->trigger();
    // Both the day and the value changed, yet there is still one row, so the edit moved the record
    // and did not leave the old day behind.
    EXPECT_EQ(Traits(2101), QStringList{"1|" + D(kStart + 4) + "|-|6|-|True"});

    // Breeding values: add replaces the fixture's record of that value.
    p->SetActivePage(TIARDetailPages::pgBreedValues);
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = static_cast<TfmBVEdit *>(D);
        f->cbxBreedValueList->setCurrentIndex(f->cbxBreedValueList->findData(2003));
        f->ChooseBreedValue();
        // This is the upper end of the range, with all four decimals. It must be accepted and
        // stored without rounding. The date is left alone, so the row carries today's.
        f->edtValue->setText(QStringLiteral("2.1234"));
        return f->CheckOK() ? 1 : 2;
    });
    p->miAddRecord[3]->trigger();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, TheDate, BreedValueID, Rate FROM SA_BreedValueRecs WHERE "
                                       "AnimalID = %1")
                            .arg(Daughter)),
              QStringList{"1|" + D(SysUtils::Date()) + "|2003|2.1234"});
    EXPECT_TRUE(Shell.Traps.isEmpty());

    // Another business unit's weighing is refused before any editor opens.
    Exec(QStringLiteral("UPDATE SA_WeightRecs SET ClientID = 2 WHERE AnimalID = %1").arg(Daughter));
    p->SetActivePage(TIARDetailPages::pgWeights);
    // The owner was changed directly in the table, so the page has to load its rows again before
    // the record counts as the other unit's.
    p->PageChanged();
    p->grdWeights->SetRow(1);
    // Stays false unless a dialog is started, which separates a refusal beforehand from an editor
    // that opens and then refuses.
    bool opened = false;
    KeyForms::SetModalRunner([&](QDialog *) {
        opened = true;
        return 2;
    });
    p->miEditRecord[0]->trigger();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Shown(), QStringList{"This animal has been transferred in and cannot be edited."});
}

// A date typed whole into the weighing's date box is the weighing's date, whatever the box held: over a selection
// made by Ctrl+A, and after a click into the box from the weight (on the day or on the year); leaving by Tab.
TEST_F(RecordEditors, AWholeDateTypedIntoTheWeighingsDateIsTheDateSaved)
{
    const struct {
        const char *Name;
        bool Click;
        int At; // where the click lands: characters from the left
    } cases[] = {{"Ctrl+A", false, 0}, {"click on the day", true, 1}, {"click on the year", true, 8}};
    // Each case types another day, 10, 11 and 12, so a date left over from the case before cannot
    // pass for the one typed.
    int day = 10;
    for (const auto &c : cases) {
        // With no weighings left, the question about a second one on the same day cannot arise,
        // and the one row found later must be the one just saved.
        Exec(QStringLiteral("DELETE FROM SA_WeightRecs"));
        TfmWeight f(Daughter, QStringLiteral("D1"), std::nullopt);
        f.show();
        QApplication::setActiveWindow(&f);
        // Focus and key events reach the fields only in an active window, so the typing below
        // would be lost without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.edtDate->setDate(QDate(2026, 12, 28));
        // The date box holds a line edit of its own. The mouse click has to go to that child,
        // because it decides where the cursor lands.
        auto *line = f.edtDate->findChild<QLineEdit *>();
        ASSERT_TRUE(line);
        if (c.Click) {
            f.edtWeight->setFocus();
            // Turns a character position into pixels: the width of the text before it, plus 3 to
            // land inside the next character. For "28/12/2026", 1 falls on the second digit of the
            // day and 8 within the year.
            const int x = line->fontMetrics().horizontalAdvance(line->text().left(c.At)) + 3;
            QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
        } else {
            f.edtDate->setFocus();
            QTest::keyClick(f.edtDate, Qt::Key_A, Qt::ControlModifier);
        }
        ASSERT_TRUE(f.edtDate->hasFocus()) << c.Name;
        const QString typed = QStringLiteral("%1/12/2026").arg(day);
        QTest::keyClicks(f.edtDate, typed);
        // Leaving the box ends the input, and the date is compared only then. The text is checked
        // as well, so an odd mix of old and typed digits would show up.
        QTest::keyClick(f.edtDate, Qt::Key_Tab);
        EXPECT_EQ(f.edtDate->date(), QDate(2026, 12, day)) << c.Name;
        EXPECT_EQ(line->text(), typed) << c.Name;
        f.edtWeight->setText(QStringLiteral("50"));
        ASSERT_TRUE(f.CheckOK()) << c.Name;
        // The editor was shown directly and not run by a page, so the test has to call Save()
        // itself once the checks have passed.
        f.Save();
        EXPECT_EQ(Weighings(), QStringList{"1|" + D(SysUtils::QDateToDateTime(QDate(2026, 12, day))) + "|0|50|-|True"})
            << c.Name;
        ++day;
    }
}

// A weight typed is kept whole or refused with a note, never another number: "-5" is not 5, "1e300" not 1300, and
// eleven digits do not fit; none is stored.
TEST_F(RecordEditors, AWeightThatIsNoWeightIsRefusedAndNothingStored)
{
    TfmWeight f(Daughter, QStringLiteral("D1"), std::nullopt);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.edtDate->setDate(QDate(2026, 12, 20));
    // A copy of the rows as they were, because the fixture's own weighing is among them and the
    // table is not empty to begin with.
    const QStringList before = Weighings();
    for (const char *typed : {"-5", "1e300", "99999999999", "4O"}) {
        f.edtWeight->setFocus();
        QTest::keyClick(f.edtWeight, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.edtWeight, QLatin1String(typed));
        QTest::keyClick(f.edtWeight, Qt::Key_Tab);
        // Leaving the box is enough to bring up the note. The text must stay as typed and the
        // focus must return to it, so the user sees what was refused and can correct it.
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("'%1' is not a valid value for Weight. It takes a number from 0 "
                                                      "to 99999.")
                                           .arg(typed)});
        EXPECT_EQ(f.edtWeight->text(), QLatin1String(typed));
        EXPECT_EQ(QApplication::focusWidget(), f.edtWeight);
        // Pressing OK with the refused text still in the box must give one more note and leave the
        // dialog open.
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        EXPECT_EQ(Shown().size(), 1) << typed;
        EXPECT_TRUE(f.isVisible()) << typed;
    }
    EXPECT_EQ(Weighings(), before);
    // The focus is already in the weight box after the last refusal, so the good value can be
    // typed without setting it again.
    QTest::keyClick(f.edtWeight, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.edtWeight, QStringLiteral("412.5"));
    QTest::keyClick(f.edtWeight, Qt::Key_Tab);
    EXPECT_TRUE(Shown().isEmpty());
    ASSERT_TRUE(f.CheckOK());
    f.Save();
    // The row is searched for and not compared as a whole, since the fixture's weighing is in the
    // list too.
    EXPECT_TRUE(Weighings().join(u'\n').contains(QStringLiteral("|412.5|"))) << Weighings().join(u'\n').toStdString();
}

// Two limits on the day of a weighing: a new one cannot be dated before the animal was transferred
// in, and a second one on the same day has to replace the first.
TEST_F(RecordEditors, AWeighingKeepsToTheTransferDateAndOneADay)
{
    Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, OperationID, TheDate) VALUES (1, %1, 1184, %2)")
             .arg(Daughter)
             .arg(double(kStart + 9)));
    {
        TfmWeight f(Daughter, QStringLiteral("D1"), std::nullopt);
        EXPECT_FALSE(f.lblTransfer->isHidden());
        EXPECT_EQ(f.lblTransfer->text(), "Transferred in on " + D(kStart + 9));
        // The day before the transfer is asked for, 9 July, and the box must move it to 10 July by
        // itself, without a message.
        f.edtDate->setDate(Q(kStart + 8));
        EXPECT_EQ(f.edtDate->date(), Q(kStart + 9));
        SaveShot(&f, QStringLiteral("weight-record-editor.png"));
    }
    // Without this the editors below could not be set to 6 July, which lies before the transfer.
    Exec(QStringLiteral("DELETE FROM SA_Jobs WHERE OperationID = 1184"));
    // A second weighing on a day that has one: No keeps the dialog and the rows; Yes removes the other at once.
    const QStringList before = Weighings();
    TfmWeight f(Daughter, QStringLiteral("D1"), std::nullopt);
    f.edtDate->setDate(Q(kStart + 5));
    f.edtWeight->setText(QStringLiteral("44"));
    Shell.MessageAnswers = {7};
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"A Weight [41.5] already exist for this animal on this date.\r\rDo you wish to "
                                   "overwrite the existing value?"});
    EXPECT_EQ(Weighings(), before);
    Shell.MessageAnswers = {6};
    // Agreeing deletes the old weighing during the check, before anything new is written, so the
    // table is empty at this point. After a true result Save() has to follow, or the day is left
    // without a weighing.
    EXPECT_TRUE(f.CheckOK());
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(Weighings(), QStringList());
    f.Save();
    EXPECT_EQ(Weighings(), QStringList{"1|" + D(kStart + 5) + "|0|44|-|True"});
    // An edit that keeps its day asks nothing and keeps the weight type; the transfer limit is for new ones.
    Exec(QStringLiteral("UPDATE SA_WeightRecs SET WeightID = 2002"));
    // The record is handed over as it stands in the table, on 6 July with weight type 2002. The
    // weighing found on that day is the one being edited, so no question may come up, and the type
    // must survive the save.
    TfmWeight e(Daughter, QStringLiteral("D1"), TraitRecords::TWeighing{Daughter, kStart + 5, 44, 2002, QString()});
    EXPECT_TRUE(e.lblTransfer->isHidden());
    e.edtWeight->setText(QStringLiteral("45"));
    EXPECT_TRUE(e.CheckOK());
    EXPECT_TRUE(Shown().isEmpty());
    e.Save();
    EXPECT_EQ(Weighings(), QStringList{"1|" + D(kStart + 5) + "|2002|45|-|True"});
}

TEST_F(RecordEditors, TheTraitEditorFollowsTheTraitsTypeRangeAndRights)
{
    // Each string fills a single placeholder with three values: the trait's number, its name and
    // its type letter.
    for (const char *trait : {"2103, 'Polled', 'B'", "2104, 'Scanned', 'D'", "2105, 'Remark', 'T'"})
        Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, "
                            "IsCurrent) VALUES (1, %1, 'S', -1)")
                 .arg(QLatin1String(trait)));
    TfmTraitEdit f(Daughter, QStringLiteral("D1"), QStringLiteral("Single"), std::nullopt);
    // BreedPlan and LambPlan off: no filter button, every current single trait.
    EXPECT_TRUE(f.btnFilter->isHidden());
    QStringList names;
    for (const TTraitObj &t : f.Traits())
        names << t.LongName;
    // The fixture's single trait and 2102 to 2105 make five. The multiple trait 2101 must not be
    // offered by this editor.
    EXPECT_EQ(names.size(), 5);
    struct TCase {
        int TraitID;
        const char *Type;
        QWidget *Editor;
    };
    // Numeric and text traits use the same edit box, so going through all four types also shows
    // that the box comes back after a check box and a date.
    for (const TCase &c : {TCase{2102, "Numeric", f.Value->edtValue}, TCase{2103, "Yes/No", f.Value->chbxValue},
                           TCase{2104, "Date", f.Value->edtDateValue}, TCase{2105, "Text", f.Value->edtValue}}) {
        f.cbxTraitList->setCurrentIndex(f.cbxTraitList->findData(c.TraitID));
        f.ChooseTrait();
        EXPECT_EQ(f.txtTraitType->text(), QLatin1String(c.Type));
        EXPECT_EQ(f.Value->Current(), c.Editor);
        // The form has not been shown yet, so isVisible() would be false for every editor.
        // isHidden() reports what was set on the widget itself.
        EXPECT_FALSE(c.Editor->isHidden());
        for (QWidget *other : {static_cast<QWidget *>(f.Value->edtValue), static_cast<QWidget *>(f.Value->cbxValue),
                               static_cast<QWidget *>(f.Value->chbxValue), static_cast<QWidget *>(f.Value->edtDateValue)})
            if (other != c.Editor) {
                EXPECT_TRUE(other->isHidden()) << c.Type;
            }
    }
    // The numeric trait starts at its lower bound; its bounds are accepted, beyond them refused.
    f.cbxTraitList->setCurrentIndex(f.cbxTraitList->findData(2102));
    f.ChooseTrait();
    EXPECT_EQ(f.lblUnit->text(), QStringLiteral("pts  (Range From 2 to 8)"));
    EXPECT_EQ(f.Value->Number(), 2);
    // Three values but one refusal: 8 and 2 are the ends of the range and belong to it, while 8.1
    // is one step of the trait's single decimal too high. That is why one message is expected
    // after the loop.
    for (const auto &[text, ok] : {std::pair("8", true), std::pair("8.1", false), std::pair("2", true)}) {
        f.Value->edtValue->setText(QLatin1String(text));
        EXPECT_EQ(f.CheckOK(), ok) << text;
    }
    EXPECT_EQ(Shown(), QStringList{"Please enter a Value that is within range"});
    SaveShot(&f, QStringLiteral("trait-record-editor.png"));

    // A list trait whose items lack the final comma offers all four.
    TfmTraitEdit m(Daughter, QStringLiteral("D1"), QStringLiteral("Multiple"), std::nullopt);
    EXPECT_EQ(m.Value->cbxValue->count(), 4);
    EXPECT_EQ(m.Value->cbxValue->itemText(3), QStringLiteral("9"));

    // An out-of-range stored value is locked but for the administrator.
    TTraitRecObj out;
    out.TraitID = 2102;
    out.TraitType = 0;
    out.TheDate = kStart;
    out.Rate = 9;
    for (const bool admin : {false, true}) {
        UserCaps::Permissions()->GlobalRoles->IARAdmin->SetWrite(admin);
        TfmTraitEdit e(Daughter, QStringLiteral("D1"), QStringLiteral("Single"), out);
        EXPECT_EQ(e.Value->isEnabled(), admin);
        EXPECT_EQ(e.Value->edtValue->Value(), 9);
    }

    // A multiple record moved onto a day that has one: the question names the trait, the animal and the day.
    for (int d : {0, 1})
        Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, TextValue) VALUES (1, %1, "
                            "2101, %2, '2')")
                 .arg(Daughter)
                 .arg(double(kStart + d)));
    // The record being edited is the one of 1 July, and the day it is moved to, 2 July, already
    // has a record of the same trait.
    TTraitRecObj rec;
    rec.TraitID = 2101;
    rec.TraitType = 2;
    rec.TheDate = kStart;
    rec.TextValue = QStringLiteral("2");
    TfmTraitEdit e(Daughter, QStringLiteral("D1"), QStringLiteral("Multiple"), rec);
    e.edtDate->setDate(Q(kStart + 1));
    // Any answer but Yes has to keep the dialog open and both records in place, which the count of
    // two below confirms.
    Shell.MessageAnswers = {2};
    EXPECT_FALSE(e.CheckOK());
    const QString day = D(kStart + 1);
    EXPECT_EQ(Shown(), QStringList{"A trait of \"Birth Type\" was already recorded for D1 on the " + day +
                                   ".\r\rIf you click YES, the record on " + day +
                                   " will be deleted.\r\rDo you wish to continue?"});
    EXPECT_EQ(Traits(2101).size(), 2);
    Shell.MessageAnswers = {6};
    // Yes clears the target day, and the save then moves the edited record there. Two rows become
    // one, on 2 July.
    EXPECT_TRUE(e.CheckOK());
    e.Save();
    EXPECT_EQ(Traits(2101), QStringList{"1|" + day + "|-|2|-|True"});
}

// The order of the checks shows in the messages: a missing breed value comes first, then the
// question about a record on the same day, then the range. Each step puts right what stopped the
// one before, so that the next check is reached.
TEST_F(RecordEditors, TheBreedValueEditorChecksInOrderAndStoresHostileText)
{
    TfmBVEdit f(Daughter, QStringLiteral("D1"), std::nullopt);
    EXPECT_EQ(f.pnlTitle->text(), QStringLiteral("Add Breed Value Record"));
    f.cbxBreedValueList->setCurrentIndex(f.cbxBreedValueList->findData(2003));
    f.ChooseBreedValue();
    // The limits are printed with the four decimals set for the value, so -1.5 appears as -1.5000.
    EXPECT_EQ(f.lblRange->text(), QStringLiteral("between -1.5000 and 2.1234"));
    f.cbxBreedValueList->setCurrentIndex(-1);
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"Please select a Breed Value"});
    f.cbxBreedValueList->setCurrentIndex(f.cbxBreedValueList->findData(2003));
    // The fixture's record is on kStart + 5: the same day asks; No stops.
    f.edtDate->setDate(Q(kStart + 5));
    Shell.MessageAnswers = {7};
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"This animal already has a record for this breed value on this date.\r\rDo you "
                                   "wish to override this value?"});
    // Moves to a day without a record, so that the question no longer comes up and only the range
    // can refuse.
    f.edtDate->setDate(Q(kStart + 6));
    // The first two values lie 0.0001 outside the range at either end and must each give a note.
    // The third is the lower limit itself and is accepted without one.
    for (const auto &[text, ok] : {std::pair("2.1235", false), std::pair("-1.5001", false), std::pair("-1.5", true)}) {
        f.edtValue->setText(QLatin1String(text));
        EXPECT_EQ(f.CheckOK(), ok) << text;
    }
    EXPECT_EQ(Shown(), (QStringList{"This value is outside the range for the selected breed value",
                                    "This value is outside the range for the selected breed value"}));
    f.mmComment->setPlainText(TestSupport::HostileNames().at(1));
    // Takes the first breed if there is one and leaves the box without a choice otherwise, so the
    // test does not depend on breeds in the fixture.
    f.cbxPrimaryBreed->setCurrentIndex(f.cbxPrimaryBreed->count() > 0 ? 0 : -1);
    f.Save();
    // The comment must come back letter for letter. There is one row, now on 7 July: the fixture's
    // record of the day before was replaced, just as when adding from the register's page.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, TheDate, BreedValueID, Rate, Comment, IsValidBreedValue FROM "
                                       "SA_BreedValueRecs WHERE AnimalID = %1")
                            .arg(Daughter)),
              QStringList{"1|" + D(kStart + 6) + "|2003|-1.5|" + TestSupport::HostileNames().at(1) + "|True"});
    SaveShot(&f, QStringLiteral("breed-value-record-editor.png"));
    // Edit: the list is fixed to the record's value.
    TTraitRecObj rec;
    // The editor takes the same record type as the traits do, with the breed value's number in
    // TraitID.
    rec.TraitID = 2003;
    rec.TheDate = kStart + 6;
    rec.Rate = -1.5;
    TfmBVEdit e(Daughter, QStringLiteral("D1"), rec);
    EXPECT_FALSE(e.cbxBreedValueList->isEnabled());
    EXPECT_EQ(e.cbxBreedValueList->currentData().toInt(), 2003);
    // The record is checked against its own day and must not be taken for a second one, so neither
    // a question nor a note may appear.
    EXPECT_TRUE(e.CheckOK());
    EXPECT_TRUE(Shown().isEmpty());
}

} // namespace
