#include "vek/paddocks/forms/PdkYearApportionMenu.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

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
        Menu->removeAction(actions[i]);
        delete actions[i];
    }
    for (int i = 0; i < std::min<int>(FirstRemovable, int(actions.size())); ++i) {
        QObject::disconnect(actions[i], &QAction::triggered, nullptr, nullptr);
        QAction *item = actions[i];
        QObject::connect(item, &QAction::triggered, item, [Handler, item] { Handler(item); });
    }
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    if (crops->RecordCount() == 0)
        return;
    QAction *separator = Menu->addSeparator();
    separator->setData(0);
    const QString unit = Global::GetAreaUnitShortName();
    for (crops->First(); !crops->Eof(); crops->Next()) {
        const QString code = crops->FieldByName(QStringLiteral("CropCode"))->AsString();
        QString caption = crops->FieldByName(QStringLiteral("Crop"))->AsString().trimmed();
        caption =
            QString(caption + QLatin1Char(' ') + crops->FieldByName(QStringLiteral("Variety"))->AsString()).trimmed();
        caption = QString(caption + QStringLiteral("  (") + code + QLatin1Char(')')).trimmed();
        caption = QString(caption + QStringLiteral("  ") + crops->FieldByName(QStringLiteral("Area"))->DisplayText() +
                          QLatin1Char(' ') + unit)
                      .trimmed();
        QAction *item = Menu->addAction(caption);
        item->setData(code.isEmpty() ? 0 : int(code.at(0).unicode()));
        QObject::connect(item, &QAction::triggered, item, [Handler, item] { Handler(item); });
    }
}

} // namespace PdkYearApportion
