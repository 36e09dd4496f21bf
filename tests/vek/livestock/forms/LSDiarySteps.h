#pragma once
// Reading and choosing in the livestock diary as a user does: the date list's texts and a line by its item.

#include "vek/livestock/forms/LSDiaryForm.h"

#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace LSDiarySteps {

// The month nodes and, each as "-" and its text, their dates.
inline QStringList Dates(TLS_DiaryForm *F)
{
    QStringList texts;
    for (int m = 0; m < F->DateList->topLevelItemCount(); ++m) {
        texts << F->DateList->topLevelItem(m)->text(0);
        for (int d = 0; d < F->DateList->topLevelItem(m)->childCount(); ++d)
            texts << QStringLiteral("-") + F->DateList->topLevelItem(m)->child(d)->text(0);
    }
    return texts;
}

// Selects the grid row whose item text starts with Item.
inline void SelectRow(TLS_DiaryForm *F, const QString &Item)
{
    for (int r = 0; r < F->RecList->rowCount(); ++r)
        if (F->RecList->item(r, 5) && F->RecList->item(r, 5)->text().startsWith(Item)) {
            F->RecList->selectRow(r);
            return;
        }
    ADD_FAILURE() << "no row " << Item.toStdString();
}

} // namespace LSDiarySteps
