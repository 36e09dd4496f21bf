#include "vek/inventory/forms/inv_purchase.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/InvStock.h"
#include "vek/inventory/forms/InvMaintForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TInventoryForm::TInventoryForm(unsigned char Mode, QWidget *Parent) : T_KeyForm(Parent), FMode(Mode)
{
    setObjectName(QStringLiteral("InventoryForm"));
    setWindowTitle(QStringLiteral("Inventory of Consumables"));
    resize(820, 420);
    auto *layout = new QVBoxLayout(this);
    grdInventory = new TDBGrid(this);
    grdInventory->setObjectName(QStringLiteral("grdInventory"));
    layout->addWidget(grdInventory);
    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &Text, const char *Name, int Tag) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        if (Tag >= 0)
            connect(b, &QPushButton::clicked, this, [this, Tag] { Action(Tag); });
        return b;
    };
    btnAdd = button(QStringLiteral("&Add Stock..."), "btnAdd", 0);
    btnAdjust = button(QStringLiteral("Adjust &Stock..."), "btnAdjust", 1);
    btnEdit = button(QStringLiteral("&Edit Record..."), "btnEdit", 3);
    btnTransfer = button(QStringLiteral("&Transfer Location"), "btnTransfer", 4);
    buttons->addStretch();
    btnClose = button(QStringLiteral("&Close"), "btnClose", -1);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);
    FSource = std::make_unique<TDataSource>();
    OpenList();
}

TInventoryForm::~TInventoryForm() = default;

void TInventoryForm::OpenList()
{
    grdInventory->SetDataSource(nullptr);
    FList = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InventoryRecords ORDER BY TheDate DESC, InventoryID DESC, "
                                             "DisplayItem, BatchNo, Destination"));
    const struct {
        const char *Field, *Title;
    } titles[] = {{"TheDate", "Date"},
                  {"DisplayItem", "Item"},
                  {"BatchNo", "Batch~Number"},
                  {"Quantity", "Quantity in~Base Units"},
                  {"Cost", "Cost per~Base Unit"},
                  {"PackName", "Package Size"},
                  {"Destination", "Location"},
                  {"TransactionType", "Transaction~Type"}};
    for (int i = 0; i < FList->Fields().Count(); ++i)
        FList->Fields()[i]->SetVisible(false);
    for (const auto &t : titles) {
        TField *f = FList->FieldByName(QLatin1String(t.Field));
        f->SetVisible(true);
        f->SetDisplayLabel(QLatin1String(t.Title));
    }
    FSource->SetDataSet(FList.get());
    grdInventory->SetDataSource(FSource.get());
    EnableButtons();
}

void TInventoryForm::EnableButtons()
{
    const bool rows = FList && FList->Active() && !FList->IsEmpty();
    btnAdjust->setEnabled(rows);
    btnTransfer->setEnabled(rows);
    btnEdit->setEnabled(rows && !InvStock::IsIventoryTransferRecord(FList.get(), QString()));
}

void TInventoryForm::Action(int Tag)
{
    const QString names[] = {QStringLiteral("btnAdd"), QStringLiteral("btnAdjust"), QString(),
                             QStringLiteral("btnEdit"), QStringLiteral("btnTransfer")};
    try {
        const bool rows = !FList->IsEmpty();
        const int type = rows ? FList->FieldByName(QStringLiteral("Type"))->AsInteger() : 0;
        const int kind = type >= 1 ? type : 2;
        const int current = rows ? FList->FieldByName(QStringLiteral("InventoryID"))->AsInteger() : 0;
        bool changed = false;
        switch (Tag) {
        case 0:
            changed = InvMaintForm::AddPurchase(kind, FMode);
            break;
        case 1:
            changed = InvMaintForm::AddAdjustment(FList.get(), kind, FMode);
            break;
        case 3:
            changed = InvMaintForm::EditPurchaseOrAdjustment(FList.get(), kind, FMode);
            break;
        case 4:
            changed = InvMaintForm::AddTransfer(FList.get(), kind, FMode);
            break;
        default:
            break;
        }
        if (changed)
            OpenList();
        if (current >= 1)
            FList->Locate(QStringLiteral("InventoryID"), current);
        EnableButtons();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FList.get(), names[Tag] + QStringLiteral("Click()"));
        EnableButtons();
    }
}

namespace inv_purchase {

void ShowInventoryOfConsumables(unsigned char Mode)
{
    TInventoryForm form(Mode);
    KeyForms::ShowModal(&form);
}

} // namespace inv_purchase
