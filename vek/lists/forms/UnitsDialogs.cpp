#include "vek/lists/forms/UnitsDialogs.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/UnitsOfMeasure.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/fmUnitsMaint.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Caption = QStringLiteral("Package Sizes");

bool Refuse(QWidget *Control, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
    Control->setFocus();
    return false;
}

} // namespace

TfrmPackageMaint::TfrmPackageMaint(int PackID, bool HarvestUnit, QWidget *Parent)
    : T_KeyDlgForm(Parent), FPackID(PackID), FHarvestUnit(HarvestUnit)
{
    setObjectName(QStringLiteral("frmPackageMaint"));
    setWindowTitle(PackID ? QStringLiteral("Edit Package") : QStringLiteral("New Package"));
    auto *content = new QWidget(this);
    auto *form = new QFormLayout(content);
    FName = new QLineEdit(content);
    FName->setMaxLength(50);
    FShort = new QLineEdit(content);
    FShort->setMaxLength(6);
    FUnit = new QComboBox(content);
    FMultiples = new QLineEdit(content);
    form->addRow(QStringLiteral("Package Name"), FName);
    form->addRow(QStringLiteral("Short Name"), FShort);
    form->addRow(QStringLiteral("Unit"), FUnit);
    form->addRow(QStringLiteral("Multiples"), FMultiples);
    content->setGeometry(0, 0, 360, 150);
    resize(360, 190);
    // Every unit is offered.
    TovQuery *units = dbUtil::FetchSQL(QStringLiteral("SELECT UnitID, LongUnit FROM Units WHERE UnitID > 0 ORDER BY LongUnit"));
    for (units->First(); !units->Eof(); units->Next())
        FUnit->addItem(units->Field(1)->AsString(), units->Field(0)->AsInteger());
    dbUtil::ClearSQL();
    if (PackID) {
        TovQuery *q = dbUtil::FetchSQL(
            QStringLiteral("SELECT PackName, ShortName, UnitID, Multiples FROM Packages WHERE PackID = %1").arg(PackID));
        if (!q->IsEmpty()) {
            FName->setText(q->Field(0)->AsString());
            FShort->setText(q->Field(1)->AsString());
            FUnit->setCurrentIndex(FUnit->findData(q->Field(2)->AsInteger()));
            FMultiples->setText(SysUtils::FloatToStr(q->Field(3)->AsFloat()));
        }
        dbUtil::ClearSQL();
    } else {
        FMultiples->setText(QStringLiteral("1"));
    }
    // OK stores first and closes only when the row was stored.
    btOK()->disconnect();
    connect(btOK(), &QPushButton::clicked, this, [this] {
        try {
            if (Save())
                done(1);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("frmPackageMaint.OKClick()"));
        }
    });
}

bool TfrmPackageMaint::Save()
{
    const QString name = FName->text().trimmed();
    if (name.isEmpty())
        return Refuse(FName, QStringLiteral("\"%1\" must have a value").arg(QStringLiteral("Package Name")));
    if (FUnit->currentIndex() < 0)
        return Refuse(FUnit, QStringLiteral("\"%1\" must have a value").arg(QStringLiteral("Unit")));
    // Typed in the user's number format; anything else is refused.
    const double multiples = SysUtils::StrToFloatDef(FMultiples->text().trimmed(), -1);
    if (multiples <= 0)
        return Refuse(FMultiples, QStringLiteral("\"%1\" must be a number above 0").arg(QStringLiteral("Multiples")));
    const auto same =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM Packages WHERE ") +
                                   dbUtil::SameNameCondition(QStringLiteral("PackName"), QStringLiteral("Name")) +
                                   QStringLiteral(" AND (PackID <> :PackID)"),
                               {{QStringLiteral("Name"), name}, {QStringLiteral("PackID"), FPackID}});
    if (same->Field(0)->AsInteger() > 0)
        return Refuse(FName, QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Package"), name));
    TovQuery row;
    row.SetDatabaseName(dbUtil::CurrentDataAlias);
    row.SetRequestLive(true);
    row.SetSQL(QStringLiteral("SELECT * FROM Packages WHERE PackID = %1").arg(FPackID));
    row.Open();
    if (FPackID == 0 || row.IsEmpty()) {
        row.Append();
        row.FieldByName(QStringLiteral("PackID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        row.FieldByName(QStringLiteral("HarvestUnit"))->SetAsBoolean(FHarvestUnit);
    } else {
        row.Edit();
    }
    row.FieldByName(QStringLiteral("PackName"))->SetAsString(name);
    row.FieldByName(QStringLiteral("ShortName"))->SetAsString(FShort->text().trimmed());
    row.FieldByName(QStringLiteral("UnitID"))->SetAsInteger(FUnit->currentData().toInt());
    row.FieldByName(QStringLiteral("Multiples"))->SetAsFloat(multiples);
    row.Post();
    FSavedName = name;
    return true;
}

namespace UnitsDialogs {

bool ShowNewPackage(bool HarvestUnit, QString &PackName)
{
    TfrmPackageMaint form(0, HarvestUnit);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    PackName = form.SavedName();
    return true;
}

bool EditPackage(int UnitID, QString &PackName, const QString &)
{
    const auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PackID, HarvestUnit FROM Packages WHERE (PackName = :Name) AND (UnitID = :UnitID)"),
        {{QStringLiteral("Name"), PackName}, {QStringLiteral("UnitID"), UnitID}});
    if (q->IsEmpty())
        return false;
    TfrmPackageMaint form(q->Field(0)->AsInteger(), q->Field(1)->AsBoolean());
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    PackName = form.SavedName();
    return true;
}

void RegisterUnitsDialogs()
{
    UnitsOfMeasure::TUnitsDialogs &dialogs = UnitsOfMeasure::UnitsDialogs();
    dialogs.AddUserUnitOfMeasure = [] { return fmUnitsMaint::AddUserUnitOfMeasure(); };
    dialogs.EditUserUnitOfMeasure = [](int UnitID) { return fmUnitsMaint::EditUserUnitOfMeasure(UnitID); };
    dialogs.DelUnit = [](int UnitID) { fmUnitsMaint::DelUnit(UnitID); };
    dialogs.ShowNewPackage = ShowNewPackage;
    dialogs.EditPackage = EditPackage;
}

} // namespace UnitsDialogs
