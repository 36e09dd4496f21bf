// The formula editor, its average and date dialogs and the apply dialog offscreen over a browser of the animal
// fixture: the insert menus from the browser's columns, building a formula by buttons, keys and menus, the check's
// message, OK's refusals and the stored rows; the date dialog's first state, refusal and record; the apply dialog's
// missing-operand question, associations and refusals, and the browser's Calculated Fields button adding the
// column with its values.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovcont/RightEdit.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/traits/TraitBrowse.h"
#include "vek/traits/TraitFormulas.h"
#include "vek/traits/forms/FormulaApplyForm.h"
#include "vek/traits/forms/FormulaEditForm.h"
#include "vek/traits/forms/InputDialog.h"
#include "vek/traits/forms/TraitBrowseForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

QString S(const char *Text)
{
    // Texts are read as UTF-8, so a literal with letters beyond ASCII arrives unchanged.
    return QString::fromUtf8(Text);
}

// Texts come back in menu order, so a comparison checks the order of the items as well as their
// presence.
QStringList MenuTexts(const QMenu *Menu)
{
    QStringList out;
    for (const QAction *a : Menu->actions())
        out << a->text();
    return out;
}

// Plays the part of a user picking an item: the first action with exactly this text is fired, and
// the menu itself need not be open.
void Trigger(QMenu *Menu, const QString &Text)
{
    for (QAction *a : Menu->actions())
        if (a->text() == Text) {
            a->trigger();
            return;
        }
    // A missing item marks the test failed but does not stop it, so the checks after it still run
    // on a formula without that element.
    ADD_FAILURE() << "no item " << Text.toStdString();
}

// Each test starts from two current traits: Alpha (801), numeric with one recording for each of
// two animals, and Beta (802), of type T with no recordings made here.
class FormulaForms : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        // Traits the animal fixture brings along are switched off first; otherwise they could turn
        // up in the editor's trait menu, which is compared with an exact list.
        Exec(S("UPDATE SA_TraitList SET IsCurrent = 0"));
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 801, 'Alpha', 'N', 'M', -1)"));
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 802, 'Beta', 'T', 'M', -1)"));
        // Both values fall on one day, so the trait browser shows them in a single column,
        // T801~15/03/2024. The date is stored as a whole day number.
        for (const auto &[animal, value] : {std::pair{Daughter, 4.5}, std::pair{Sire, 7.0}})
            Exec(S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, %1, 801, %2, %3)")
                     .arg(animal)
                     .arg(int(double(SysUtils::EncodeDate(2024, 3, 15))))
                     .arg(value));
    }
    void TearDown() override
    {
        // The runner outlives the test that set it, and several of the lambdas capture that test's
        // locals by reference. It has to be dropped here, before another test could call it.
        KeyForms::SetModalRunner(nullptr);
        TRegisterFormFixture::TearDown();
    }
    // The editor shows its current element as the text selection, so this tells which element the
    // cursor is on, including the blank written after it.
    static QString Selected(const QTextEdit *Edit) { return Edit->textCursor().selectedText(); }
    // Column names as the browser gives them: a letter for the kind, the ID, then a tilde and the
    // date. No calculated or breed value column is among them, which is what keeps those two
    // buttons disabled.
    const QStringList Fields{S("VisualID"), S("T801~15/03/2024"), S("T802~15/03/2024"), S("W-1~06/07/2024")};
};

TEST_F(FormulaForms, TheEditorBuildsChecksAndStoresAFormula)
{
    // A formula stored beforehand gives the name check further down something to clash with. It
    // also shows that the Calc button goes by the browser's columns: it stays disabled although a
    // formula exists.
    TraitFormulas::TStoredFormula other;
    other.Name = S("Existing");
    TraitFormulas::TElement weight;
    weight.Type = 9;
    other.Formula.Insert(weight);
    TraitFormulas::StoreFormula(other);

    // The ID -1 asks for a new formula; an ID from SA_Formula opens the stored one.
    TfmFormulaEdit f(-1, Fields);
    f.show();
    EXPECT_EQ(f.pnlTitle->text(), S("New Formula"));
    // Only current numeric traits the browser shows; weights; no formulas or breed values.
    EXPECT_EQ(MenuTexts(f.pmTraits), QStringList{S("Alpha")});
    EXPECT_TRUE(f.btnTrait->isEnabled());
    EXPECT_TRUE(f.btnWeight->isEnabled());
    EXPECT_FALSE(f.btnCalc->isEnabled());
    EXPECT_FALSE(f.btnBV->isEnabled());
    EXPECT_FALSE(f.btnValidate->isEnabled());
    EXPECT_FALSE(f.btnDelete->isEnabled());

    // A new name is copied into the export name.
    Q_EMIT f.edtName->textEdited(S("Gain"));
    EXPECT_EQ(f.edtExportName->text(), S("Gain"));

    Trigger(f.pmTraits, S("Alpha"));
    f.btnDivide->click();
    // The runner answers the dialog in place of a user and must be set before the click that opens
    // it. Returning 1 accepts and 2 cancels. It stays in force until the next SetModalRunner.
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *input = qobject_cast<TfmInputDialog *>(D);
        // ASSERT macros return void and cannot be used in a lambda that returns an int, so a wrong
        // dialog is reported by EXPECT and then cancelled.
        EXPECT_NE(input, nullptr);
        if (!input)
            return 2;
        EXPECT_EQ(input->pnlTitle->text(), S("Constant"));
        input->edtValue->setText(S("2"));
        return 1;
    });
    f.btnConstant->click();
    EXPECT_EQ(f.redtFormula->toPlainText(), S("Alpha / 2 "));
    EXPECT_TRUE(f.btnValidate->isEnabled());
    // The keys act while no edit has the focus.
    for (QWidget *w : std::initializer_list<QWidget *>{f.edtName, f.memComment, f.edtExportName})
        w->clearFocus();
    // The event goes to the form itself, not to a child, so the form's own key handling has to
    // turn it into the operator.
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, S("+"));
    QApplication::sendEvent(&f, &plus);
    f.btnWeight->click();
    EXPECT_EQ(f.redtFormula->toPlainText(), S("Alpha / 2 + Weight "));

    // The average of the trait with a daily variance; the buttons follow the element at the cursor.
    for (int i = 0; i < 5; ++i)
        f.btnMoveLeft->click();
    // Five elements stand in the formula, and the moves must end on the first, the numeric trait
    // (type 7). The test stops here if they do not, since the average below applies to the current
    // element.
    ASSERT_EQ(f.Stored().Formula.Current().Type, 7);
    EXPECT_EQ(Selected(f.redtFormula), S("Alpha "));
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *func = qobject_cast<TfmFormulaFunc *>(D);
        EXPECT_NE(func, nullptr);
        if (!func)
            return 2;
        // A plain operand opens the dialog with neither option set; the daily variance ticked next
        // must then arrive in the element itself, which is checked after the click.
        EXPECT_FALSE(func->chkDailyVariance->isChecked() || func->chkWeightedAverage->isChecked());
        func->chkDailyVariance->setChecked(true);
        return 1;
    });
    f.btnAverage->click();
    EXPECT_EQ(f.redtFormula->toPlainText(), S("AVE(Alpha) / 2 + Weight "));
    EXPECT_EQ(Selected(f.redtFormula), S("AVE(Alpha) "));
    EXPECT_TRUE(f.btnAverage->isChecked());
    EXPECT_TRUE(f.Stored().Formula.Current().DailyVariance);
    f.btnMoveRight->click();
    // The cursor is now on the division sign, and an operator cannot be averaged.
    EXPECT_FALSE(f.btnAverage->isEnabled());
    // Cancelled, the average question leaves a plain operand plain.
    f.btnMoveLeft->click();
    // On an averaged operand the button takes the average off. The accepting runner is still
    // installed, so the plain text afterwards shows that this click did not end in a new average.
    f.btnAverage->click();
    EXPECT_EQ(f.redtFormula->toPlainText(), S("Alpha / 2 + Weight "));
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    f.btnAverage->click();
    // A click toggles a checkable button before the question is answered, so the form has to reset
    // it when the answer is Cancel.
    EXPECT_FALSE(f.btnAverage->isChecked());
    EXPECT_EQ(f.redtFormula->toPlainText(), S("Alpha / 2 + Weight "));
    SaveShot(&f, "formula_editor.png");

    f.btnValidate->click();
    // TakeMessageTexts also empties the list, so every comparison covers just the messages since
    // the last one. A message left untaken would make the next comparison fail.
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("There are no errors in the formula")});
    // From Alpha two steps right reach the constant 2. Deleting it leaves the division and plus
    // signs side by side, which is the error reported.
    f.btnMoveRight->click();
    f.btnMoveRight->click();
    f.btnDelete->click();
    f.btnValidate->click();
    EXPECT_EQ(Shell.TakeMessageTexts(),
              QStringList{S("Your formula has the following Error(s):\r\n1) Adjoining operators are present.\r\n")});
    // A new element goes in after the current one: the bracket lands behind the division sign,
    // where the 2 had been.
    f.btnClose->click();
    EXPECT_EQ(f.redtFormula->toPlainText(), S("Alpha / ) + Weight "));
    f.btnMoveLeft->click();
    f.btnDelete->click();

    // OK's refusals: another formula's name (any case), no name, nothing defined.
    f.edtName->setText(S("  existing "));
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("The formula name \"existing\" already exists.\r\n\r\nPlease "
                                                      "enter another name for this formula.")});
    f.edtName->clear();
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("Formula must have a name")});
    f.edtName->setText(S("Gain"));
    // With a valid name in place, the empty formula is what remains to be refused.
    f.btnClear->click();
    EXPECT_FALSE(f.btnValidate->isEnabled());
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("Formula has not been defined")});
}

// Goes through EditFormula as a caller would: the runner works the open editor, and the rows in
// SA_Formula and SA_FormulaRecs show what reached the database.
TEST_F(FormulaForms, EditFormulaStoresOnOkAndKeepsTheName)
{
    const QString name = TestSupport::HostileNames().at(0);
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmFormulaEdit *>(D);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 2;
        // Blanks around the name must not be stored; both the returned name and the row are
        // compared with the bare one.
        f->edtName->setText(S("  ") + name + S(" "));
        f->memComment->setPlainText(TestSupport::HostileNames().at(1));
        f->edtExportName->setText(TestSupport::HostileNames().at(2));
        Trigger(f->pmTraits, S("Alpha"));
        f->btnSubtract->click();
        f->btnWeight->click();
        f->btnOK->click();
        // The OK click sets the dialog's result, and handing that back lets EditFormula see a
        // refusal as a refusal instead of a fixed 1.
        return f->result();
    });
    QString stored;
    ASSERT_TRUE(FormulaEditForm::EditFormula(-1, stored, Fields));
    EXPECT_EQ(stored, name);
    EXPECT_EQ(QueryRows(S("SELECT ClientID, FormulaName, Comment, ExportName, DateType FROM SA_Formula")),
              QStringList{S("1|") + name + u'|' + TestSupport::HostileNames().at(1) + u'|' +
                          TestSupport::HostileNames().at(2) + S("|0")});
    // One row per element, with the order counted from 0: the trait (7) carries its ID, and the
    // minus sign (2) carries its own text.
    EXPECT_EQ(QueryRows(S("SELECT [Order], ElementType, [Value] FROM SA_FormulaRecs ORDER BY [Order]")),
              (QStringList{S("0|7|801"), S("1|2|- "), S("2|9|-")}));
    // Opened again under its own name: OK allowed; Cancel writes nothing.
    const int id = QueryRows(S("SELECT FormulaID FROM SA_Formula"))[0].toInt();
    const QStringList before = QueryRows(S("SELECT * FROM SA_FormulaRecs ORDER BY [Order]"));
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmFormulaEdit *>(D);
        EXPECT_EQ(f->pnlTitle->text(), S("Edit Formula"));
        EXPECT_EQ(f->redtFormula->toPlainText(), S("Alpha - Weight "));
        // The name is already in the table, but on this very formula, so the clash check has to
        // leave out the record being edited.
        EXPECT_TRUE(f->CheckOK());
        // The element is removed in the open editor and then cancelled, so an edit that went
        // straight to the table would show up in the comparison with the rows read before.
        f->btnDelete->click();
        return 2;
    });
    EXPECT_FALSE(FormulaEditForm::EditFormula(id, stored, Fields));
    EXPECT_EQ(QueryRows(S("SELECT * FROM SA_FormulaRecs ORDER BY [Order]")), before);
}

TEST_F(FormulaForms, TheDateDialogKeepsItsRecord)
{
    // Trait 801 stands at positions 0 and 2 with an operator between them; the fourth element
    // keeps its default state and must not be listed as a field.
    std::vector<TraitFormulas::TElement> elements(4);
    elements[0].Type = 7;
    elements[0].Value = S("801");
    elements[1].Type = 1;
    elements[2].Type = 7;
    elements[2].Value = S("801");
    TFormulaDateDef date;
    {
        TfmFormulaDate d(elements, date);
        // One field for the trait used twice; the first state.
        EXPECT_EQ(d.lbxFields->count(), 1);
        EXPECT_TRUE(d.rbNone->isChecked());
        EXPECT_EQ(d.spnInterval->value(), 1);
        EXPECT_EQ(d.cbxIntervalType->currentText(), S("Day(s)"));
        EXPECT_EQ(d.cbxBeforeAfter->currentText(), S("After"));
        EXPECT_EQ(d.cbxFirstLast->currentText(), S("Last"));
        // The date offered at first is a fixed one, not today's, so the check holds on whatever
        // day the test runs.
        EXPECT_EQ(d.dtpDate->date(), QDate(2024, 8, 1));
        d.rbCalculated->setChecked(true);
        EXPECT_EQ(d.lbxFields->currentRow(), 0);
        // Choosing "Calculated" selects the first field by itself, so the selection has to be
        // taken away to reach the refusal.
        d.lbxFields->setCurrentRow(-1);
        EXPECT_FALSE(d.Accept(date));
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("Please select a field to calculate the date from")});
        d.lbxFields->setCurrentRow(0);
        d.spnInterval->setValue(3);
        d.cbxIntervalType->setCurrentIndex(2);
        d.cbxBeforeAfter->setCurrentIndex(0);
        EXPECT_TRUE(d.Accept(date));
        SaveShot(&d, "formula_date.png");
    }
    // Traced from the settings above: calculated (2), interval 3, Month(s) at index 2, the
    // before/after choice at index 0, Last (1) left as it was, then trait 801 of element type 7.
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                  .arg(date.DateType)
                  .arg(date.Interval)
                  .arg(date.IntervalType)
                  .arg(date.BeforeAfter)
                  .arg(date.FirstLast)
                  .arg(date.TraitID)
                  .arg(date.ElementType),
              S("2|3|2|0|1|801|7"));
    // Opened on the stored calculated date; without operands "Calculated" cannot be chosen.
    TfmFormulaDate again(elements, date);
    EXPECT_TRUE(again.rbCalculated->isChecked());
    EXPECT_EQ(again.cbxIntervalType->currentText(), S("Month(s)"));
    // The record still says calculated, but a single default element offers no field to calculate
    // from, so the dialog falls back to no date.
    TfmFormulaDate bare(std::vector<TraitFormulas::TElement>(1), date);
    EXPECT_FALSE(bare.rbCalculated->isEnabled());
    EXPECT_TRUE(bare.rbNone->isChecked());
}

// From the browser: the Calculated Fields button applies a formula of the trait over 2 to a new column.
TEST_F(FormulaForms, TheBrowserAddsACalculatedColumn)
{
    TraitFormulas::TStoredFormula half;
    half.Name = S("Half Alpha");
    // Inserted one after another, these read Alpha / 2: numeric trait, division, constant. Insert
    // places each behind the one before, so the order of the list is the order of the formula.
    for (int type : {7, 3, 8}) {
        TraitFormulas::TElement e;
        e.Type = type;
        e.Value = type == 7 ? S("801") : type == 8 ? S("2") : QString();
        half.Formula.Insert(e);
    }
    TraitFormulas::StoreFormula(half);
    // Its operand is trait 802, which the request below does not ask for, so the browser has no
    // column for it and the apply dialog must raise its question.
    TraitFormulas::TStoredFormula missing;
    missing.Name = S("Beta only");
    TraitFormulas::TElement beta;
    beta.Type = 7;
    beta.Value = S("802");
    missing.Formula.Insert(beta);
    TraitFormulas::StoreFormula(missing);

    TraitBrowse::TBrowseRequest r;
    r.Animals = {{0, Daughter}, {1, Sire}};
    r.MultipleNumeric = {801};
    r.ToDate = SysUtils::EncodeDate(2024, 12, 31);
    // Generate fills the work table that Load then reads, so it has to come first.
    TraitBrowse::Generate(r);
    TfmTraitBrowse b;
    b.Load(S("SA_Temptbl1"));
    b.show();

    int runs = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *a = qobject_cast<TfmFormulaApply *>(D);
        EXPECT_NE(a, nullptr);
        if (!a)
            return 2;
        ++runs;
        EXPECT_EQ(a->lbxFormulas->count(), 2);
        // OK before a formula is chosen is refused.
        a->btnOk->click();
        EXPECT_EQ(Shell.TakeMessageTexts(),
                  QStringList{S("You must select a formula before creating a calculated field")});
        // A formula whose operand the browser lacks asks; No keeps the panel hidden.
        Shell.MessageAnswers = {VekMessage::mrNo};
        // "Beta only" is listed first although it was stored second. Selecting the row is not
        // enough here; ChooseFormula carries out the choice.
        a->lbxFormulas->setCurrentRow(0);
        a->ChooseFormula();
        EXPECT_EQ(Shell.TakeMessageTexts(),
                  QStringList{S("The following field(s) could not be found the current trait browser:\r\n\r\n1) "
                                "Beta\r\n\r\nDo you still want to proceed?")});
        EXPECT_TRUE(a->pnlApply->isHidden());
        a->lbxFormulas->setCurrentRow(1);
        a->ChooseFormula();
        EXPECT_FALSE(a->pnlApply->isHidden());
        // Columns that can stand for the operand now selected in the formula text. On the second
        // run the list must be the same, so the calculated column added meanwhile is not offered
        // for Alpha.
        EXPECT_EQ(a->Candidates, QStringList{S("T801~15/03/2024")});
        EXPECT_EQ(a->grdFields->horizontalHeaderItem(0)->text(), S("Alpha\n15/03/2024"));
        EXPECT_EQ(a->redtFormula->textCursor().selectedText(), S("Alpha "));
        a->btnOk->click();
        EXPECT_EQ(Shell.TakeMessageTexts(),
                  QStringList{S("You must associate all Trait(s) with a field before creating a calculated field")});
        // Ties the column to the operand, which the dark blue heading shows; after that OK goes
        // through.
        a->CandidateClick(0);
        EXPECT_EQ(a->grdFields->horizontalHeaderItem(0)->background().color(), QColor(0, 0, 128));
        SaveShot(a, "formula_apply.png");
        a->btnOk->click();
        return a->result();
    });
    b.btnCalculated->click();
    // The same formula may be applied twice. Each run adds its own column, told apart by the
    // number in (Calc 1) and (Calc 2).
    b.btnCalculated->click();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // StoreFormula has written the new ID back into the record, and the calculated columns are
    // named after it.
    const QString id = QString::number(half.FormulaID);
    // The sire's 7 over 2 gives 3.5 and the daughter's 4.5 over 2 gives 2.25, alike in both
    // columns.
    EXPECT_EQ(QueryRows(S("SELECT VisualID, [C%1~(Calc 1)], [C%1~(Calc 2)] FROM SA_Browse ORDER BY VisualID").arg(id),
                        true),
              (QStringList{VisualIDOf(Sire) + S("|3.5|3.5"), VisualIDOf(Daughter) + S("|2.25|2.25")}));
    // The newest column stands last and is headed by the formula's name, not its ID.
    EXPECT_EQ(b.grdBrowse->ColumnField(b.grdBrowse->ColumnCount() - 1)->DisplayLabel(), S("Half Alpha~(Calc 2)"));
    SaveShot(&b, "trait_browser_calculated.png");
}

} // namespace
