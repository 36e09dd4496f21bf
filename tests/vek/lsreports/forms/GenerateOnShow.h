#pragma once
// A modal runner for the report selectors: each selector is shown as it opens and generated with its first
// choices; its title is noted. The runner stays until KeyForms::SetModalRunner(nullptr).

#include "vek/base/widgets/KeyForms.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>

inline void GenerateOnShow(QStringList &Seen)
{
    KeyForms::SetModalRunner([&Seen](QDialog *Form) {
        Seen << Form->windowTitle();
        Form->show();
        QApplication::processEvents();
        if (auto *generate = Form->findChild<QPushButton *>(QStringLiteral("btDoIt")))
            generate->click();
        Form->hide();
        return 2;
    });
}
