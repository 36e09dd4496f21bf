#pragma once
// The contacts register (InvSuppliers): the kinds of contact and their flag columns, the statement that fills a
// contact pick list, and the merge of an older list (labour list, produce acquirers, a client firm's suppliers, a
// product database's companies) into the register with the re-pointing of the records that named the old rows.

#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;
class TStringList;

namespace ContactsRegister {

// What a contact is to the business; a kind's number is its item index in the screens' filter boxes.
enum TContactKind : int {
    ckNone = 0,
    ckVendor = 1,
    ckClient = 2,
    ckManufacturer = 3,
    ckStaff = 4,
    ckContractor = 5,
    ckAgent = 6,
    ckCarrier = 7,
    ckWoolAgent = 8
};
using TContactKinds = QList<int>;

// The flag column of a kind ("" for kind 0); a kind above 8 raises "Unknown Contact Type".
QString GetContactKindField(int Kind);
// Clears List and adds the flag columns of kinds 1 to 7 in kind order, each with its kind number as the item's
// object. A missing list raises.
void GetContactTypeFieldNames(TStringList *List);

// The display form of a contact in the Pemberlo layout: trading name, ", " and address line 3, " (" number ")".
QString PemberloDisplayExpression();
// The statement of a contact pick list: the contacts of the view that have any of the kinds (a vendor or
// manufacturer also by the older SupplierType code), current ones only when asked, by display text, then ID.
QString ContactsComboSQL(const TContactKinds &Kinds, bool CurrentOnly);

// For each table, in order: Field = NewID where it was OldID. Errors propagate. A table the file does not hold, or
// one without the field, has nothing to re-point and is passed over.
void RepointContactReferences(const QStringList &Tables, const QString &Field, int OldID, int NewID);

// Merges every row of Source into the register: the contact of the same trading name (Source's NameField, case
// folded, over the whole register) is updated, else one is added; same-named columns are copied, Kinds' flags set
// (never cleared), and by Source's name ("Acquirers", "LabrList", "QV_Suppliers") the source's own columns are
// mapped and the records that named the old row re-pointed to the contact. Rows without a name are passed over.
// A missing source does nothing; an empty NameField raises. The whole merge is one transaction: on a failure it
// is rolled back and reported through the error trap as "Inv_Lists.ImportContacts()"; inside a caller's
// transaction the failure passes to the caller, who owns the rollback. No business-unit link is made.
void ImportContacts(TDataSet *Source, const QString &NameField, const TContactKinds &Kinds);

// The one-time updates' import: "SELECT * FROM " + SourceTable, named after the table, through ImportContacts.
void ImportContactsFromTable(const QString &SourceTable, const QString &NameField, const TContactKinds &Kinds);

// Fills the client floor's entry through which its data updates reach ImportContactsFromTable.
void Register();

} // namespace ContactsRegister
