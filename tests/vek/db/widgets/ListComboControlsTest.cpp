// Drop-down widths of the lookup and checked combos: what is measured, on which canvas, and the rows shown.
#include "platform/db/MemTable.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/db/widgets/ListControls.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QFont>
#include <QStyle>
#include <QWidget>

namespace {

int ScrollBar(QWidget *w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

TEST(ListComboControls, ALookupComboMeasuresItsDisplayFieldOnTheForm)
{
    TMemTable crops;
    crops.FieldDefs().Add(QStringLiteral("CropID"), ftInteger);
    crops.FieldDefs().Add(QStringLiteral("CropName"), ftString, 40);
    crops.CreateTable();
    crops.AppendRecord({1, QStringLiteral("wheat")});
    crops.AppendRecord({2, QStringLiteral("a much longer crop name")});
    crops.AppendRecord({3, QStringLiteral("oats")});
    crops.Last();

    QWidget form;
    QFont big = form.font();
    big.setPointSize(big.pointSize() * 3);
    form.setFont(big);
    auto *combo = new TwwDBLookupCombo(&form);
    // The combo's own font is small: the form's canvas is the one measured.
    QFont small = combo->font();
    small.setPointSize(6);
    combo->setFont(small);
    combo->resize(10, 20);
    combo->SetLookupTable(&crops);

    // No display field, or two: nothing is measured.
    EXPECT_EQ(Global::GetMaxItemWidth(combo), 0);
    combo->SetSelected({QStringLiteral("CropName\t20\tCrop"), QStringLiteral("CropID\t5\tID")});
    EXPECT_EQ(Global::GetMaxItemWidth(combo), 0);

    combo->SetSelected({QStringLiteral("CropName\t20\tCrop")});
    const int expected = form.fontMetrics().horizontalAdvance(QStringLiteral("A MUCH LONGER CROP NAME")) + ScrollBar(combo);
    EXPECT_EQ(Global::GetMaxItemWidth(combo), expected);
    EXPECT_EQ(crops.RecNo(), 1); // left on the first record

    Global::FitComboDropDownWidth(combo);
    EXPECT_EQ(combo->DropDownWidth(), expected);
    EXPECT_EQ(combo->DropDownCount(), 20);

    // Off a form, or with the table closed, the width is 0 and the drop-down falls back to 200.
    TwwDBLookupCombo loose;
    loose.resize(0, 20);
    loose.SetLookupTable(&crops);
    loose.SetSelected({QStringLiteral("CropName\t20\tCrop")});
    EXPECT_EQ(Global::GetMaxItemWidth(&loose), 0);
    crops.Close();
    EXPECT_EQ(Global::GetMaxItemWidth(combo), 0);
    combo->resize(0, 20);
    Global::FitComboDropDownWidth(combo);
    EXPECT_EQ(combo->DropDownWidth(), 200);
}

TEST(ListComboControls, ACheckedComboShowsAtMostTwentyLines)
{
    QWidget form;
    auto *combo = new TCheckedComboBox(&form);
    combo->resize(5, 20);
    for (int i = 0; i < 3; ++i)
        combo->addItem(QStringLiteral("Item %1").arg(i));
    combo->addItem(QStringLiteral("the widest item"));
    combo->SetChecked(1, true);
    EXPECT_TRUE(combo->Checked(1));
    EXPECT_FALSE(combo->Checked(0));
    // The closed box shows the ticks, whichever item the list stands on.
    combo->SetChecked(3, true);
    combo->setCurrentIndex(0);
    EXPECT_EQ(combo->CheckedText(), QStringLiteral("Item 1, the widest item"));
    combo->SetChecked(3, false);

    Global::FitComboDropDownWidth(combo);
    EXPECT_EQ(combo->DropDownLines(), 4);
    EXPECT_EQ(combo->DropDownWidth(),
              form.fontMetrics().horizontalAdvance(QStringLiteral("THE WIDEST ITEM")) + ScrollBar(combo));
    for (int i = 0; i < 30; ++i)
        combo->addItem(QString::number(i));
    Global::FitComboDropDownWidth(combo);
    EXPECT_EQ(combo->DropDownLines(), 20);

    // The pop-up menu ticks every item, then clears every one; only the items that change report a change.
    QAction *all = combo->findChild<QAction *>(QStringLiteral("mniSelectAll"));
    QAction *none = combo->findChild<QAction *>(QStringLiteral("mniDeSelectAll"));
    ASSERT_TRUE(all && none);
    EXPECT_EQ(all->text(), QStringLiteral("&Select All"));
    EXPECT_EQ(none->text(), QStringLiteral("&DeSelect All"));
    EXPECT_TRUE(combo->actions().contains(all) && combo->view()->actions().contains(none));
    int changes = 0;
    QObject::connect(combo->model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
    all->trigger();
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_TRUE(combo->Checked(i)) << i;
    EXPECT_EQ(changes, combo->count() - 1);
    none->trigger();
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_FALSE(combo->Checked(i)) << i;
    EXPECT_EQ(changes, 2 * combo->count() - 1);

    // A checked combo that lies on no form measures nothing.
    TCheckedComboBox loose;
    loose.addItem(QStringLiteral("anything"));
    EXPECT_EQ(Global::GetMaxItemWidth(&loose), 0);
}

} // namespace
