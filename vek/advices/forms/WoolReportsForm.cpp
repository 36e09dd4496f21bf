#include "vek/advices/forms/WoolReportsForm.h"

#include "vek/advices/forms/AdvicesForms.h"
#include "vek/advices/forms/WoolMobGroupsForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

Trep_SelectShearing::Trep_SelectShearing(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("rep_SelectShearing"));
    setWindowTitle(QStringLiteral("Wool Reports..."));
    auto *column = new QVBoxLayout(this);
    lblHeader = new QLabel(QStringLiteral("Wool Reports"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblHeader->setFont(bold);
    column->addWidget(lblHeader);
    column->addWidget(new QLabel(QStringLiteral("Step 1. Select Wool Report ..."), this));
    cbReportList = new QComboBox(this);
    cbReportList->setObjectName(QStringLiteral("cbReportList"));
    cbReportList->addItems(WoolReports::ReportEntries());
    column->addWidget(cbReportList);
    lblStep2 = new QLabel(this);
    lblStep2->setObjectName(QStringLiteral("lblStep2"));
    column->addWidget(lblStep2);
    lbShearings = new QListWidget(this);
    lbShearings->setObjectName(QStringLiteral("lbShearings"));
    lbShearings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    column->addWidget(lbShearings, 1);
    auto *choose = new QHBoxLayout;
    btnAll = new QPushButton(QStringLiteral("Select &All"), this);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnNone = new QPushButton(QStringLiteral("Select &None"), this);
    btnNone->setObjectName(QStringLiteral("btnNone"));
    choose->addWidget(btnAll);
    choose->addWidget(btnNone);
    choose->addStretch();
    column->addLayout(choose);
    const auto check = [this, column](QCheckBox *&Box, const char *Name, const QString &Caption) {
        Box = new QCheckBox(Caption, this);
        Box->setObjectName(QLatin1String(Name));
        column->addWidget(Box);
    };
    check(cbSummaryOnly, "cbSummaryOnly", QStringLiteral("&Summary Report Only"));
    check(cbExcludeCrutching, "cbExcludeCrutching", QStringLiteral("Exclude Crutching Tallies"));
    check(cbGroupShearings, "cbGroupShearings", QStringLiteral("Group Shearings"));
    cbExcludeCrutching->setChecked(true);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btDoIt = new QPushButton(QStringLiteral("&Generate Report"), this);
    btDoIt->setObjectName(QStringLiteral("btDoIt"));
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    bar->addWidget(btDoIt);
    bar->addWidget(btClose);
    column->addLayout(bar);
    resize(420, 460);

    connect(cbReportList, &QComboBox::currentIndexChanged, this, [this] {
        AdvicesForms::Guarded(QStringLiteral("Trep_SelectShearing.cbReportListChange()"),
                              [this] { cbReportListChange(); });
    });
    connect(btnAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(btDoIt, &QPushButton::clicked, this, [this] {
        AdvicesForms::Guarded(QStringLiteral("Trep_SelectShearing.btDoItClick()"), [this] { btDoItClick(); });
    });
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    cbReportListChange();
}

void Trep_SelectShearing::cbReportListChange()
{
    const int report = cbReportList->currentIndex();
    int was = -1;
    for (int i = 0; i < lbShearings->count() && was < 0; ++i)
        if (lbShearings->item(i)->isSelected())
            was = i;
    cbExcludeCrutching->setVisible(report == WoolReports::wrMobCuts);
    cbGroupShearings->setVisible(report == WoolReports::wrMobCuts);
    const bool supers = report == WoolReports::wrSuperSummary;
    lblStep2->setText(supers ? QStringLiteral("Step 2. Select Super Summaries to include ...")
                             : QStringLiteral("Step 2. Select Shearings to include ..."));
    if (report == WoolReports::wrTypeRatios)
        cbSummaryOnly->setChecked(false);
    cbSummaryOnly->setEnabled(report != WoolReports::wrTypeRatios);
    FEntries = WoolReports::SelectorEntries(report);
    lbShearings->setUpdatesEnabled(false);
    lbShearings->clear();
    for (const WoolReports::TEntry &e : FEntries)
        lbShearings->addItem(e.Text);
    if (lbShearings->count() > 0)
        lbShearings->item(was >= 0 && was < lbShearings->count() ? was : 0)->setSelected(true);
    lbShearings->setUpdatesEnabled(true);
}

void Trep_SelectShearing::SelectAll(bool Selected)
{
    lbShearings->setUpdatesEnabled(false);
    for (int i = 0; i < lbShearings->count(); ++i)
        lbShearings->item(i)->setSelected(Selected);
    lbShearings->setUpdatesEnabled(true);
}

bool Trep_SelectShearing::btDoItClick()
{
    const int report = cbReportList->currentIndex();
    QList<int> rows;
    for (int i = 0; i < lbShearings->count(); ++i)
        if (lbShearings->item(i)->isSelected())
            rows << i;
    Selection = WoolReports::SelectionOf(FEntries, rows);
    if (Selection.isEmpty()) {
        VekMessage::ShowMessageBox(QStringLiteral("Wool Reports"), QStringLiteral("Please Note"),
                                   WoolReports::EmptySelectionText(report), VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    WoolReports::TOptions options;
    options.SummaryOnly = cbSummaryOnly->isChecked() && report != WoolReports::wrTypeRatios;
    options.ExcludeCrutching = cbExcludeCrutching->isChecked();
    options.GroupShearings = cbGroupShearings->isChecked();
    if (report == WoolReports::wrMobGroups) {
        WoolMobGroupsForm::ShowWoolMobGroups(Selection, options.SummaryOnly);
        return true;
    }
    const auto &preview = Registry::Entry<WoolReports::THooks>().PreviewListing;
    if (!preview)
        return false;
    WoolReports::TListing listing;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        listing = WoolReports::Build(report, Selection, options, ProgramOptions::LastInputs().IsCountry(1));
    }
    preview(listing);
    return true;
}

namespace WoolReportsForm {

void ShowWoolReports()
{
    Trep_SelectShearing form(QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

} // namespace WoolReportsForm
