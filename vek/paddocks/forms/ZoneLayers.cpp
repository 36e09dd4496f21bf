#include "vek/paddocks/forms/ZoneLayers.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Settings.h"
#include "vek/base/widgets/KeyForms.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TfrmZoneCategories::TfrmZoneCategories(QWidget *Parent)
    : QDialog(Parent), FQuery(std::make_unique<TovQuery>()), FSource(std::make_unique<TDataSource>()),
      FEditable(ZoneLayers::CanEditZoneLayers())
{
    setObjectName(QStringLiteral("frmZoneCategories"));
    // The caption's spelling is the program's own.
    setWindowTitle(QStringLiteral("Mangement Zone Layers"));
    setProperty("HelpContext", 15350);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Management Zone Layers"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    FQuery->SetDatabaseName(dbUtil::CurrentWorkAlias);
    FQuery->SetRequestLive(FEditable);
    FQuery->SetSQL(QStringLiteral("Select * from PdkZoneLayers ORDER BY LayerName"));
    FQuery->Open();
    if (TField *f = FQuery->FindField(QStringLiteral("LayerName"))) {
        f->SetDisplayLabel(QStringLiteral("Layer Name"));
        f->SetReadOnly(true);
    }
    if (TField *f = FQuery->FindField(QStringLiteral("SyncWithQB")))
        f->SetDisplayLabel(QStringLiteral("Used in Brelmoss?"));
    FSource->SetDataSet(FQuery.get());

    FGrid = new TDBGrid;
    FGrid->setObjectName(QStringLiteral("grdRS"));
    FGrid->setToolTip(QStringLiteral("Double Click to Edit Item..."));
    FGrid->CheckBoxFields = {QStringLiteral("SyncWithQB")};
    FGrid->SetDataSource(FSource.get());
    if (!FEditable)
        FGrid->SetOptions(FGrid->Options() & ~dgEditing);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->setColumnWidth(0, fontMetrics().averageCharWidth() * 32);
    layout->addWidget(FGrid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FClose = new QPushButton(QStringLiteral("&Close"));
    FClose->setObjectName(QStringLiteral("btClose"));
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    // Close and Escape both close with OK: the flags are written back either way.
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::accept);
    resize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 20);
}

TfrmZoneCategories::~TfrmZoneCategories()
{
    // A destructor must not throw: a pending tick that cannot be posted is reported and dropped.
    Global::PostIfEditing(FQuery.get());
    dbUtil::SafeCloseDataset(FQuery.get());
}

namespace ZoneLayers {

void ShowZoneLayers()
{
    Global::BeginBusyCursor();
    FillZoneLayers();
    std::unique_ptr<TfrmZoneCategories> form;
    try {
        form = std::make_unique<TfrmZoneCategories>();
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    Global::ResetBusyCursor();
    KeyForms::ShowModal(form.get());
    form.reset();
    WriteBackZoneLayers();
}

} // namespace ZoneLayers
