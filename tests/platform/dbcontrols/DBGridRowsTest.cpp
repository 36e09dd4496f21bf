// The data grid's rows as a person lives them: only mouse clicks and keys act on the grid here; the set-up and the
// checks read the table.
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class GridRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Name"), ftString, 30);
        table.FieldDefs().Add(QStringLiteral("Area"), ftFloat);
        table.FieldDefs().Add(QStringLiteral("Kind"), ftInteger);
        table.CreateTable();
        source.SetDataSet(&table);
        auto *layout = new QVBoxLayout(&window);
        grid = new TDBGrid(&window);
        grid->SetDataSource(&source);
        grid->SetOptions(grid->Options() | dgEnterToTab);
        grid->OnEditError = [this](TDBGrid *, const QString &message) { errors << message; };
        other = new QLineEdit(&window);
        // The navigator's Post: a tool button takes no focus from the grid.
        post = new QToolButton(&window);
        QObject::connect(post, &QToolButton::clicked, [this] {
            try {
                table.Post();
            } catch (const EAbort &) {
            } catch (const Exception &e) {
                errors << e.Message();
            }
        });
        layout->addWidget(grid);
        layout->addWidget(other);
        layout->addWidget(post);
        window.resize(640, 300);
    }
    void Rows(const QList<QVariantList> &rows)
    {
        for (const QVariantList &r : rows)
            table.AppendRecord(r);
        table.First();
    }
    void Show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QPoint Cell(int Row, int Column) const { return grid->visualRect(grid->model()->index(Row, Column)).center(); }
    void Click(int Row, int Column) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Cell(Row, Column)); }
    // Keys go where a person's keys go: to an open drop-down list, else to the widget with the focus.
    static void Key(Qt::Key K, Qt::KeyboardModifiers M = {})
    {
        QWidget *to = QApplication::activePopupWidget();
        if (to && to->focusWidget())
            to = to->focusWidget();
        QTest::keyClick(to ? to : QApplication::focusWidget(), K, M);
        QApplication::processEvents();
    }
    static void Type(const QString &Text)
    {
        for (const QChar c : Text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QString Shown(int Row, int Column) const { return grid->model()->index(Row, Column).data().toString(); }
    QString Indicator(int Row) const { return grid->model()->headerData(Row, Qt::Vertical).toString(); }
    QStringList Names()
    {
        QStringList names;
        for (int r = 1; r <= table.RecordCount(); ++r) {
            table.SetRecNo(r);
            names << table.FieldByName(QStringLiteral("Name"))->AsString();
        }
        return names;
    }
    TMemTable table;
    TDataSource source;
    QWidget window;
    TDBGrid *grid = nullptr;
    QLineEdit *other = nullptr;
    QToolButton *post = nullptr;
    QStringList errors;
};

} // namespace

TEST_F(GridRows, AnEmptyGridStartsItsFirstRowFromTheKeyboardAndEnterPastTheLastCellPostsIt)
{
    Show();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_TRUE(grid->hasFocus());
    Type(QStringLiteral("Flat"));
    EXPECT_EQ(table.State(), dsInsert);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(Indicator(0), QStringLiteral("*"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("Flat"));
    Type(QStringLiteral("12.5"));
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    // Past the last cell the row is posted and, the grid taking new rows, the next one starts.
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.State(), dsInsert);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Nobody types into it: Esc closes its editor, Esc again gives it up.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Flat"));
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("Area"))->AsFloat(), 12.5);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridRows, TypingEditsARowAndLeavingItByKeyOrClickPostsIt)
{
    Rows({{QStringLiteral("Creek"), 1.0}, {QStringLiteral("Hill"), 2.0}, {QStringLiteral("Swamp"), 3.0}});
    Show();
    Click(1, 0);
    EXPECT_EQ(Indicator(1), QStringLiteral("\u25B6"));
    Type(QStringLiteral("Ridge"));
    EXPECT_EQ(table.State(), dsEdit);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Indicator(1), QStringLiteral("I"));
    Type(QStringLiteral("7"));
    Key(Qt::Key_Up);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Creek"), QStringLiteral("Ridge"), QStringLiteral("Swamp")}));
    table.SetRecNo(2);
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("Area"))->AsFloat(), 7);

    // A click on another row posts too.
    Click(2, 0);
    Type(QStringLiteral("Marsh"));
    Click(0, 1);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Names().at(2), QStringLiteral("Marsh"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridRows, InsertShowsTheNewRowAtTheCursorAndDownOnTheLastRowAppends)
{
    Rows({{QStringLiteral("Creek"), 1.0}, {QStringLiteral("Hill"), 2.0}});
    Show();
    Click(1, 0);
    Key(Qt::Key_Insert);
    // The new row stands before the row it was inserted at; no row is hidden by it.
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(Indicator(1), QStringLiteral("*"));
    EXPECT_EQ(Shown(0, 0), QStringLiteral("Creek"));
    EXPECT_EQ(Shown(1, 0), QString());
    EXPECT_EQ(Shown(2, 0), QStringLiteral("Hill"));
    Type(QStringLiteral("Flat"));
    Key(Qt::Key_Down);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Creek"), QStringLiteral("Flat"), QStringLiteral("Hill")}));

    // Down on the last row: a new row at the end, current, the others all shown.
    Click(2, 1);
    Key(Qt::Key_Down);
    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(3, 1));
    EXPECT_EQ(Indicator(3), QStringLiteral("*"));
    EXPECT_EQ(Shown(2, 0), QStringLiteral("Hill"));
    // Down again on a row nobody typed into does nothing; Up gives it up.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.State(), dsBrowse);

    // A new row left for another control of the window goes as well.
    Click(2, 0);
    Key(Qt::Key_Down);
    ASSERT_EQ(grid->model()->rowCount(), 4);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(GridRows, ARefusedPostKeepsTheRowAndItsTypingAndSaysWhyASilentAbortSaysNothing)
{
    Rows({{QStringLiteral("Creek"), 1.0}});
    bool silent = false;
    table.BeforePost = [&](TDataSet *ds) {
        if (ds->FieldByName(QStringLiteral("Area"))->IsNull())
            throw EDatabaseError(QStringLiteral("Field 'Area' must have a value"));
        if (silent)
            throw EAbort();
    };
    Show();
    Click(0, 0);
    Key(Qt::Key_Down);
    Type(QStringLiteral("Flat"));
    Key(Qt::Key_Up);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Field 'Area' must have a value")});
    EXPECT_EQ(table.State(), dsInsert);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(Shown(1, 0), QStringLiteral("Flat"));
    EXPECT_EQ(Shown(0, 0), QStringLiteral("Creek"));

    // The navigator's Post takes what the open cell editor holds; a silent abort shows no message.
    silent = true;
    Key(Qt::Key_Tab);
    Type(QStringLiteral("4"));
    QTest::mouseClick(post, Qt::LeftButton);
    EXPECT_EQ(table.State(), dsInsert);
    EXPECT_EQ(Shown(1, 1), QStringLiteral("4"));
    Key(Qt::Key_Up);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    silent = false;
    QTest::mouseClick(post, Qt::LeftButton);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Creek"), QStringLiteral("Flat")}));
}

TEST_F(GridRows, EscTakesBackTheCellThenTheRow)
{
    Rows({{QStringLiteral("Creek"), 1.0}, {QStringLiteral("Hill"), 2.0}});
    Show();
    Click(0, 0);
    Type(QStringLiteral("X"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("Creek"));
    Key(Qt::Key_Tab);
    Type(QStringLiteral("9"));
    Key(Qt::Key_Tab);
    // The first Esc closes the editor Tab opened on the next cell, the second takes back the row.
    Key(Qt::Key_Escape);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(Shown(0, 1), QStringLiteral("9"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Shown(0, 1), QStringLiteral("1"));
    // A new row given up with Esc disappears.
    Click(1, 0);
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Flat"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Creek"), QStringLiteral("Hill")}));
}

TEST_F(GridRows, ADropDownColumnOpensByMouseAndKeyboardAndStoresTheChoice)
{
    Rows({{QStringLiteral("Creek"), 1.0, 1}});
    grid->SetPickList(QStringLiteral("Kind"), {{QStringLiteral("Crop"), 1}, {QStringLiteral("Pasture"), 2},
                                               {QStringLiteral("Fallow"), 3}});
    Show();
    // The list shown, as a person sees it: the drop-down open over the grid.
    const auto list = []() -> QAbstractItemView * {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup->findChild<QAbstractItemView *>() : nullptr;
    };
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Cell(0, 2));
    QApplication::processEvents();
    QAbstractItemView *shown = list();
    ASSERT_NE(shown, nullptr);
    const QModelIndex pasture = shown->model()->index(1, 0);
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualRect(pasture).center());
    QApplication::processEvents();
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Kind"))->AsInteger(), 2);
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->CellText(grid->model()->index(0, 2)), QStringLiteral("Pasture"));

    // The keyboard: F4 drops the list, Down and Enter choose.
    Click(0, 2);
    Key(Qt::Key_F4);
    ASSERT_NE(list(), nullptr);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Kind"))->AsInteger(), 3);
    Click(0, 0);
    Click(0, 1);
    EXPECT_EQ(table.State(), dsEdit);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Kind"))->AsInteger(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridRows, AReadOnlyColumnTakesNoTypingAndTabPassesIt)
{
    Rows({{QStringLiteral("Creek"), 1.0, 1}});
    table.FieldByName(QStringLiteral("Area"))->SetReadOnly(true);
    grid->SetOptions(grid->Options() | dgTabEditableOnly);
    Show();
    Click(0, 1);
    Type(QStringLiteral("5"));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Cell(0, 1));
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(table.State(), dsBrowse);
    Click(0, 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("Area"))->AsFloat(), 1.0);
}

TEST_F(GridRows, CtrlDeleteDeletesTheCurrentRowAndNothingOnAnEmptyGrid)
{
    Rows({{QStringLiteral("Creek"), 1.0}, {QStringLiteral("Hill"), 2.0}});
    grid->SetOptions(grid->Options() & ~dgAllowDelete);
    Show();
    Click(1, 0);
    // Without the option the key deletes nothing.
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(table.RecordCount(), 2);
    grid->SetOptions(grid->Options() | dgAllowDelete);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Creek")});
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(table.IsEmpty());
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_TRUE(errors.isEmpty());
}

// A column of choices is as wide as its widest choice in the grid's font, whether the choices come before or after
// the data, and when the columns are laid out again; shown, it stays inside the grid's width.
TEST_F(GridRows, AChoiceColumnShowsItsWidestChoiceWholeWithinTheGrid)
{
    Rows({{QStringLiteral("Creek"), 1.0, 1}});
    const QString longest = QStringLiteral("Glyphosate 450 Herbicide Concentrate");
    const auto wanted = [&] { return grid->fontMetrics().horizontalAdvance(longest); };
    grid->SetPickList(QStringLiteral("Kind"), {{QStringLiteral("Crop"), 1}, {longest, 2}});
    EXPECT_GT(grid->columnWidth(2), wanted());
    // Linked again, the columns start from the fields' display widths and the choices widen them once more.
    grid->SetDataSource(nullptr);
    grid->SetDataSource(&source);
    EXPECT_GT(grid->columnWidth(2), wanted());
    // A column without choices keeps its width from the field.
    EXPECT_EQ(grid->columnWidth(1), grid->ColumnWidthFor(table.FieldByName(QStringLiteral("Area"))->DisplayWidth()));
    // The texts of a lookup's first column count alike.
    grid->ClearPickList(QStringLiteral("Kind"));
    grid->SetDataSource(nullptr);
    grid->SetDataSource(&source);
    const int plain = grid->columnWidth(2);
    EXPECT_LT(plain, wanted());
    grid->SetLookupCombo(QStringLiteral("Kind"), QStringLiteral("Kind"), {QStringLiteral("Kind")},
                         {{{1}, {QStringLiteral("Crop")}}, {{2}, {longest}}});
    EXPECT_GT(grid->columnWidth(2), wanted());
    // In a narrow window the column is no wider than the grid's own room.
    grid->ClearLookupCombo(QStringLiteral("Kind"));
    window.resize(160, 200);
    Show();
    grid->SetDataSource(nullptr);
    grid->SetDataSource(&source);
    grid->SetPickList(QStringLiteral("Kind"), {{longest, 2}});
    EXPECT_GT(grid->columnWidth(2), plain);
    EXPECT_LE(grid->columnWidth(2), grid->viewport()->width());
}
