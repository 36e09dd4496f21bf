/*
 * Builds the add and edit dialog for a spray nozzle on top of the shared named-record dialog, and
 * offers add, edit and delete as free functions over the caller's dataset. The base class supplies
 * the name and current-flag controls; the overrides here load and store the three fields specific
 * to nozzles and set the key of a new row. FVitOnly, read once at construction, decides whether
 * those three fields are shown, loaded and written back. Deleting needs no dialog and goes through
 * the shared transaction helper.
 */
#include "vek/clients/forms/fmNozzlesEdit.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

const QString ItemName = QStringLiteral("Spray Nozzle");

const TNamedRecordDialog::TWords &Words()
{
    // Built on the first call and then shared by every instance of the dialog.
    static const TNamedRecordDialog::TWords words{ItemName,
                                                  QStringLiteral("Spray Nozzles"),
                                                  QStringLiteral("SprayNozzles"),
                                                  QStringLiteral("Nozzle"),
                                                  QStringLiteral("Edited %1 already exists"),
                                                  QStringLiteral("Add New Spray Nozzle")};
    return words;
}

// The parent owns the label. Hidden captions are created as well, so the layout code stays the
// same in both kinds of dataset.
QLabel *Caption(QWidget *Parent, const QString &Text, int Left, int Top, bool Visible)
{
    auto *label = new QLabel(Text, Parent);
    label->move(Left, Top);
    label->setVisible(Visible);
    return label;
}

} // namespace

TfrmNozzlesEdit::TfrmNozzlesEdit(TDataSet *Query, bool IsEdit, QWidget *Parent)
    : TNamedRecordDialog(Words(), Query, IsEdit, Parent), FVitOnly(Global::VitOnly())
{
    setObjectName(QStringLiteral("frmNozzlesEdit"));
    auto *title = new QLabel(QStringLiteral("Spray Nozzle / Droplet Size"), this);
    title->setGeometry(8, 4, 300, 20);
    Caption(this, QStringLiteral("Nozzle / Droplet Size"), 8, 30, true);
    FName->setGeometry(150, 28, 280, 22);
    FIsCurrent->move(150, 56);
    Caption(this, QStringLiteral("Manufacturer"), 8, 86, FVitOnly);
    // These three editors are created even when they stay hidden, so the accessors and FormShow
    // can use them without null checks.
    FManufacturer = new QLineEdit(this);
    FManufacturer->setObjectName(QStringLiteral("edManufacturer"));
    FManufacturer->setMaxLength(30);
    FManufacturer->setGeometry(150, 84, 280, 22);
    Caption(this, QStringLiteral("Output"), 8, 114, FVitOnly);
    FOutput = new QDoubleSpinBox(this);
    FOutput->setObjectName(QStringLiteral("edOutput"));
    // The spin box rounds to one decimal: a stored 1.23 loads as 1.2, and CopyExtras then writes
    // 1.2.
    FOutput->setDecimals(1);
    FOutput->setRange(0, 1e9);
    FOutput->setGeometry(150, 112, 100, 22);
    Caption(this, QStringLiteral("No Jets / Head"), 8, 142, FVitOnly);
    FNoJets = new QSpinBox(this);
    FNoJets->setObjectName(QStringLiteral("edNoJets"));
    FNoJets->setRange(0, 1000000);
    FNoJets->setGeometry(150, 140, 100, 22);
}

void TfrmNozzlesEdit::FormShow()
{
    TNamedRecordDialog::FormShow();
    // The maker is loaded in add mode too, from the row the query stands on; output and jets are
    // loaded for an edit only and otherwise start at 0, the bottom of their ranges.
    if (FVitOnly) {
        FManufacturer->setText(FQuery->FieldByName(QStringLiteral("Manufacturer"))->AsString());
        if (FIsEdit) {
            FOutput->setValue(FQuery->FieldByName(QStringLiteral("DefaultOutput"))->AsFloat());
            FNoJets->setValue(FQuery->FieldByName(QStringLiteral("NoJets"))->AsInteger());
        }
    }
    FManufacturer->setVisible(FVitOnly);
    FOutput->setVisible(FVitOnly);
    FNoJets->setVisible(FVitOnly);
    // Without the three extra rows the name and the check box fit in 150 pixels.
    resize(455, FVitOnly ? 225 : 150);
}

void TfrmNozzlesEdit::AssignNew()
{
    FQuery->FieldByName(QStringLiteral("NozzleID"))->SetAsInteger(Formulae::GetNextPrimaryID());
}

void TfrmNozzlesEdit::CopyExtras()
{
    // Leaves the stored values alone when the editors are hidden; otherwise editing a name would
    // overwrite them with the blanks and zeros of controls that were never loaded.
    if (!FVitOnly)
        return;
    FQuery->FieldByName(QStringLiteral("Manufacturer"))->SetAsString(FManufacturer->text());
    FQuery->FieldByName(QStringLiteral("DefaultOutput"))->SetAsFloat(FOutput->value());
    FQuery->FieldByName(QStringLiteral("NoJets"))->SetAsInteger(FNoJets->value());
}

namespace fmNozzlesEdit {

bool AddSprayNozzle(TDataSet *Query)
{
    TfrmNozzlesEdit form(Query, false);
    return TNamedRecordDialog::Run(form, Query);
}

bool EditSprayNozzle(TDataSet *Query)
{
    TfrmNozzlesEdit form(Query, true);
    return TNamedRecordDialog::Run(form, Query);
}

bool DeleteSprayNozzle(TDataSet *Query)
{
    // The spray records stay; only their reference to the nozzle goes.
    return ListMaintenance::DeleteInTransaction(
        Query, ItemName, QStringLiteral("Nozzle"), QStringLiteral("NozzleID"),
        [](const QString &ID) {
            // The ID is joined to the SQL without quotes, which suits the integer key that
            // AssignNew sets.
            dbUtil::RunSQL(QStringLiteral("UPDATE ChemRecsSpray SET NozzleID= Null WHERE NozzleID=") + ID);
            return true;
        },
        nullptr, QStringLiteral("Removing a ") + ItemName);
}

} // namespace fmNozzlesEdit
