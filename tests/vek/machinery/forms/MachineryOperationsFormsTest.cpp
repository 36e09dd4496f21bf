// Machinery operations and manual task categories: row 0 made on opening and listed first in both modes, the
// mapped-operation column, the Edit and Delete states, the record dialog's name rule over the whole table, what an
// added row stores, and the deletion: No at either question leaving the tables as they were, Yes moving the
// machines to "Any Operation" and the operations that counted as the deleted one to what it counted as.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/machinery/forms/MachineryOperationsForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace MachineryOperations;

namespace {

// Tests the list of machine operations and its twin for manual task categories, together with the
// dialog that adds and edits their rows. SetUp lays down a small chain of operations with a
// machine and a job that use one of them. A test loads the form, picks a row with Select, prepares
// the dialog's answer with TypeName or the replies in Shell, and only then presses the button,
// because the dialog and the questions run within that click. Results are read both from the grid
// and from the tables.
class MachineryOperationsForms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ListsTestSupport::RegisterClientTables();
        // Rows 1 and 8 are built in, the others are the user's. Weed Wiping (21) counts as
        // Mulching (20), which counts as Plough (1), so deleting 20 has a link to hand on. Pruning
        // (30) is manual and has the highest number, so added rows are those above 30.
        for (const char *row : {"1, 'Plough', NULL, False, False", "8, 'Spray', NULL, False, False",
                                "20, 'Mulching', 1, True, False", "21, 'Weed Wiping', 20, True, False",
                                "30, 'Pruning', NULL, True, True"})
            Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, InternalMachOpID, UserDefined, IsManual, "
                                "IsCurrent) VALUES (%1, True)")
                     .arg(QLatin1String(row)));
        // A machine and, below, a job record both refer to operation 20, so its deletion has
        // something to move and something to remove.
        Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual) VALUES (1, 2, 'Mulcher', "
                            "20, False)"));
        Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, MethodID, MachOpID) VALUES "
                            "(1, 7, 10, '2024', 'A', 2, 20)"));
        UserCaps::SetUserIsAdmin(true);
    }
    void TearDown() override
    {
        // Runner, right and switch are process-wide; they are put back before the base fixture
        // takes the data away.
        KeyForms::SetModalRunner(nullptr);
        UserCaps::SetUserIsAdmin(false);
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        TVekDataFixture::TearDown();
    }
    // Use it for columns the form fills in each row: item() gives null for a cell that was never
    // set.
    static QStringList Column(const TfrmMachOps &Form, int Column)
    {
        QStringList texts;
        for (int r = 0; r < Form.grdOperations->rowCount(); ++r)
            texts << Form.grdOperations->item(r, Column)->text();
        return texts;
    }
    static void Select(TfrmMachOps &Form, const QString &Name)
    {
        // The search covers all columns, and a name may also stand in the mapped-operation column,
        // as Mulching does beside Weed Wiping. Columns are searched from the left, so the first
        // hit is the row that bears the name itself.
        const QList<QTableWidgetItem *> found = Form.grdOperations->findItems(Name, Qt::MatchExactly);
        // A failure here leaves only Select, and the test goes on with the row that was current
        // before.
        ASSERT_FALSE(found.isEmpty()) << Name.toStdString();
        Form.grdOperations->setCurrentCell(found.first()->row(), 0);
    }
    // The record dialog answers with the name typed and OK; Look sees the dialog first.
    void TypeName(const QString &Name, std::function<void(TfrmMachOpsMaint *)> Look = {})
    {
        // Name and Look are captured by copy, because the runner is called later, when the test
        // presses Add or Edit. It stays installed until the next TypeName, another runner or
        // TearDown replaces it.
        KeyForms::SetModalRunner([=](QDialog *Dialog) {
            auto *form = static_cast<TfrmMachOpsMaint *>(Dialog);
            // Runs before the name is typed, so it sees what the dialog offers on opening, and a
            // choice it makes, such as the mapped operation, is stored by the same OK.
            if (Look)
                Look(form);
            form->edtOperation->setText(Name);
            SaveShot(form, QStringLiteral("operation-dialog.png"));
            form->btOK()->click();
            // A refused name does not accept the dialog, so this result tells the form whether
            // there is a row to take over.
            return form->result();
        });
    }
    // One flat list of the three tables a deletion touches; comparing two such lists shows any
    // change to these columns at once.
    QStringList Tables()
    {
        return QueryRows(QStringLiteral("SELECT MachOpID, Description, InternalMachOpID FROM MachOps ORDER BY MachOpID")) +
               QueryRows(QStringLiteral("SELECT MethodID, MachOpID FROM WorkList")) +
               QueryRows(QStringLiteral("SELECT JobNo, MachOpID FROM MachRecs"));
    }
};

TEST_F(MachineryOperationsForms, RowZeroIsMadeAndListedFirstInBothModes)
{
    TfrmMachOps operations(omOperations);
    operations.Load();
    // SetUp inserts no row 0, so finding it here shows that Load made it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Description FROM MachOps WHERE MachOpID = 0")),
              QStringLiteral("Any Operation"));
    EXPECT_EQ(operations.windowTitle(), QStringLiteral("Machinery Operations"));
    // The third column exists for operations only; the categories list below has two.
    ASSERT_EQ(operations.grdOperations->columnCount(), 3);
    // Built-in rows show their own names and no mapped operation; a user's row shows what it counts as.
    EXPECT_EQ(Column(operations, 0), (QStringList{QStringLiteral("Any Operation"), QStringLiteral("Mulching"),
                                                  QStringLiteral("Ploughing"), QStringLiteral("Chemical Application"),
                                                  QStringLiteral("Weed Wiping")}));
    // Mulching maps to 1 and shows Ploughing; Weed Wiping maps to 20 and shows Mulching, the next
    // step and not the end of the chain.
    EXPECT_EQ(Column(operations, 1), (QStringList{QString(), QStringLiteral("Ploughing"), QString(), QString(),
                                                  QStringLiteral("Mulching")}));
    SaveShot(&operations, QStringLiteral("operations-list.png"));

    TfrmMachOps categories(omCategories);
    categories.Load();
    EXPECT_EQ(categories.windowTitle(), QStringLiteral("Manual Task Categories"));
    ASSERT_EQ(categories.grdOperations->columnCount(), 2);
    EXPECT_EQ(Column(categories, 0), (QStringList{QStringLiteral("Any Operation"), QStringLiteral("Pruning")}));
    // Two forms have been loaded by now, and the second found row 0 in place instead of adding
    // another.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachOps WHERE MachOpID = 0")), QStringLiteral("1"));

    // Edit for every row; Delete only for a user's row, and only for an administrator.
    const struct {
        const char *name;
        // Mulching stands first without the right and last with it, so the same row shows that the
        // right alone turns Delete on.
        bool admin, edit, del;
    } states[] = {{"Mulching", false, true, false},
                  {"Any Operation", true, true, false},
                  {"Ploughing", true, true, false},
                  {"Mulching", true, true, true}};
    for (const auto &s : states) {
        SCOPED_TRACE(s.name);
        // Changed before the row is selected, because the buttons are worked out on selection.
        // Neighbouring states name different rows, so the current cell really moves each time.
        UserCaps::SetUserIsAdmin(s.admin);
        Select(operations, QLatin1String(s.name));
        EXPECT_EQ(operations.btnEdit->isEnabled(), s.edit);
        EXPECT_EQ(operations.btnDelete->isEnabled(), s.del);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MachineryOperationsForms, TheDialogKeepsNamesUniqueOverTheWholeTable)
{
    TfrmMachOps form(omOperations);
    form.Load();
    const struct {
        const char *name;
        const char *note; // empty: added
    } cases[] = {
        {"  ", "\"Machine Operation\" must have a value\n\nPlease try again."},
        // A category's name is taken for an operation too, whatever its case.
        {"PRUNING", "Machine Operation \"PRUNING\" already exists\n\nPlease try again."},
        // The picture raises a letter after "[" as it raises the first.
        {"o'Neil \"Best\" 50%_[x];", ""},
        {"o'neil \"best\" 50%_[x];", "Machine Operation \"O'neil \"best\" 50%_[X];\" already exists\n\nPlease try again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Messages.clear();
        // The dialog shows stored names, so the entry to choose is Spray and not Chemical
        // Application; it becomes the 8 in the row checked below.
        TypeName(QLatin1String(c.name), [](TfrmMachOpsMaint *Dialog) {
            EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Add a Machine Operation"));
            EXPECT_FALSE(Dialog->paVEKOperation->isHidden());
            EXPECT_TRUE(Dialog->cbIsCurrent->isEnabled());
            // No operation chosen yet: the first entry, "Any Operation".
            EXPECT_EQ(Dialog->cbVEKOperation->currentText(), QStringLiteral("Any Operation"));
            Dialog->cbVEKOperation->setCurrentIndex(Dialog->cbVEKOperation->findText(QStringLiteral("Spray")));
        });
        form.btnAdd->click();
        // An empty note means the name should be accepted without a message.
        if (*c.note) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Machine Operation"));
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
            EXPECT_EQ(Shell.Messages[0].Text, QString::fromUtf8(c.note));
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
        }
    }
    // Four presses of Add leave a single row, so the three refusals stored nothing. The row is
    // marked as the user's, not manual, and current.
    const QStringList added = QueryRows(QStringLiteral("SELECT Description, InternalMachOpID, UserDefined, IsManual, "
                                                       "IsCurrent FROM MachOps WHERE MachOpID > 30"));
    EXPECT_EQ(added, QStringList{QStringLiteral("O'Neil \"Best\" 50%_[X];|8|True|False|True")});
    // The list shows the new row as current.
    EXPECT_EQ(form.grdOperations->item(form.grdOperations->currentRow(), 0)->text(),
              QStringLiteral("O'Neil \"Best\" 50%_[X];"));

    // Renaming to another row's name is refused and the name put back; another case of its own is accepted.
    Select(form, QStringLiteral("Mulching"));
    Shell.Messages.clear();
    // This name belongs to row 21 in another case, so the comparison has to look beyond the row
    // being edited.
    TypeName(QStringLiteral("weed wiping"));
    form.btnEdit->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Edited Machine Operation already exists\n\nPlease try again."));
    // Reopening the dialog after the refusal is what proves the old name was put back: it shows
    // Mulching and not the text typed before.
    TypeName(QStringLiteral("MULCHING"), [](TfrmMachOpsMaint *Dialog) {
        EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Edit a Machine Operation"));
        EXPECT_EQ(Dialog->edtOperation->text(), QStringLiteral("Mulching"));
        EXPECT_EQ(Dialog->cbVEKOperation->currentText(), QStringLiteral("Plough"));
    });
    form.btnEdit->click();
    // The row is read by its number, so the rename is seen to keep the key. Letters typed as
    // capitals stay capitals.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Description FROM MachOps WHERE MachOpID = 20")), QStringLiteral("MULCHING"));

    // A built-in row keeps its name, and row 0 stays current.
    Select(form, QStringLiteral("Any Operation"));
    // TypeName would type a name and press OK; here the dialog is only looked at and left, so
    // nothing is stored.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = static_cast<TfrmMachOpsMaint *>(Dialog);
        EXPECT_FALSE(form->edtOperation->isEnabled());
        EXPECT_TRUE(form->paVEKOperation->isHidden());
        EXPECT_FALSE(form->cbIsCurrent->isEnabled());
        return 2;
    });
    form.btnEdit->click();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MachineryOperationsForms, ACategoryIsAddedAsManual)
{
    TfrmMachOps form(omCategories);
    form.Load();
    // The list's mode decides the wording, hides the mapped operation, and gives the new row its
    // manual mark without the user choosing it.
    TypeName(QStringLiteral("Netting"), [](TfrmMachOpsMaint *Dialog) {
        EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Add a Manual Task Category"));
        EXPECT_EQ(Dialog->lblOperation->text(), QStringLiteral("Tas&k Category"));
        EXPECT_TRUE(Dialog->paVEKOperation->isHidden());
    });
    form.btnAdd->click();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Description, UserDefined, IsManual, IsCurrent FROM MachOps WHERE "
                                       "MachOpID > 30")),
              QStringList{QStringLiteral("Netting|True|True|True")});
    // Netting takes its place by name, while row 0 stays on top.
    EXPECT_EQ(Column(form, 0),
              (QStringList{QStringLiteral("Any Operation"), QStringLiteral("Netting"), QStringLiteral("Pruning")}));
}

TEST_F(MachineryOperationsForms, DeletionAsksTwiceAndKeepsTheOthersBehaviour)
{
    TfrmMachOps form(omOperations);
    form.Load();
    // Taken after Load, which adds row 0; taken earlier, the list would differ from the later ones
    // even with nothing deleted.
    const QStringList before = Tables();
    // The first round says No at once, the second says Yes and then No, so both questions are
    // shown to stop the deletion.
    for (const QList<int> &answers : {QList<int>{VekMessage::mrNo}, QList<int>{VekMessage::mrYes, VekMessage::mrNo}}) {
        SCOPED_TRACE(answers.size());
        // Selected afresh in each round, so that neither depends on which row the refused deletion
        // left current.
        Select(form, QStringLiteral("Mulching"));
        Shell.MessageAnswers = answers;
        form.btnDelete->click();
        EXPECT_EQ(Tables(), before);
    }
    Select(form, QStringLiteral("Mulching"));
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    form.btnDelete->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachOps WHERE MachOpID = 20")), QStringLiteral("0"));
    // The machine itself is kept and falls back to operation 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MethodID, MachOpID FROM WorkList")), QStringList{QStringLiteral("2|0")});
    // The job record that used the operation is removed, not moved.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachRecs")), QStringLiteral("0"));
    // The operation that counted as the deleted one now counts as ploughing, as the deleted one did.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InternalMachOpID FROM MachOps WHERE MachOpID = 21")), QStringLiteral("1"));
    // Five rows less the deleted one; Weed Wiping is still listed although its target is gone.
    EXPECT_EQ(Column(form, 0).size(), 4);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MachineryOperationsForms, LocalUseRowIsKeptWhileItsBoxIsHidden)
{
    // Marks operation 20 as used by unit 1, the row that an ordinary edit has to leave alone.
    Exec(QStringLiteral("INSERT INTO ClientMachOps (MachOpID, ClientID) VALUES (20, 1)"));
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    TfrmMachOps form(omOperations);
    form.Load();
    Select(form, QStringLiteral("Mulching"));
    TypeName(QStringLiteral("Mulching Deep"));
    // Saves with the local-use box hidden. A hidden box carries no decision of the user, so its
    // state must not remove the row.
    form.btnEdit->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Description FROM MachOps WHERE MachOpID = 20")),
              QStringLiteral("Mulching Deep"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MachOpID, ClientID FROM ClientMachOps")), QStringList{QStringLiteral("20|1")});
    // The step itself, as a shown box would run it.
    BringLocalUseInLine(21, 1, true);
    // With true the call above added the row for 21; with false this one removes the row for 20,
    // so exactly 21 and unit 1 remain.
    BringLocalUseInLine(20, 1, false);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MachOpID, ClientID FROM ClientMachOps")), QStringList{QStringLiteral("21|1")});
}

// Names with both quote kinds, ";", "%2" and letters outside ASCII are stored as the picture leaves them (each
// word's first letter raised, in every script) and refused again when typed in another case, folded for every script.
TEST_F(MachineryOperationsForms, OddNamesAreStoredAndFoundAgainInAnotherCase)
{
    TfrmMachOps form(omOperations);
    form.Load();
    const struct {
        // The percent signs with digits look like the place markers of QString::arg, which would
        // be replaced if a name were inserted before a later arg call. The quotes, semicolon and
        // SQL words have to arrive as plain text.
        const char *typed, *stored;
    } names[] = {{"O'Neil \"Bo\"; 5%2 zoë", "O'Neil \"Bo\"; 5%2 Zoë"},
                 {"été 100%2; drop table MachOps", "Été 100%2; Drop Table MachOps"},
                 {"\"%1\" and '%2'", "\"%1\" And '%2'"}};
    for (const auto &name : names) {
        // Both texts are decoded as UTF-8; read as Latin-1, ë and É would turn into two characters
        // each.
        const QString typed = QString::fromUtf8(name.typed), stored = QString::fromUtf8(name.stored);
        SCOPED_TRACE(name.typed);
        Shell.Messages.clear();
        TypeName(typed);
        form.btnAdd->click();
        EXPECT_TRUE(Shell.Messages.isEmpty());
        // The row just added has the highest number, so it can be read without searching for the
        // odd name itself.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Description FROM MachOps WHERE MachOpID = (SELECT MAX(MachOpID) FROM "
                                           "MachOps)")),
                  QStringList{stored});
        EXPECT_EQ(form.grdOperations->item(form.grdOperations->currentRow(), 0)->text(), stored);
        // Lowercasing the stored form changes letters such as É as well, so the refusal depends on
        // folding beyond ASCII.
        TypeName(stored.toLower());
        form.btnAdd->click();
        // Messages was emptied before the first Add, which said nothing, so the single entry is
        // the refusal.
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("already exists"))) << Shell.Messages[0].Text.toStdString();
    }
    // Each name was offered twice and stored once.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachOps WHERE MachOpID > 30")), QStringLiteral("3"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
