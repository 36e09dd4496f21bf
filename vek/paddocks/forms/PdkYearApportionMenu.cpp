/*
 * Builds the submenu for apportioning job costs and fits it to the current paddock.
 * CreateApportionMenu makes the two fixed items in the order that ApplyApportionMenuState
 * addresses by index, and BuildApportionMenu may run again and again, replacing the crop items
 * behind them. Actions and menu pass through the caller's hands, and the caller supplies the click
 * handler.
 */
#include "vek/paddocks/forms/PdkYearApportionMenu.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace PdkYearApportion {

void ApplyApportionMenuState(QMenu *Menu, const TApportionMenuState &State)
{
    Menu->menuAction()->setVisible(State.Visible);
    Menu->setEnabled(State.Enabled);
    const QList<QAction *> actions = Menu->actions();
    if (actions.size() >= 2) {
        actions[0]->setVisible(State.CropsOfPaddockVisible);
        actions[0]->setEnabled(State.CropsOfPaddockEnabled);
        actions[1]->setVisible(State.PaddockOnlyVisible);
        actions[1]->setEnabled(State.PaddockOnlyEnabled);
    }
}

QMenu *CreateApportionMenu(QWidget *Parent)
{
    auto *menu = new QMenu(QStringLiteral("Manually Aportion Job Costs..."), Parent);
    menu->setObjectName(QStringLiteral("mniAportionCosts"));
    QAction *crops = menu->addAction(QStringLiteral("Prorata Costs to all Crops in this Paddock"));
    crops->setObjectName(QStringLiteral("AportionCostsToCrops"));
    crops->setData(TagCropsOfPaddock);
    QAction *paddock = menu->addAction(QStringLiteral("Aportion Costs to the Paddock only"));
    paddock->setObjectName(QStringLiteral("AportionCostsToPaddock"));
    paddock->setData(TagPaddockOnly);
    return menu;
}

void BuildApportionMenu(QMenu *Menu, int FirstRemovable, const std::function<void(QAction *)> &Handler,
                        const QString &SQL)
{
    QList<QAction *> actions = Menu->actions();
    for (int i = int(actions.size()) - 1; i >= FirstRemovable; --i) {
        // removeAction only detaches the item, so it is deleted as well. The list is a snapshot,
        // so its indexes hold while the menu shrinks.
        Menu->removeAction(actions[i]);
        delete actions[i];
    }
    for (int i = 0; i < std::min<int>(FirstRemovable, int(actions.size())); ++i) {
        // The fixed items outlive a rebuild. Without this disconnect a second build would make one
        // click run the handler twice.
        QObject::disconnect(actions[i], &QAction::triggered, nullptr, nullptr);
        QAction *item = actions[i];
        QObject::connect(item, &QAction::triggered, item, [Handler, item] { Handler(item); });
    }
    const QList<TApportionCrop> crops = ApportionCrops(SQL);
    // An empty crop list leaves no separator dangling below the fixed items.
    if (crops.isEmpty())
        return;
    QAction *separator = Menu->addSeparator();
    separator->setData(0);
    for (const TApportionCrop &crop : crops) {
        QAction *item = Menu->addAction(crop.Caption);
        item->setData(crop.Tag);
        QObject::connect(item, &QAction::triggered, item, [Handler, item] { Handler(item); });
    }
}

} // namespace PdkYearApportion
