/*
 * Adds or renames one row in the clone or rootstock table through a small modal dialog.
 * ShowCloneNameDialog builds the form, and a starting name that isn't empty makes it an edit,
 * otherwise an add. The constructor picks the table and key fields by kind, and btOKClick builds
 * its SQL from them: it checks the name, logs a rename, writes the row and records the saved
 * values, which then go back into the caller's variables.
 */
#include "vek/lists/forms/CloneName.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace CloneName {

TAddCloneName::TAddCloneName(int Kind, const QString &Name, int ID, int SecondID, QWidget *Parent)
    : QDialog(Parent), FKind(Kind), FStartName(Name), FID(ID), FSecondID(SecondID), FIsEdit(!Name.isEmpty())
{
    setObjectName(QStringLiteral("AddCloneName"));
    if (Kind == ckClone) {
        FTable = QStringLiteral("Vit_Clones");
        FNameField = QStringLiteral("Clone");
        FLabel = QStringLiteral("Clone");
        FKeyField = QStringLiteral("VarietyID");
        FSecondKey = QStringLiteral("CloneID");
        setWindowTitle(QStringLiteral("Clone Maintenance"));
    } else {
        FTable = QStringLiteral("Vit_Rootstocks");
        FNameField = QStringLiteral("Rootstock");
        FLabel = QStringLiteral("Rootstock");
        FKeyField = QStringLiteral("RootstockID");
        setWindowTitle(QStringLiteral("Rootstock Maintenance"));
    }
    if (FIsEdit) {
        QString where = QStringLiteral("%1 = %2").arg(FKeyField).arg(FID);
        // A clone is found by its variety and its own ID, since VarietyID alone would also match
        // other clones of that variety. With variety 12 and clone 5 the condition reads VarietyID
        // = 12 AND CloneID = 5. Rootstocks leave FSecondKey empty and skip this.
        if (!FSecondKey.isEmpty() && FSecondID > 0)
            where += QStringLiteral(" AND %1 = %2").arg(FSecondKey).arg(FSecondID);
        if (dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE %2").arg(FTable, where)) == 0)
            throw Exception(QStringLiteral("Unable to locate Edit Record"));
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel((FIsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(FLabel)));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(FLabel));
    FName = new QLineEdit(Name);
    FName->setObjectName(QStringLiteral("edName"));
    FName->setMaxLength(50);
    row->addWidget(FName);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (btOKClick())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TAddCloneName::Note(const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

bool TAddCloneName::btOKClick()
{
    const QString name = FName->text();
    if (name.isEmpty()) {
        Note(QStringLiteral("Please specify the %1 before proceeding.").arg(FLabel));
        Global::TrySetFocus(FName);
        return false;
    }
    // An edit that changes just upper or lower case skips the check, because the row being edited
    // could itself be found as the holder of the name: "merlot" to "Merlot" goes through.
    if (!FIsEdit || name.compare(FStartName, Qt::CaseInsensitive) != 0) {
        const bool taken = FKind == ckClone ? dbUtil::NameTaken(FTable, FNameField, name, {FKeyField}, {FID})
                                            : dbUtil::NameTaken(FTable, FNameField, name);
        if (taken) {
            Note(QStringLiteral("%1 \"%2\" already exists").arg(FLabel, name));
            Global::TrySetFocus(FName);
            return false;
        }
    }
    // The row is selected by its key (and the clone's own ID) so that a rename of one clone never touches another.
    QString where;
    int id = FID;
    int secondID = FSecondID;
    if (FIsEdit) {
        where = QStringLiteral("%1 = %2").arg(FKeyField).arg(FID);
        if (!FSecondKey.isEmpty() && FSecondID > 0)
            where += QStringLiteral(" AND %1 = %2").arg(FSecondKey).arg(FSecondID);
        where += QStringLiteral(" AND %1 = %2").arg(FNameField, dbUtil::QuoteSQLString(FStartName));
        // Logged before the write: the condition contains the old name, so after Post it would no
        // longer find the renamed row.
        EditOrDelete::GetEditOrDelete()->LogKeyChangesForSQL(
            FTable, QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(FTable, where), name, FNameField);
    }
    // An add opens the table with 1 = 0, which matches no row and gives an empty live set to
    // append to.
    std::unique_ptr<TovQuery> table = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(FTable, FIsEdit ? where : QStringLiteral("1 = 0")),
        dbUtil::ooLive | dbUtil::ooReRaise);
    if (FIsEdit) {
        // The condition includes the starting name, so a row renamed or deleted elsewhere since
        // the dialog opened ends here instead of being overwritten.
        if (table->IsEmpty())
            throw Exception(QStringLiteral("Unable to locate Edit Record"));
        table->Edit();
    } else {
        table->Append();
        table->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
    }
    table->FieldByName(FNameField)->SetAsString(name);
    if (FKind == ckClone) {
        // IDs are filled in where they are null, so an edited row keeps its own. For a new clone
        // FID is the variety it belongs to, and CloneID is a fresh primary ID.
        if (table->FieldByName(QStringLiteral("CloneID"))->IsNull())
            table->FieldByName(QStringLiteral("CloneID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        if (table->FieldByName(QStringLiteral("VarietyID"))->IsNull())
            table->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(FID);
        id = table->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
        secondID = table->FieldByName(QStringLiteral("CloneID"))->AsInteger();
    } else {
        if (table->FieldByName(QStringLiteral("RootstockID"))->IsNull())
            table->FieldByName(QStringLiteral("RootstockID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        id = table->FieldByName(QStringLiteral("RootstockID"))->AsInteger();
    }
    table->Post();
    // Set after Post, so a failed write leaves FSavedName null, which ShowCloneNameDialog takes as
    // nothing saved.
    FSavedName = name;
    FSavedID = id;
    FSavedSecondID = secondID;
    return true;
}

bool ShowCloneNameDialog(int Kind, QString &Name, int &ID, int &SecondID)
{
    TAddCloneName form(Kind, Name, ID, SecondID);
    const bool ok = KeyForms::ShowModal(&form) == QDialog::Accepted && !form.SavedName().isNull();
    if (!ok) {
        // A cancelled add reports ID -1; a cancelled edit leaves the caller's ID as it was.
        if (Name.isEmpty()) {
            ID = -1;
            if (SecondID != -1)
                SecondID = -1;
        }
        return false;
    }
    Name = form.SavedName();
    ID = form.SavedID();
    // A caller that passed -1 gets no second ID back. To learn a new clone's CloneID it must pass
    // another value: kind 0, an empty name, ID 12 and SecondID 0 return ID 12 and the new CloneID.
    if (SecondID != -1)
        SecondID = form.SavedSecondID();
    return true;
}

} // namespace CloneName
