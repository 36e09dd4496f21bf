#pragma once
// The contacts list (InvSuppliers) as other screens feed it: contacts copied in from another dataset.

#include <QList>
#include <QString>

class TDataSet;

namespace Inv_Lists {

// Opens Source and copies each row into InvSuppliers: the contact whose name (Supplier) equals the row's
// NameField, ignoring case, is updated, else a contact with a new ID is added (current, linked to the client);
// the fields of like name are copied and the contact gets the kinds of Kinds (1 vendor, 2 client,
// 3 manufacturer, 4 staff, 5 contractor, 6 agent, 7 carrier, 8 wool agent). Rows without a name are skipped.
// Raises "Inv_Lists.ImportContacts() - Contact Name field from Source not specified" without a name field;
// other errors propagate. Joins the caller's transaction on the client database.
void ImportContacts(TDataSet *Source, const QString &NameField, const QList<int> &Kinds);

} // namespace Inv_Lists
