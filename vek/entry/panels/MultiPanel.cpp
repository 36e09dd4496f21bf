#include "vek/entry/panels/MultiPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadWizGlobals.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

TMultiPanelForm::TMultiPanelForm(int ActivityID_, const QString &WorkTable, QWidget *Parent)
    : QWidget(Parent), ActivityID(ActivityID_), m_WorkTable(WorkTable)
{
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ovWizardPanel1);
    Body = new QVBoxLayout(ovWizardPanel1);
    DialogTitle = new QLabel(ovWizardPanel1);
    DialogTitle->setObjectName(QStringLiteral("DialogTitle"));
    QFont title = DialogTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    DialogTitle->setFont(title);
    Body->addWidget(DialogTitle);
    ChemSprayTitle = new QLabel(ovWizardPanel1);
    ChemSprayTitle->setObjectName(QStringLiteral("ChemSprayTitle"));
    ChemSprayTitle->setVisible(false);
    SeedDetailsTitle = new QLabel(ovWizardPanel1);
    SeedDetailsTitle->setObjectName(QStringLiteral("SeedDetailsTitle"));
    SeedDetailsTitle->setVisible(false);
    AllocateCosts1 = new QAction(QStringLiteral("Allocate Costs..."), this);
    AllocateCosts1->setObjectName(QStringLiteral("AllocateCosts1"));
    addAction(AllocateCosts1);

    // A new page starts from no rows: what an earlier wizard left behind is not this job's.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + m_WorkTable);
    NewRecs = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + m_WorkTable, true);
    NewRecs->OnNewRecord = [](TDataSet *) { ++WizardData().EntryRowCount; };
    NewRecs->BeforeCancel = [](TDataSet *DataSet) {
        if (DataSet->State() == dsInsert)
            --WizardData().EntryRowCount;
    };
    NewRecs->AfterDelete = [this](TDataSet *) {
        --WizardData().EntryRowCount;
        RowsChanged();
    };
    NewRecs->AfterPost = [this](TDataSet *) { RowsChanged(); };

    ovWizardPanel1->OnPost = [this](QObject *) { SaveRecords(); };
    // Rows of a page that is dropped (Cancel) no longer count.
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        if (NewRecs && NewRecs->Active())
            NewRecs->Close();
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM ") + m_WorkTable);
    };
}

TMultiPanelForm::~TMultiPanelForm() = default;

TDataSet *TMultiPanelForm::FindEntryDataset(const QString &Name) const
{
    return Name.compare(QLatin1String("NewRecs"), Qt::CaseInsensitive) == 0 ? NewRecs.get() : nullptr;
}
