// The option-box toolbar button: its own menu from texts, a taken-over menu, captions and item indexes.

#include "vek/shell/OptionBox97.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

TEST(OptionBox97Test, ItemsBuildItsOwnMenu)
{
    TOptionBox97 box;
    box.SetItems({"One", "Two", "Three"});
    QStringList events;
    box.OnItemSelected = [&](QObject *Sender) {
        EXPECT_EQ(Sender, &box);
        events.append(QStringLiteral("selected %1 %2").arg(box.ItemIndex()).arg(box.text()));
    };
    box.Loaded();
    ASSERT_NE(box.DropDownMenu(), nullptr);
    const QList<QAction *> items = box.DropDownMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[i]->property("Tag").toInt(), i);
    EXPECT_TRUE(box.DropDownArrow());
    items[1]->trigger();
    EXPECT_EQ(events, QStringList({"selected 1 Two"}));

    // Changing the texts rebuilds the menu.
    box.SetItems({"A", "B"});
    ASSERT_EQ(box.DropDownMenu()->actions().size(), 2);
    EXPECT_EQ(box.DropDownMenu()->actions()[1]->text(), QStringLiteral("B"));
}

TEST(OptionBox97Test, TakenOverMenuKeepsItsItemHandlersAfterTheButtonsOwnSteps)
{
    QMenu menu;
    QAction *first = menu.addAction(QStringLiteral("First"));
    QAction *second = menu.addAction(QStringLiteral("Second"));
    TOptionBox97 box;
    box.SetDropDownMenu(&menu);
    QStringList order;
    QObject::connect(second, &QAction::triggered, [&] {
        order.append(QStringLiteral("handler %1 %2").arg(box.ItemIndex()).arg(box.text()));
    });
    box.OnItemSelected = [&](QObject *) { order.append(QStringLiteral("selected")); };
    box.Loaded();
    EXPECT_EQ(box.Items(), QStringList({"First", "Second"}));
    EXPECT_EQ(first->property("Tag").toInt(), 0);
    box.ItemClick(second);
    EXPECT_EQ(order, QStringList({"handler 1 Second", "selected"}));

    // New texts: the menu's items are replaced and all lead to the button.
    order.clear();
    box.SetItems({"X", "Y", "Z"});
    ASSERT_EQ(menu.actions().size(), 3);
    menu.actions()[2]->trigger();
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(order, QStringList({"selected"}));
}

TEST(OptionBox97Test, CaptionAndItemIndex)
{
    TOptionBox97 box;
    box.SetItems({"One", "Two"});
    box.SetItemIndex(1); // while being read from the form: no caption yet
    EXPECT_EQ(box.text(), QString());
    box.Loaded();
    EXPECT_EQ(box.text(), QStringLiteral("Two"));
    box.SetItemIndex(-1);
    EXPECT_EQ(box.text(), QString());
    try {
        box.SetItemIndex(5);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ItemIndex out of bounds"));
    }
    EXPECT_EQ(box.ItemIndex(), -1) << "nothing stored when it raised";

    // Without caption changes (the main window's buttons) an index never raises and the caption stays.
    box.setText(QStringLiteral("Tests"));
    box.SetChangeCaptionOnSelect(false);
    box.SetItemIndex(9);
    EXPECT_EQ(box.ItemIndex(), 9);
    box.DropDownMenu()->actions()[0]->trigger();
    EXPECT_EQ(box.text(), QStringLiteral("Tests"));
    EXPECT_EQ(box.ItemIndex(), 0);
}

TEST(OptionBox97Test, EmptyMenuGivesNoDropDown)
{
    QMenu menu;
    TOptionBox97 box;
    box.SetDropDownMenu(&menu);
    box.Loaded();
    EXPECT_EQ(box.DropDownMenu(), nullptr);
    EXPECT_FALSE(box.DropDownArrow());
}

TEST(OptionBox97Test, ClickRunsTheHandlerOnce)
{
    TOptionBox97 box;
    box.SetItems({"One"});
    int clicks = 0;
    box.OnClick = [&](QObject *) { ++clicks; };
    box.Loaded();
    box.Click();
    EXPECT_EQ(clicks, 1);
    // A menu given after loading is used as it is: its items keep their own handlers and tags.
    QMenu later;
    QAction *item = later.addAction(QStringLiteral("Later"));
    item->setProperty("Tag", 42);
    int laterRuns = 0;
    QObject::connect(item, &QAction::triggered, [&] { ++laterRuns; });
    box.SetDropDownMenu(&later);
    item->trigger();
    EXPECT_EQ(laterRuns, 1);
    EXPECT_EQ(item->property("Tag").toInt(), 42);
    EXPECT_EQ(box.ItemIndex(), -1);
}

} // namespace
