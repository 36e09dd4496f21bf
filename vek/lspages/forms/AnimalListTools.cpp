/*
 * Builds the Tools menu as a child of the button and returns pointers to its actions. The caller
 * connects the three selection actions itself; the five display options already report through
 * OnShow.
 */
#include "vek/lspages/forms/AnimalListTools.h"

#include "lib/ovglob/AppHooks.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

TAnimalListTools MakeAnimalListTools(QPushButton *Button, const std::function<void(int Option)> &OnShow)
{
    TAnimalListTools t;
    t.Menu = new QMenu(Button);
    t.Menu->setObjectName(QStringLiteral("popmTools"));
    t.SelectAll = t.Menu->addAction(QStringLiteral("Select All"));
    t.UnselectAll = t.Menu->addAction(QStringLiteral("Un-Select All"));
    t.Invert = t.Menu->addAction(QStringLiteral("Invert Selection"));
    t.SelectAll->setObjectName(QStringLiteral("mniSelectAll"));
    t.UnselectAll->setObjectName(QStringLiteral("mniUnselectAll"));
    t.Invert->setObjectName(QStringLiteral("mniInvert"));
    t.Menu->addSeparator();
    const char *shows[] = {"Show Nickname", "Show Other ID", "Show Tattoo", "Show Electronic ID", "Show Sex"};
    for (int i = 0; i < 5; ++i) {
        t.Show[i] = t.Menu->addAction(QLatin1String(shows[i]));
        t.Show[i]->setObjectName(QStringLiteral("mniShow%1").arg(i + 1));
        t.Show[i]->setCheckable(true);
        // The array counts from 0 and the options from 1, so Show[0] calls OnShow(1). The lambda
        // keeps its own copy of OnShow, and the connection ends with the button.
        QObject::connect(t.Show[i], &QAction::triggered, Button,
                         [OnShow, i] { AppHooks::Guarded([OnShow, i] { OnShow(i + 1); }); });
    }
    return t;
}
