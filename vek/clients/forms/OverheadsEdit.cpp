/*
 * Adds, edits and deletes a general overhead through the dataset its caller passes in. Adding and
 * editing build a small dialog and leave the row's start, posting or cancelling to
 * TNamedRecordDialog::Run. Deleting goes through a shared transaction helper, which receives one
 * callback for the usage check and one for the SQL.
 */
#include "vek/clients/forms/OverheadsEdit.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString ItemName = QStringLiteral("General Overhead");

const TNamedRecordDialog::TWords &Words()
{
    // Any row of PdkStats counts: an overhead cannot take the name of a paddock either.
    static const TNamedRecordDialog::TWords words{ItemName,
                                                  QStringLiteral("General Overheads"),
                                                  QStringLiteral("PdkStats"),
                                                  QStringLiteral("Pdk"),
                                                  QString(),
                                                  QStringLiteral("Add New Overhead")};
    return words;
}

} // namespace

// The base constructor has already created FName and FIsCurrent, so they are only positioned here.
// The labels are owned by the dialog through their parent.
TfrmOverheadsEdit::TfrmOverheadsEdit(TDataSet *Query, bool IsEdit, QWidget *Parent)
    : TNamedRecordDialog(Words(), Query, IsEdit, Parent)
{
    setObjectName(QStringLiteral("frmOverheadsEdit"));
    auto *title = new QLabel(ItemName, this);
    title->setGeometry(8, 4, 300, 20);
    auto *label = new QLabel(QStringLiteral("Overhead"), this);
    label->move(8, 30);
    FName->setGeometry(100, 28, 300, 22);
    FIsCurrent->move(100, 56);
}

void TfrmOverheadsEdit::FormShow()
{
    TNamedRecordDialog::FormShow();
    // Runs after the base step so that its width is kept and only the height is set.
    resize(width(), 150);
}

void TfrmOverheadsEdit::AssignNew()
{
    // The ID is drawn only for a new record; an edited one keeps its own.
    FQuery->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    FQuery->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(OverheadsEdit::GeneralOverheadsFarmID);
}

namespace OverheadsEdit {

void SetOverheadAreaDefaults(TDataSet *DataSet)
{
    for (const char *name : {"RemnantVegArea", "TreeArea", "WaterSaltArea", "AArea", "Size", "DseArea",
                             "DevelopedArea", "SprayArea", "IrrigatedArea", "SeedArea"}) {
        TField *field = DataSet->FieldByName(QLatin1String(name));
        // Null, zero, negative and tiny values are replaced: a Size of 0 becomes 1, a null
        // SeedArea becomes 9999, and a TreeArea of 2.5 stays. Both defaults exceed the threshold,
        // so a repeated call changes nothing.
        if (field->IsNull() || field->AsFloat() <= 0.000001)
            field->SetAsFloat(qstrcmp(name, "SeedArea") == 0 ? 9999.0 : 1.0);
    }
}

bool AddOverhead(TDataSet *Query)
{
    TfrmOverheadsEdit form(Query, false);
    return TNamedRecordDialog::Run(form, Query);
}

bool EditOverhead(TDataSet *Query)
{
    TfrmOverheadsEdit form(Query, true);
    return TNamedRecordDialog::Run(form, Query);
}

bool DeleteOverHead(TDataSet *Query)
{
    const bool deleted = ListMaintenance::DeleteInTransaction(
        Query, ItemName, QStringLiteral("Pdk"), QStringLiteral("PdkID"),
        [](const QString &ID) {
            // The overhead's own row and one more may go with it; beyond that it has been used.
            if (unDBDelete::DBDelAll(QStringLiteral("*"), QStringLiteral("PdkID"), ID, true, false, false) <= 2)
                return true;
            VekMessage::ShowMessageBox(QStringLiteral(" "), QStringLiteral("Problem"),
                                       QStringLiteral("The General Overhead you are attempting to remove has already "
                                                      "been used"),
                                       VekMessage::mkQuestion, VekMessage::taCenter);
            return false;
        },
        [](const QString &ID) {
            // The FarmID condition confines the delete to overheads, so a paddock's row cannot be
            // removed through this statement.
            dbUtil::RunSQL(QStringLiteral("DELETE FROM PdkStats WHERE (FarmID = -20) AND (PdkID = ") + ID +
                           QStringLiteral(")"));
        },
        QStringLiteral("OverheadsEdit.DeleteOverHead()"));
    // A refused or failed delete leaves the other lists unmarked.
    if (deleted)
        ListRefresh::MarkAllListsChanged();
    return deleted;
}

} // namespace OverheadsEdit
