/*
 * Runs a rewriting function over the visible texts of one control and stores the texts that
 * changed. The public functions differ in the rewriter they hand to ForEachText, which finds the
 * control's type by casts and knows where that type keeps its texts. A rewriter edits the string
 * in place and returns whether to store it, so an unchanged text causes no setter call. Child
 * controls are not visited; the caller passes each component itself.
 */
#include "vek/db/widgets/TerminologyWidgets.h"

#include "lib/ovglob/MultiOutline.h"
#include "vek/db/Terminology.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include <functional>

namespace {

// Each text of a component through Rewrite; Set receives the texts that changed.
void ForEachText(QObject *Component, const std::function<bool(QString &)> &Rewrite)
{
    if (auto *label = qobject_cast<QLabel *>(Component)) {
        QString text = label->text();
        if (Rewrite(text))
            label->setText(text);
    } else if (auto *action = qobject_cast<QAction *>(Component)) {
        QString text = action->text();
        if (Rewrite(text))
            action->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(Component)) {
        QString text = group->title();
        if (Rewrite(text))
            group->setTitle(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(Component)) {
        const int selected = combo->currentIndex();
        // The destructor puts the selection back when the branch is left, even if Rewrite throws.
        // It matters when a slot reacting to a changed item moves the current index; an index of
        // -1 restores "nothing selected".
        struct TReselect {
            QComboBox *Combo;
            int Index;
            ~TReselect()
            {
                if (Combo->currentIndex() != Index)
                    Combo->setCurrentIndex(Index);
            }
        } reselect{combo, selected};
        for (int i = 0; i < combo->count(); ++i) {
            QString text = combo->itemText(i);
            if (Rewrite(text))
                combo->setItemText(i, text);
        }
    } else if (auto *list = qobject_cast<QListWidget *>(Component)) {
        const int selected = list->currentRow();
        struct TReselect {
            QListWidget *List;
            int Row;
            ~TReselect()
            {
                if (List->currentRow() != Row)
                    List->setCurrentRow(Row);
            }
        } reselect{list, selected};
        for (int i = 0; i < list->count(); ++i) {
            QString text = list->item(i)->text();
            if (Rewrite(text))
                list->item(i)->setText(text);
        }
    } else if (auto *outline = dynamic_cast<TCustomMultiOutline *>(Component)) {
        // Outline nodes are numbered from 1, unlike the combo and list items above, so the last
        // index is ItemCount itself.
        for (int i = 1; i <= outline->ItemCount(); ++i) {
            TOutlineNode *node = outline->Items(i);
            QString text = node->Text;
            if (Rewrite(text))
                node->SetText(text);
        }
    }
}

} // namespace

namespace Global {

bool IsFarmPaddockInfoControl(const QObject *Control)
{
    // The name is searched for inside the list, not the other way round. An empty name would be
    // found in any string, so it is ruled out first.
    return Control && !Control->objectName().isEmpty() &&
           QStringLiteral("PdkInfo,FarmInfo").contains(Control->objectName(), Qt::CaseInsensitive);
}

void ApplyTerminologyToComponent(const QString &FormName, QObject *Component, bool StripMarker)
{
    if (!Component || IsFarmPaddockInfoControl(Component))
        return;
    ForEachText(Component, [&](QString &Text) {
        if (!ApplyTerminology(FormName, Text))
            return false;
        // Reached after a successful rewrite, so a text that ApplyTerminology leaves alone keeps
        // any marker it has.
        if (StripMarker)
            Text.remove(TerminologyMarker);
        return true;
    });
}

void ObjectToMeasurementSystem(QObject *Component)
{
    ForEachText(Component, [](QString &Text) {
        const QString converted = TextToMeasurementSystem(Text);
        if (converted == Text)
            return false;
        Text = converted;
        return true;
    });
}

void ApplyOtherCostTermsToComponent(QObject *Component)
{
    ForEachText(Component, [](QString &Text) {
        const QString rewritten = ApplyOtherCostTerms(Text);
        if (rewritten == Text)
            return false;
        Text = rewritten;
        return true;
    });
}

} // namespace Global
