/*
 * Rewrites the captions of a form in the user's terms by walking its widgets, then its actions.
 * ApplyFormTerminology is the entry point, normally reached through the ovGlobal event that
 * InstallFormTerminologyHook sets. It sends each child widget to ControlStep, which treats grids,
 * lists and charts itself and leaves the other controls to TextAndHint. Texts are read and written
 * back through Replace, while menu captions first lose their shortcut markers in
 * ApplyMenuCaptionTerminology. The terms are derived before the walk and remembered as the
 * previous ones after it, so that order matters.
 */
#include "vek/base/widgets/FavouriteReplay.h"
#include "vek/shell/FormTerminology.h"

#include "lib/ovglob/GlobalTools.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/charts/ChartView.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/TerminologyWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace FormTerminology {

// The test looks for the class name inside this text, so a class whose name is merely a fragment
// of a listed one is left out too.
const QString ExcludedForms = QStringLiteral(
    "Tpt_BackupProgressForm,Tpt_RestoreProgressForm,Tpt_BackupDataForm,TRestoreDatasetOptions,TfrmLogData,"
    "TfrmLogOutData,TfrmLogOutCurrent,TfrmImportFromMaster,TXMLProgressForm,TfrmSelectAClient,TfrmSelectABudget,"
    "TfmSel_CreateClient,TfrmClientMaint,TfrmBudgetMaint,TfrmSendEmail,TDataMaintenance,TfrmConnection,"
    "TNewExistingMobFrm,TAddFrm");


} // namespace FormTerminology

namespace {

// Calls the setter only when the terminology changed the text, so a repeated pass over a finished
// form sets nothing and causes no needless repaint or change signal.
template <typename Get, typename Set>
void Replace(const QString &FormClass, Get get, Set set)
{
    QString text = get();
    if (Global::ApplyTerminology(FormClass, text))
        set(text);
}

void ControlStep(QWidget *C, const QString &FormClass);

// Picks the caption by the first widget type that matches; a tab widget has one caption per tab.
// The tool tip is treated for every control that gets here, whatever its type.
void TextAndHint(QWidget *C, const QString &FormClass)
{
    if (auto *l = qobject_cast<QLabel *>(C))
        Replace(FormClass, [l] { return l->text(); }, [l](const QString &t) { l->setText(t); });
    else if (auto *b = qobject_cast<QAbstractButton *>(C))
        Replace(FormClass, [b] { return b->text(); }, [b](const QString &t) { b->setText(t); });
    else if (auto *g = qobject_cast<QGroupBox *>(C))
        Replace(FormClass, [g] { return g->title(); }, [g](const QString &t) { g->setTitle(t); });
    else if (auto *p = qobject_cast<TovCustomPanel *>(C))
        Replace(FormClass, [p] { return p->Caption(); }, [p](const QString &t) { p->SetCaption(t); });
    else if (auto *tabs = qobject_cast<QTabWidget *>(C))
        for (int i = 0; i < tabs->count(); ++i)
            Replace(FormClass, [tabs, i] { return tabs->tabText(i); }, [tabs, i](const QString &t) { tabs->setTabText(i, t); });
    // Edits and combo boxes hold the user's data, not captions: their text is left alone.
    Replace(FormClass, [C] { return C->toolTip(); }, [C](const QString &t) { C->setToolTip(t); });
}

// Goes depth first, children before the control itself. Child widgets that are windows of their
// own are skipped, as they are separate forms with their own class name.
void ControlStep(QWidget *C, const QString &FormClass)
{
    for (QObject *child : C->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            ControlStep(w, FormClass);
    // These hold text that is not a caption. The test comes after the loop, so their child widgets
    // have still been visited.
    if (qobject_cast<QPlainTextEdit *>(C) || qobject_cast<QTextEdit *>(C) || Global::IsFarmPaddockInfoControl(C))
        return;
    if (auto *grid = dynamic_cast<TStringGrid *>(C)) {
        for (int row = 0; row < grid->FixedRows(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                Replace(FormClass, [=] { return grid->Cells(col, row); }, [=](const QString &t) { grid->SetCells(col, row, t); });
        // Cells that are in both a fixed row and a fixed column pass through twice: with one of
        // each, cell (0, 0) does. The second pass relies on rewritten text being left alone.
        for (int col = 0; col < grid->FixedCols(); ++col)
            for (int row = 0; row < grid->RowCount(); ++row)
                Replace(FormClass, [=] { return grid->Cells(col, row); }, [=](const QString &t) { grid->SetCells(col, row, t); });
    } else if (auto *list = qobject_cast<QTreeWidget *>(C)) {
        QTreeWidgetItem *header = list->headerItem();
        for (int col = 0; header && col < header->columnCount(); ++col)
            Replace(FormClass, [=] { return header->text(col); }, [=](const QString &t) { header->setText(col, t); });
    } else if (auto *dbGrid = qobject_cast<TDBGrid *>(C)) {
        // The headings come from the fields, so their display labels are changed, not the grid. A
        // grid without a source or dataset has nothing to change.
        TDataSource *source = dbGrid->DataSource();
        TDataSet *data = source ? source->DataSet() : nullptr;
        for (int i = 0; data && i < data->FieldCount(); ++i) {
            TField *f = data->Field(i);
            Replace(FormClass, [f] { return f->DisplayLabel(); }, [f](const QString &t) { f->SetDisplayLabel(t); });
        }
        dbGrid->viewport()->update();
    } else if (auto *chartView = qobject_cast<TChartView *>(C)) {
        TChart *chart = &chartView->Chart();
        for (int line = 0; line < chart->Title.size(); ++line)
            Replace(FormClass, [=] { return chart->Title[line]; }, [=](const QString &t) { chart->Title[line] = t; });
        for (TChartAxis *axis : {&chart->LeftAxis(), &chart->RightAxis(), &chart->TopAxis(), &chart->BottomAxis(),
                                 &chart->DepthAxis})
            Replace(FormClass, [axis] { return axis->Title; }, [axis](const QString &t) { axis->Title = t; });
        // The titles were assigned directly to the chart's members, so the view is asked to
        // repaint.
        chartView->update();
    } else {
        TextAndHint(C, FormClass);
    }
}

} // namespace

namespace FormTerminology {

// Terms are matched against text free of shortcut markers. "Farm && &Paddock" is first protected,
// then stripped and restored to "Farm && Paddock". When no term applies, Caption keeps its
// original text with the shortcut.
bool ApplyMenuCaptionTerminology(const QString &FormClass, QString &Caption)
{
    QString text = Caption;
    text.replace(QStringLiteral("&&"), AmpersandPlaceholder);
    text.remove(QLatin1Char('&'));
    text.replace(AmpersandPlaceholder, QStringLiteral("&&"));
    if (!Global::ApplyTerminology(FormClass, text))
        return false;
    Caption = text;
    return true;
}

void ApplyFormTerminology(QWidget *Control)
{
    if (!Control)
        return;
    Global::DeriveFarmPaddockTermForms();
    QWidget *form = Control->window();
    if (!form)
        return;
    // Done before the exclusion test, so a favourite's replay sees the excluded forms as well.
    FavouriteReplay::TakeOverActivation(form);
    const QString formClass = QString::fromLatin1(form->metaObject()->className());
    if (ExcludedForms.contains(formClass))
        return;
    // The window title of this class is left alone, while its controls and actions are still
    // treated.
    if (!QStringLiteral("TScafoldForm").contains(formClass))
        Replace(formClass, [form] { return form->windowTitle(); }, [form](const QString &t) { form->setWindowTitle(t); });
    for (QObject *child : form->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            ControlStep(w, formClass);
    // Menu items and pop-up menu items: every action below the form.
    for (QAction *action : form->findChildren<QAction *>()) {
        if (action->isSeparator())
            continue;
        QString caption = action->text();
        if (ApplyMenuCaptionTerminology(formClass, caption))
            action->setText(caption);
        // The status tip is tested on its own, even when the caption did not change.
        Replace(formClass, [action] { return action->statusTip(); }, [action](const QString &t) { action->setStatusTip(t); });
    }
    // Comes last, since the walk compares against the terms in use before; an excluded form
    // returns earlier and does not get here.
    Global::RememberTermsAsPrevious();
}

// Does nothing until ovGlobal exists, so it must be called after that object is made. OnExecute is
// assigned outright, so removing the hook leaves the event empty.
void InstallFormTerminologyHook(bool Install)
{
    if (!ovGlobal)
        return;
    if (Install)
        ovGlobal->OnExecute = [](QWidget *sender) { ApplyFormTerminology(sender); };
    else
        ovGlobal->OnExecute = nullptr;
}

} // namespace FormTerminology
