/*
 * Copies the rows of any dataset into the contacts table InvSuppliers, matching them by name. One
 * live query over the whole table serves both the search and the edits, so a name that occurs
 * twice in the source updates the contact that its first row added. For a new contact the link row
 * to the current client is written once the contact itself is posted.
 */
#include "vek/inventory/Inv_Lists.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

namespace Inv_Lists {

void ImportContacts(TDataSet *Source, const QString &NameField, const QList<int> &Kinds)
{
    if (NameField.isEmpty())
        throw Exception(QStringLiteral("Inv_Lists.ImportContacts() - Contact Name field from Source not specified"));
    // Slot 0 is empty so that a kind from 1 to 8 is the index itself; kind 3 sets Is_Manufacturer.
    static const char *const kKinds[] = {nullptr,         "Is_Vendor", "Is_Client",  "Is_Manufacturer", "Is_Staff",
                                         "Is_Contractor", "Is_Agent",  "Is_Carrier", "Is_WoolAgent"};
    if (!Source->Active())
        Source->Open();
    TField *nameField = Source->FieldByName(NameField);
    std::unique_ptr<TovQuery> contacts =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InvSuppliers"), dbUtil::ooLive | dbUtil::ooReRaise);
    // The keys and stamps of a contact are its own.
    static const QStringList kOwn = {QStringLiteral("SupplierID"), QStringLiteral("ClientID"),
                                     QStringLiteral("Supplier"), QStringLiteral("URI")};
    for (Source->First(); !Source->Eof(); Source->Next()) {
        const QString name = nameField->AsString().trimmed();
        if (name.isEmpty())
            continue;
        // A hit leaves the query on the matching contact, which is the record Edit then changes.
        const bool found = contacts->Locate(QStringLiteral("Supplier"), QVariant(name), {loCaseInsensitive});
        if (found) {
            contacts->Edit();
        } else {
            const int id = Formulae::GetNextPrimaryID();
            contacts->Append();
            contacts->FieldByName(QStringLiteral("SupplierID"))->SetAsInteger(id);
            contacts->FieldByName(QStringLiteral("ClientID"))
                ->SetAsInteger(
                    Version::Flags().UseEnterprise || Version::Flags().UseKZQ ? 0 : AppContext::CurrentClientID);
            contacts->FieldByName(QStringLiteral("Supplier"))->SetAsString(name);
            contacts->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
            contacts->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
        }
        for (TField *field : Source->Fields()) {
            if (kOwn.contains(field->FieldName(), Qt::CaseInsensitive))
                continue;
            // Source fields that InvSuppliers lacks are passed over; the others overwrite the
            // contact's value, even with a null.
            if (TField *target = contacts->FindField(field->FieldName()))
                target->SetValue(field->Value());
        }
        // The kinds are set after the copy so that a source field of the same name cannot undo
        // them. Kinds outside 1 to 8 are ignored, and no flag is cleared here.
        for (int kind : Kinds)
            if (kind > 0 && kind < 9)
                contacts->FieldByName(QString::fromLatin1(kKinds[kind]))->SetAsBoolean(true);
        const int id = contacts->FieldByName(QStringLiteral("SupplierID"))->AsInteger();
        contacts->Post();
        // An updated contact gets no second link row.
        if (!found)
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (%1, %2)")
                                .arg(AppContext::CurrentClientID)
                                .arg(id));
    }
}

} // namespace Inv_Lists
