// The season view's apportioning submenu: the crop items listed for a paddock-season and each item's handler.
#include "tests/vek/paddocks/PdkYearApportionFixture.h"
#include "vek/paddocks/forms/PdkYearApportionMenu.h"

#include <QAction>
#include <QMenu>

namespace {

TEST_F(Apportion, CropItemsOnlyForCropsWithAKnownVariety)
{
    QMenu parent;
    QMenu *menu = CreateApportionMenu(&parent);
    int clicked = 0;
    const auto handler = [&](QAction *) { ++clicked; };
    // Top: wheat A (Mace) and the added C are listed, barley B without a variety is not. Hill has no crop in the
    // season: the fixed items alone, without a separator. Rebuilding replaces the crop items.
    const struct {
        int pdk;
        QStringList items;
        QList<int> tags;
    } cases[] = {
        {CF::PdkTop,
         {QStringLiteral("Wheat Mace  (A)  60 ha"), QStringLiteral("Wheat Mace  (C)  25 ha")},
         {int('A'), int('C')}},
        {CF::PdkHill, {}, {}},
        {CF::PdkTop,
         {QStringLiteral("Wheat Mace  (A)  60 ha"), QStringLiteral("Wheat Mace  (C)  25 ha")},
         {int('A'), int('C')}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pdk);
        BuildApportionMenu(menu, FirstCropItem, handler, CropListSQL(c.pdk, Season));
        const QList<QAction *> actions = menu->actions();
        ASSERT_EQ(actions.size(), 2 + (c.items.isEmpty() ? 0 : 1 + c.items.size()));
        EXPECT_EQ(actions[0]->data().toInt(), TagCropsOfPaddock);
        EXPECT_EQ(actions[1]->data().toInt(), TagPaddockOnly);
        if (c.items.isEmpty())
            continue;
        EXPECT_TRUE(actions[2]->isSeparator());
        for (int i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(actions[3 + i]->text(), c.items[i]);
            EXPECT_EQ(actions[3 + i]->data().toInt(), c.tags[i]);
        }
    }
    // Every item, the fixed ones included, runs the handler exactly once per click.
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            a->trigger();
    EXPECT_EQ(clicked, 4);
}

} // namespace
