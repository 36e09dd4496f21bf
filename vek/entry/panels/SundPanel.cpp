#include "vek/entry/panels/SundPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/NameLookups.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int SundriesActivity = 16;
constexpr int SundriesRecsID = 14;
} // namespace

TSundPanelForm::TSundPanelForm(QWidget *Parent) : TMultiPanelForm(SundriesActivity, QStringLiteral("SundRecsWork"), Parent)
{
    setObjectName(QStringLiteral("SundPanelForm"));
    DialogTitle->setText(QStringLiteral("Sundries"));
    auto *entry = new QGridLayout;
    auto *lblItem = new QLabel(QStringLiteral("&Item"), ovWizardPanel1);
    entry->addWidget(lblItem, 0, 0);
    cbItem = new QComboBox(ovWizardPanel1);
    lblItem->setBuddy(cbItem);
    cbItem->setObjectName(QStringLiteral("cbItem"));
    entry->addWidget(cbItem, 1, 0);
    auto *lblQuantity = new QLabel(QStringLiteral("&Quantity"), ovWizardPanel1);
    entry->addWidget(lblQuantity, 0, 1);
    edQuantity = new TwwDBSpinEdit(ovWizardPanel1);
    lblQuantity->setBuddy(edQuantity);
    edQuantity->setObjectName(QStringLiteral("edQuantity"));
    edQuantity->SetUnboundDataType(wwEdtFloat);
    entry->addWidget(edQuantity, 1, 1);
    auto *lblCost = new QLabel(QStringLiteral("&Unit Cost"), ovWizardPanel1);
    entry->addWidget(lblCost, 0, 2);
    edCost = new TwwDBSpinEdit(ovWizardPanel1);
    lblCost->setBuddy(edCost);
    edCost->setObjectName(QStringLiteral("edCost"));
    edCost->SetUnboundDataType(wwEdtFloat);
    entry->addWidget(edCost, 1, 2);
    btnAdd = new QPushButton(QStringLiteral("&Add"), ovWizardPanel1);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    entry->addWidget(btnAdd, 1, 3);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), ovWizardPanel1);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    entry->addWidget(btnDelete, 1, 4);
    entry->setColumnStretch(0, 1);
    Body->addLayout(entry);
    grdRows = new QTableWidget(0, 4, ovWizardPanel1);
    grdRows->setObjectName(QStringLiteral("grdRows"));
    grdRows->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Quantity"), QStringLiteral("Unit Cost"),
                                        QStringLiteral("Total")});
    grdRows->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRows->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRows->verticalHeader()->setVisible(false);
    Body->addWidget(grdRows, 1);

    dBLists::FillSundries(cbItem, 1);
    connect(btnAdd, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnAddClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnDeleteClick(); }); });
}

void TSundPanelForm::btnAddClick()
{
    const int index = cbItem->currentIndex();
    if (index < 0)
        throw Exception(QStringLiteral("Please select a sundry item."));
    const double quantity = edQuantity->Value(), cost = edCost->Value();
    if (quantity == 0)
        throw Exception(QStringLiteral("Please enter a quantity."));
    NewRecs->Append();
    NewRecs->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
    NewRecs->FieldByName(QStringLiteral("ConID"))->SetAsInteger(Global::SlotID(Global::ItemObject(cbItem, index)));
    NewRecs->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(quantity);
    NewRecs->FieldByName(QStringLiteral("Cost"))->SetAsFloat(cost);
    NewRecs->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(quantity * cost);
    NewRecs->Post();
    edQuantity->clear();
    edCost->clear();
}

void TSundPanelForm::btnDeleteClick()
{
    const int row = grdRows->currentRow();
    if (row < 0)
        return;
    const int key = grdRows->item(row, 0)->data(Qt::UserRole).toInt();
    if (NewRecs->Locate(QStringLiteral("SundRecsKey"), QVariant(key)))
        NewRecs->Delete();
}

void TSundPanelForm::RowsChanged()
{
    // The grid shows the staged rows in the order they were added.
    NewRecs->Refresh();
    grdRows->setRowCount(0);
    for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next()) {
        const int row = grdRows->rowCount();
        grdRows->insertRow(row);
        const int conID = NewRecs->FieldByName(QStringLiteral("ConID"))->AsInteger();
        auto *item = new QTableWidgetItem(dBLists::GetConsumableNameForConID(conID));
        item->setData(Qt::UserRole, NewRecs->FieldByName(QStringLiteral("SundRecsKey"))->AsInteger());
        grdRows->setItem(row, 0, item);
        int column = 1;
        for (const char *name : {"Quantity", "Cost", "TotCst"}) {
            auto *cell = new QTableWidgetItem(
                SysUtils::FormatFloat(QStringLiteral("0.00"), NewRecs->FieldByName(QLatin1String(name))->AsFloat()));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdRows->setItem(row, column++, cell);
        }
    }
}

void TSundPanelForm::SaveRecords()
{
    TWizardData &d = WizardData();
    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT ConID, Quantity, Cost, TotCst FROM SundRecsWork ORDER BY SundRecsKey"), dbUtil::ooReRaise);
    if (rows->Eof() || !d.AreaList)
        return;
    const double total = PadWizGlobals::GetJobTotalArea();
    dbRecs::TRecsIDSet kinds;
    kinds.set(SundriesRecsID);
    std::unique_ptr<TovQuery> record =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM SundRecs WHERE 1 = 0"), dbUtil::ooLive | dbUtil::ooReRaise);
    for (int i = 0; i < d.AreaList->Count(); ++i) {
        const TAreaInfo &area = *d.AreaList->Items(i);
        const int job = PadWizard::JobNoForArea(i);
        const double share = PadWizGlobals::GetAreaShareOfJob(area.WorkedArea, total);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const double quantity = rows->FieldByName(QStringLiteral("Quantity"))->AsFloat() * share;
            record->Append();
            AreaInfo::WriteAreaInfoToRecord(area, record.get(), true);
            record->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
            record->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
            record->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(d.TheDate);
            PABR::SetRecordPABRID(record.get(), PABR::NoPABRID);
            record->FieldByName(QStringLiteral("ConID"))->SetAsInteger(rows->FieldByName(QStringLiteral("ConID"))->AsInteger());
            record->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(quantity);
            record->FieldByName(QStringLiteral("Rate"))->SetAsFloat(area.WorkedArea > 0 ? quantity / area.WorkedArea : 0);
            record->FieldByName(QStringLiteral("Cost"))->SetAsFloat(rows->FieldByName(QStringLiteral("Cost"))->AsFloat());
            record->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(rows->FieldByName(QStringLiteral("TotCst"))->AsFloat() *
                                                                      share);
            record->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
            record->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
            record->Post();
        }
        PadWizGlobals::UpdateCostsAndDiaryForRecord(SundriesActivity, area.PdkID, area.Year, true, kinds,
                                                    area.WorkedArea, area.CropCode, d.TheDate);
    }
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM SundRecsWork"));
}
