// The import value mapper window over hand-made pages: the red list of the mandatory page, the page counter and
// heading, the notes, and every way of moving items with its rules, read back into the pages.
#include "vek/inventory/forms/ImportMapperForm.h"
#include "tests/vek/support/SaveShot.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

void AddPage(TMapListItems &Lists, const char *Name, bool MustMap, const QList<QStringList> &Source,
             const QStringList &Masters)
{
    TMapListItem &p = Lists.Add(QString::fromLatin1(Name), QStringLiteral("File %1").arg(QLatin1String(Name)),
                                QStringLiteral("VEK %1").arg(QLatin1String(Name)), QString(), QString(), MustMap, true);
    TMapListItem::AddMapDefItem(&p.SourceDefItems, QStringLiteral("S"), 0, QString(), false, true, true);
    TMapListItem::AddMapDefItem(&p.MasterDefItems, QStringLiteral("M"), -1, QStringLiteral("ID"), false, true, true);
    p.ConvertStringListObjectToMapValuesObject(Source);
    for (const QString &m : Masters) {
        TMapValues v;
        v.MapValues = {m};
        v.MasterIDValues = {m.left(1)};
        p.MasterValues.append({QString(m).replace(QLatin1Char('&'), QLatin1String("&&")), v});
    }
}

class ImportMapperForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddPage(Form.MapListItems, "Crops", true, {{"wheat"}, {"barley"}, {"oats"}}, {"Wheat", "Barley & Oats", "Rye"});
        AddPage(Form.MapListItems, "Sites", false, {{"Kwinana"}}, {"Port"});
        Form.FillFormListControls();
        Form.ApplyCurrentListMappings();
        Form.UpdateNavigationButtons();
        Form.HighlightCurrentNote();
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }
    QStringList List() const
    {
        QStringList out;
        for (int i = 0; i < Form.lb->count(); ++i)
            out << Form.lb->item(i)->text();
        return out;
    }
    QStringList Matches() const
    {
        QStringList out;
        for (int r = 1; r < Form.grd->rowCount(); ++r)
            out << (Form.grd->item(r, 1) ? Form.grd->item(r, 1)->text() : QString());
        return out;
    }
    int Row(const char *Text) const
    {
        for (int i = 0; i < Form.lb->count(); ++i)
            if (Form.lb->item(i)->text() == QLatin1String(Text))
                return i;
        return -1;
    }
    TfmImportMultiListFieldMapper Form;
};

TEST_F(ImportMapperForm, TheMandatoryPageIsRedAndThePagesAreCountedAndCaptioned)
{
    EXPECT_EQ(Form.stMapPart->text(), "Part 1 of 2");
    EXPECT_EQ(Form.stMapOp->text(), "Match Import file's File Crops List to VEK's VEK Crops List");
    EXPECT_EQ(List(), QStringList({"barley", "oats", "wheat"})); // sorted
    EXPECT_TRUE(Form.ListShownRed());
    SaveShot(&Form, QStringLiteral("import-mapper-mandatory-page.png"));
    EXPECT_EQ(Form.grd->item(0, 0)->text(), "Master Item");
    EXPECT_EQ(Form.grd->item(0, 1)->text(), "Matched Item");
    EXPECT_EQ(Form.grd->item(2, 0)->text(), "Barley && Oats");
    EXPECT_EQ(Form.InfoMemo1->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(Form.InfoMemo2->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_FALSE(Form.btnPrev->isEnabled());
    EXPECT_TRUE(Form.btnNext->isEnabled());

    Form.MoveListItemToGrid(Row("wheat"));
    QTest::mouseClick(Form.btnNext, Qt::LeftButton);
    EXPECT_EQ(Form.stMapPart->text(), "Part 2 of 2");
    EXPECT_FALSE(Form.ListShownRed());
    EXPECT_EQ(Form.InfoMemo1->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(Form.InfoMemo2->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(Form.btnPrev->isEnabled());
    EXPECT_FALSE(Form.btnNext->isEnabled());
    // The match made on the first page was stored and comes back with it.
    EXPECT_EQ(Form.MapListItems[0].SourceValues[0].Values.MappedToIndex, 0);
    QTest::mouseClick(Form.btnPrev, Qt::LeftButton);
    EXPECT_EQ(Matches(), QStringList({"wheat", "", ""}));
    EXPECT_EQ(List(), QStringList({"barley", "oats"}));
}

TEST_F(ImportMapperForm, AnItemDoubleClickedGoesToTheFreeRowChosenInTheGrid)
{
    // The third master row ("Rye") chosen by a click, then "wheat" double-clicked: it lands there, not on row 1.
    QTest::mouseClick(Form.grd->viewport(), Qt::LeftButton, {}, Form.grd->visualItemRect(Form.grd->item(3, 0)).center());
    ASSERT_EQ(Form.grd->currentRow(), 3);
    const QPoint wheat = Form.lb->visualItemRect(Form.lb->item(Row("wheat"))).center();
    QTest::mouseClick(Form.lb->viewport(), Qt::LeftButton, {}, wheat);
    QTest::mouseDClick(Form.lb->viewport(), Qt::LeftButton, {}, wheat);
    EXPECT_EQ(Matches(), QStringList({"", "", "wheat"}));
    // The chosen row now taken, the next item goes to the first free row.
    const QPoint oats = Form.lb->visualItemRect(Form.lb->item(Row("oats"))).center();
    QTest::mouseClick(Form.lb->viewport(), Qt::LeftButton, {}, oats);
    QTest::mouseDClick(Form.lb->viewport(), Qt::LeftButton, {}, oats);
    EXPECT_EQ(Matches(), QStringList({"oats", "", "wheat"}));
}

TEST_F(ImportMapperForm, ItemsMoveByKeysButtonsAndDropsWithinTheRules)
{
    // Space on the list fills the first free row, a double-click the next.
    Form.lb->setCurrentRow(Row("oats"));
    QTest::keyClick(Form.lb, Qt::Key_Space);
    const QPoint barley = Form.lb->visualItemRect(Form.lb->item(Row("barley"))).center();
    QTest::mouseClick(Form.lb->viewport(), Qt::LeftButton, {}, barley);
    QTest::mouseDClick(Form.lb->viewport(), Qt::LeftButton, {}, barley);
    EXPECT_EQ(Matches(), QStringList({"oats", "barley", ""}));
    // Shift+Down moves the match and the selection; the last row does not move down, the first not up.
    Form.grd->setCurrentCell(1, 1);
    QTest::keyClick(Form.grd, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Matches(), QStringList({"barley", "oats", ""}));
    EXPECT_EQ(Form.grd->currentRow(), 2);
    Form.grd->setCurrentCell(3, 1);
    QTest::mouseClick(Form.btnDown, Qt::LeftButton);
    Form.grd->setCurrentCell(1, 1);
    QTest::mouseClick(Form.btnUp, Qt::LeftButton);
    EXPECT_EQ(Matches(), QStringList({"barley", "oats", ""}));
    QTest::keyClick(Form.grd, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Matches(), QStringList({"barley", "oats", ""}));
    Form.grd->setCurrentCell(2, 1);
    QTest::mouseClick(Form.btnUp, Qt::LeftButton);
    EXPECT_EQ(Matches(), QStringList({"oats", "barley", ""}));
    // Drops: not on a matched row, onto a free row, a match onto another row exchanges them.
    EXPECT_FALSE(Form.DropListItemOnRow(Row("wheat"), 1));
    EXPECT_TRUE(Form.DropListItemOnRow(Row("wheat"), 3));
    EXPECT_TRUE(Form.DropGridMatchOnRow(3, 1));
    EXPECT_EQ(Matches(), QStringList({"wheat", "barley", "oats"}));
    EXPECT_TRUE(List().isEmpty());
    // With every row taken a list item has nowhere to go; Space on the grid sends a match back.
    Form.grd->setCurrentCell(2, 1);
    QTest::keyClick(Form.grd, Qt::Key_Space);
    EXPECT_EQ(List(), QStringList({"barley"}));
    Form.StoreCurrentListMappings();
    const TMapValueList &v = Form.MapListItems[0].SourceValues; // wheat, barley, oats in file order
    EXPECT_EQ(v[0].Values.MappedToIndex, 0);
    EXPECT_EQ(v[1].Values.MappedToIndex, -1);
    EXPECT_EQ(v[2].Values.MappedToIndex, 2);
    Form.ClearAllListMappings();
    EXPECT_EQ(v[0].Values.MappedToIndex, -1);
}

// A drag from the list as the platform delivers it to the grid: entered and moved over a free row, which shows as the
// target (pictured while under way, nothing moved yet), then dropped there; a matched row, or another program's
// data, is neither offered nor taken.
TEST_F(ImportMapperForm, ADraggedItemMovesOnlyWhenDroppedOnAFreeRow)
{
    QWidget *target = Form.grd->viewport();
    const auto over = [&](int Row) { return QPointF(Form.grd->visualRect(Form.grd->model()->index(Row, 1)).center()); };
    const auto send = [&](QEvent::Type Type, const QMimeData &Data, int Row) {
        if (Type == QEvent::Drop) {
            QDropEvent e(over(Row), Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &e);
            return e.isAccepted();
        }
        QDragMoveEvent e(over(Row).toPoint(), Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier, Type);
        QApplication::sendEvent(target, &e);
        return e.isAccepted();
    };
    QMimeData oats;
    oats.setData(QStringLiteral("application/x-vek-mapper-item"), QByteArray::number(Row("oats")));
    EXPECT_TRUE(send(QEvent::DragEnter, oats, 2));
    EXPECT_TRUE(send(QEvent::DragMove, oats, 2));
    EXPECT_EQ(Form.grd->currentRow(), 2); // the target row shows
    SaveShot(&Form, QStringLiteral("import-mapper-drag.png"));
    Form.show();
    EXPECT_EQ(List(), QStringList({"barley", "oats", "wheat"}));
    EXPECT_EQ(Matches(), QStringList({"", "", ""}));
    send(QEvent::Drop, oats, 2);
    EXPECT_EQ(List(), QStringList({"barley", "wheat"}));
    EXPECT_EQ(Matches(), QStringList({"", "oats", ""}));
    // Onto the matched row nothing moves, and the drag is not offered there.
    QMimeData barley;
    barley.setData(QStringLiteral("application/x-vek-mapper-item"), QByteArray::number(Row("barley")));
    EXPECT_TRUE(send(QEvent::DragEnter, barley, 2));
    EXPECT_FALSE(send(QEvent::DragMove, barley, 2));
    EXPECT_TRUE(send(QEvent::DragMove, barley, 3));
    send(QEvent::Drop, barley, 2);
    EXPECT_EQ(List(), QStringList({"barley", "wheat"}));
    EXPECT_EQ(Matches(), QStringList({"", "oats", ""}));
    // Text from elsewhere is not taken.
    QMimeData text;
    text.setText(QStringLiteral("wheat"));
    EXPECT_FALSE(send(QEvent::DragEnter, text, 1));
    send(QEvent::Drop, text, 1);
    EXPECT_EQ(Matches(), QStringList({"", "oats", ""}));
}

} // namespace
