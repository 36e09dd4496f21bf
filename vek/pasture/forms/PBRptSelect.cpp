/*
 * Lets the user pick a report and paddocks and then runs the report on the plan in memory.
 * T_ReportSelector provides the lists, the area tree and the flow; each override calls the base
 * method first and then adds the plan's part. When the report is started, the ticked paddock names
 * go to RunPBPaddockReport, where an empty list stands for all paddocks.
 */
#include "vek/pasture/forms/PBRptSelect.h"

#include "lib/ovcont/ovTreeView.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/pasture/PBClasses.h"
#include "vek/pasture/forms/PBPdkRpt.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidgetItem>

using namespace PB_Classes;

namespace {
// Used to add the entry, to find it and to recognise it when the report is started, so the three
// cannot drift apart.
const QString PaddockReport = QStringLiteral("Paddock Report");
} // namespace

TfmPBPdkSRSelect::TfmPBPdkSRSelect(TMasterObj *Master, QWidget *Parent) : T_ReportSelector(Parent), FMaster(Master)
{
    setObjectName(QStringLiteral("fmPBPdkSRSelect"));
    setWindowTitle(QStringLiteral("Pasture Budget Reports"));
    cbReportList->addItem(PaddockReport);
}

void TfmPBPdkSRSelect::FormShow()
{
    T_ReportSelector::FormShow();
    const int at = cbReportList->findText(PaddockReport);
    {
        // Signals are held back so that selecting the entry does not run the change handler, which
        // is then called once below. The direct call is needed anyway, as an index that does not
        // change would emit nothing.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(at);
    }
    cbReportListChange();
}

void TfmPBPdkSRSelect::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    // Index 0 and an empty selection (-1) both disable the item list and its three buttons; an
    // entry further down would enable them.
    const bool items = cbReportList->currentIndex() > 0;
    for (QWidget *w : {static_cast<QWidget *>(AvailableItems), static_cast<QWidget *>(SelectAll),
                       static_cast<QWidget *>(DeSelectAll), static_cast<QWidget *>(Invert)})
        w->setEnabled(items);
    QPalette palette = AvailableItems->palette();
    // The grey background shows that the list is out of use; the application's own base colour
    // comes back when it is enabled.
    palette.setColor(QPalette::Base, items ? QApplication::palette().color(QPalette::Base) : QColor(0xC0, 0xC0, 0xC0));
    AvailableItems->setPalette(palette);
}

void TfmPBPdkSRSelect::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    // The stock classes replace whatever the base method put in the list, so they have to be
    // filled in after it.
    if (Second)
        FillStockClasses();
}

void TfmPBPdkSRSelect::FillStockClasses()
{
    AvailableItems->clear();
    for (int i = 0; i < FMaster->Budgets.Count(); ++i) {
        const TBudgetObj *b = FMaster->Budgets.GetItem(i);
        auto *item = new QListWidgetItem(b->StockClass, AvailableItems);
        item->setData(Qt::UserRole, b->StockClassID);
    }
}

QStringList TfmPBPdkSRSelect::GetSelectedPaddockNames() const
{
    QStringList names;
    // Only the lowest nodes count, so a ticked node that has children adds no name of its own,
    // just those of its ticked leaves.
    for (QTreeWidgetItem *node : tvAvailableAreas->GetLowestNodeList())
        if (tvAvailableAreas->NodeIsSelected(node))
            names << node->text(0);
    names.sort();
    return names;
}

void TfmPBPdkSRSelect::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    // With nothing ticked this is empty, which the report takes as every paddock of the plan.
    const QStringList names = GetSelectedPaddockNames();
    if (cbReportList->currentText() == PaddockReport)
        PB_PdkRpt::RunPBPaddockReport(FMaster, names);
}

namespace PB_RptSelect {

void ShowPBReportSelector(TMasterObj *Master)
{
    auto form = T_ReportSelector::Create<TfmPBPdkSRSelect>(Master, QApplication::activeWindow());
    form->SelectorKind = 1;
    KeyForms::ShowModal(form.get());
}

} // namespace PB_RptSelect
