// The planner's small dialogs offscreen: the check-list buttons, the unsaved-plans list, the colour selector's
// cells, and the stock-class editor (types, new rows, program classes, duplicate names, deletion, OK writing the
// rows, and an OK failing half-way).

#include "tests/vek/pasture/forms/PastureFormsFixture.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/CheckLst.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/pasture/forms/PBDialogs.h"
#include "vek/pasture/forms/PBStockClasses.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

// Adds two helpers for the stock-class editor, which work on its in-memory table memSC directly
// instead of through the grid.
class TPastureDialogsTest : public TPastureFormsTest {
protected:
    // The editor's rows as "type|name|colour|ID|user" in the table's order, every type.
    static QStringList EditorRows(TfmPBStockClasses &Form)
    {
        QStringList rows;
        // The filter limits the table to the type chosen in the combo box. It is lifted for the
        // walk and then put back as it was. The walk moves the current row, so a caller that needs
        // a certain row has to Locate it afterwards.
        const bool filtered = Form.memSC.Filtered();
        Form.memSC.SetFiltered(false);
        for (Form.memSC.First(); !Form.memSC.Eof(); Form.memSC.Next()) {
            QStringList row;
            for (const char *f : {"LivestockType", "StockClass", "Color", "StockClassID", "UserDefined"})
                row << Form.memSC.FieldByName(QLatin1String(f))->AsString();
            rows << row.join(u'|');
        }
        Form.memSC.SetFiltered(filtered);
        return rows;
    }
    // Adds a class the way a user would: insert, name, post. A refused name surfaces as EAbort
    // from Post, and Cancel then drops the pending row so that the next insert starts fresh. Other
    // exceptions are left to fail the test.
    static void AddClass(TfmPBStockClasses &Form, const QString &Name)
    {
        Form.InsertClass();
        // If InsertClass did not open a new row there is nothing to name, and setting the field
        // would touch the wrong row or fail.
        if (Form.memSC.State() != dsInsert)
            return;
        Form.memSC.FieldByName(QStringLiteral("StockClass"))->SetAsString(Name);
        try {
            Form.memSC.Post();
        } catch (const EAbort &) {
            Form.memSC.Cancel();
        }
    }
};

TEST_F(TPastureDialogsTest, CheckListButtonsAndTheUnsavedPlansList)
{
    // The list goes in unsorted and each name has its own number, so the checks can see both the
    // sorting and that name and number stay paired.
    QList<std::pair<QString, int>> plans = {{QStringLiteral("Winter"), 3}, {QStringLiteral("Autumn"), 1},
                                            {QStringLiteral("Spring \"late\" 'b'"), 2}};
    QStringList shown;
    // The runner takes the place of the modal loop: it receives the dialog, works its buttons and
    // returns the result they set.
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *form = qobject_cast<TfmPastureBudgetSave *>(Form);
        EXPECT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Pasture Budgets"));
        EXPECT_EQ(form->lblTitle->text(), QStringLiteral("Unsaved Pasture Budgets!"));
        EXPECT_TRUE(form->edtInfo->toPlainText().contains(QStringLiteral("Remove ticks where you want to undo changes")));
        // isVisibleTo asks whether the button would show if the form did, so the answer does not
        // depend on the form being on screen.
        EXPECT_FALSE(form->btHelp()->isVisibleTo(form));
        for (int i = 0; i < form->lstBox->count(); ++i) {
            shown << form->lstBox->item(i)->text();
            EXPECT_TRUE(form->lstBox->Checked(i));
        }
        SaveShot(form, QStringLiteral("pasture-unsaved-plans.png"));
        // None has to be seen clearing the ticks before All is pressed, since the list starts
        // fully ticked and All alone would prove nothing.
        form->btnNone->click();
        for (int i = 0; i < form->lstBox->count(); ++i)
            EXPECT_FALSE(form->lstBox->Checked(i));
        form->btnAll->click();
        // Index 1 refers to the sorted list (Autumn, Spring, Winter), not to the order in which
        // the plans were passed.
        form->lstBox->SetChecked(1, false); // "Spring ..."
        form->btOK()->click();
        return Form->result();
    });
    ASSERT_TRUE(PB_SaveList::ShowUnsavedPlans(plans));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Autumn"), QStringLiteral("Spring \"late\" 'b'"), QStringLiteral("Winter")}));
    // The list is both input and output: after OK it holds the ticked plans alone, in the sorted
    // order shown.
    EXPECT_EQ(plans, (QList<std::pair<QString, int>>{{QStringLiteral("Autumn"), 1}, {QStringLiteral("Winter"), 3}}));

    KeyForms::SetModalRunner([](QDialog *Form) {
        static_cast<TfmPastureBudgetSave *>(Form)->btCancel()->click();
        return Form->result();
    });
    // The two plans kept above go in, and Cancel returns false with the list emptied, so a caller
    // must not expect its plans back.
    EXPECT_FALSE(PB_SaveList::ShowUnsavedPlans(plans));
    EXPECT_TRUE(plans.isEmpty());
}

TEST_F(TPastureDialogsTest, TheColourSelectorMapsCellsToPaletteEntries)
{
    const auto &palette = GlobalTools::ovPalette();
    struct {
        int Column, Row, Entry; // -1: white
    } cases[] = {{0, 0, 0}, {5, 2, 53}, {23, 7, 191}, {7, 8, 199}, {8, 8, -1}, {23, 10, -1}};
    for (const auto &c : cases) {
        // The palette entry is resolved to RGB and its top byte masked off, because CellColour
        // returns the three colour bytes alone.
        const TColor want = c.Entry < 0 ? clWhite : (ovColors::ColorToRGB(palette[size_t(c.Entry)]) & 0xFFFFFF);
        EXPECT_EQ(TColorPickForm::CellColour(c.Column, c.Row), want) << c.Column << "," << c.Row;
        EXPECT_EQ(TColorPickForm::CellColour(c.Column, c.Row) & 0xFF000000, 0); // plain RGB
    }
    TColor chosen = 0;
    KeyForms::SetModalRunner([](QDialog *Form) {
        auto *form = qobject_cast<TColorPickForm *>(Form);
        EXPECT_EQ(form->grdColors->columnCount(), 24);
        EXPECT_EQ(form->grdColors->rowCount(), 11);
        SaveShot(form, QStringLiteral("pasture-colour-selector.png"));
        // cellClicked takes the row first, while CellColour takes the column first: this is row 2,
        // column 5, hence CellColour(5, 2) below. The click alone chooses the colour and closes
        // the dialog.
        Q_EMIT form->grdColors->cellClicked(2, 5);
        return Form->result();
    });
    ASSERT_TRUE(ColorPick::ShowColourSelector(chosen));
    EXPECT_EQ(chosen, TColorPickForm::CellColour(5, 2));
    KeyForms::SetModalRunner([](QDialog *Form) {
        qobject_cast<TColorPickForm *>(Form)->btnCancel->click();
        return Form->result();
    });
    // Starts from a recognisable value to show that Cancel leaves the caller's colour untouched.
    TColor kept = 42;
    EXPECT_FALSE(ColorPick::ShowColourSelector(kept));
    EXPECT_EQ(kept, 42);
}

TEST_F(TPastureDialogsTest, TheStockClassEditorKeepsProgramClassesAndRefusesDuplicateNames)
{
    TfmPBStockClasses form;
    // The first type (cattle) is shown.
    EXPECT_EQ(form.cbType->currentText(), QStringLiteral("Cattle"));
    // The count covers the chosen type only, here the single class Steers.
    EXPECT_EQ(form.memSC.RecordCount(), 1);
    form.cbType->setCurrentIndex(1);
    EXPECT_EQ(form.Names(), (QStringList{QStringLiteral("Ewes"), QStringLiteral("Lambs")}));
    // A program class: name read-only and painted so; its colour may change.
    ASSERT_TRUE(form.memSC.Locate(QStringLiteral("StockClass"), QStringLiteral("Ewes")));
    // Whether the name is read-only depends on the current row, so it is asked again after moving
    // from Ewes to Lambs.
    EXPECT_TRUE(form.memSC.FieldByName(QStringLiteral("StockClass"))->ReadOnly());
    ASSERT_TRUE(form.memSC.Locate(QStringLiteral("StockClass"), QStringLiteral("Lambs")));
    EXPECT_FALSE(form.memSC.FieldByName(QStringLiteral("StockClass"))->ReadOnly());
    // Deleting a program class does nothing.
    form.memSC.Locate(QStringLiteral("StockClass"), QStringLiteral("Ewes"));
    form.DeleteClass();
    EXPECT_EQ(form.memSC.RecordCount(), 2);

    // New classes: yellow, ID -1; names taken in any case (also one added here) are refused.
    AddClass(form, QStringLiteral("Wethers"));
    // Clashes with the stored class Lambs, and the next call with Wethers added a moment ago;
    // these two give the two messages below.
    AddClass(form, QStringLiteral("LAMBS"));
    AddClass(form, QStringLiteral("wethers"));
    // Both quote kinds and a percent sign in one name, which must come through the save unchanged.
    AddClass(form, QStringLiteral("Ewe's \"hoggets\" 100%"));
    AddClass(form, QString()); // an unnamed class is not posted
    EXPECT_EQ(Messages, (QStringList{QStringLiteral("Stock Class already exists"),
                                     QStringLiteral("Stock Class already exists")}));
    // The same name under another type is accepted.
    form.cbType->setCurrentIndex(0);
    // Names need to be unique within a type only: Wethers already exists under type 1 and is now
    // added under type 0.
    AddClass(form, QStringLiteral("Wethers"));
    // Unsaved rows share the ID -1, so until they are written they can be told apart only by type
    // and name.
    EXPECT_EQ(EditorRows(form),
              (QStringList{QStringLiteral("0|Steers|16711680|3|True"), QStringLiteral("0|Wethers|65535|-1|True"),
                           QStringLiteral("1|Ewe's \"hoggets\" 100%|65535|-1|True"), QStringLiteral("1|Ewes|255|1|False"),
                           QStringLiteral("1|Lambs|65280|2|True"), QStringLiteral("1|Wethers|65535|-1|True")}));
    // The colour cell's selector recolours the current row.
    form.cbType->setCurrentIndex(1);
    // EditorRows and the change of type moved the current row, and ChooseColour works on the
    // current one.
    form.memSC.Locate(QStringLiteral("StockClass"), QStringLiteral("Ewes"));
    KeyForms::SetModalRunner([](QDialog *Form) {
        if (auto *pick = qobject_cast<TColorPickForm *>(Form))
            Q_EMIT pick->grdColors->cellClicked(0, 1);
        return Form->result();
    });
    form.ChooseColour();
    // The click was on row 0, column 1, so the colour is CellColour(1, 0). Ewes is a program
    // class, so this also shows its colour can be changed though its name cannot.
    EXPECT_EQ(form.memSC.FieldByName(QStringLiteral("Color"))->AsInteger(), TColorPickForm::CellColour(1, 0));
    // A user class is deleted, and OK writes it all.
    form.memSC.Locate(QStringLiteral("StockClass"), QStringLiteral("Lambs"));
    // Puts Lambs into a plan and gives it a figure, so that deleting the class has dependent rows
    // to clear. The current row is still Lambs when DeleteClass runs.
    MakePlan(10, QStringLiteral("Plan"), Day(1, 7), 0, 12, 0, {10}, {ClassLambs, ClassEwes});
    PB_Globals::SavePBStats(10, ClassLambs, 1, TCurrency::FromInt(5), Day(1, 7));
    form.DeleteClass();
    SaveShot(&form, QStringLiteral("pasture-stock-classes.png"));
    ASSERT_TRUE(form.SaveChanges());
    // True comes back from the database as -1. The highest ID before the save was 3 (Steers), so
    // "> 3" proves that new classes received fresh IDs without fixing which ones.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, LivestockType, StockClass, Color, (UserDefined <> 0), "
                                       "(StockClassID > 3) FROM PB_StockClasses ORDER BY LivestockType, StockClass")),
              (QStringList{QStringLiteral("1|0|Steers|16711680|-1|0"), QStringLiteral("1|0|Wethers|65535|-1|-1"),
                           QStringLiteral("1|1|Ewe's \"hoggets\" 100%|65535|-1|-1"),
                           QStringLiteral("1|1|Ewes|%1|0|0").arg(TColorPickForm::CellColour(1, 0)),
                           QStringLiteral("1|1|Wethers|65535|-1|-1")}));
    // Lambs has ID 2: its figures are gone, and of the plan's two classes only Ewes, ID 1, is
    // still listed as used.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Stats WHERE StockClassID = 2")), QStringLiteral("0"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClassID FROM PB_UsedStockClasses")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();
}

TEST_F(TPastureDialogsTest, AnEditorOkFailingHalfWayWritesNothingAndTheRetryInsertsOnce)
{
    TfmPBStockClasses form;
    form.cbType->setCurrentIndex(1);
    AddClass(form, QStringLiteral("Hoggets"));
    AddClass(form, QStringLiteral("Weaners"));
    AddClass(form, QStringLiteral("Rams"));
    form.memSC.Locate(QStringLiteral("StockClass"), QStringLiteral("Lambs"));
    form.DeleteClass();
    // Taken after the edits and just before OK, so any difference later can come only from the
    // failed save.
    const QMap<QString, QStringList> before = Snapshot();
    // Three classes are new, so a failure at the third insert leaves two already carried out that
    // have to be undone.
    FailAt(QStringLiteral("INSERT INTO PB_StockClasses"), 3); // after two inserts
    // The failure is reported through the return value and one trapped error; no exception reaches
    // the caller.
    EXPECT_FALSE(form.SaveChanges());
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(Traps.size(), 1);
    EXPECT_TRUE(Traps[0].contains(QStringLiteral("injected failure")));
    // The two classes that were inserted must lose their new IDs again along with the database
    // rows. If they kept them, the retry would take them for stored classes and not insert them.
    EXPECT_EQ(EditorRows(form).filter(QStringLiteral("|-1|")).size(), 3); // new again
    // Removes the write hook so that the second attempt can run to the end.
    Registry::Entry<PB_Globals::TWriteHook>() = nullptr;
    ASSERT_TRUE(form.SaveChanges());
    // Counting by name shows that the retry left no class twice, and that Lambs, deleted before
    // the failure, is gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClass, Count(*) FROM PB_StockClasses GROUP BY StockClass ORDER BY 1")),
              (QStringList{QStringLiteral("Ewes|1"), QStringLiteral("Hoggets|1"), QStringLiteral("Rams|1"),
                           QStringLiteral("Steers|1"), QStringLiteral("Weaners|1")}));
    EXPECT_EQ(EditorRows(form).filter(QStringLiteral("|-1|")).size(), 0);
}

// A label with a shortcut letter shows it underlined, never as "&": it has the box the letter reaches.
TEST_F(TPastureDialogsTest, TheStockClassEditorsLabelsReachTheirBoxes)
{
    TfmPBStockClasses form;
    QStringList shownAsTyped;
    // "&&" stands for a plain ampersand and is removed first, so an "&" that remains marks a
    // shortcut letter. "&Type" counts, "Cut && Dry" does not. Without a buddy QLabel shows the
    // mark as typed.
    for (QLabel *label : form.findChildren<QLabel *>())
        if (QString(label->text()).remove(QStringLiteral("&&")).contains(QLatin1Char('&')) && !label->buddy())
            shownAsTyped << label->text();
    // The offending labels are collected first, so one failure names them all.
    EXPECT_TRUE(shownAsTyped.isEmpty()) << shownAsTyped.join(u'|').toStdString();
}
