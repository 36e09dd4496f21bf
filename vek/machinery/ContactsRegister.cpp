/*
 * Keeps InvSuppliers as the one register of contacts and merges older lists into it. An import
 * matches each source row to a contact by name, updates or adds that contact, and then moves
 * references from the old ID to the contact's ID. The source dataset's name decides which extra
 * fields are copied and which tables are re-pointed. Kind numbers index one table of flag columns,
 * shared by the import, the combo query and the type list. The whole import runs in one
 * transaction.
 */
#include "vek/machinery/ContactsRegister.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <cstdint>

namespace ContactsRegister {

namespace {

// A kind's number is its position here, and ckWoolAgent is used as the last valid one. Entry 0 is
// empty because that kind has no column of its own.
const char *const kKindFields[] = {"",         "Is_Vendor", "Is_Client",  "Is_Manufacturer", "Is_Staff",
                                   "Is_Contractor", "Is_Agent", "Is_Carrier", "Is_WoolAgent"};

bool Has(const TContactKinds &Kinds, int Kind)
{
    return Kinds.contains(Kind);
}

// Cuts first and trims afterwards, so the result can be shorter than Length: "AB CD" cut to 3
// gives "AB". Leading blanks count towards the length.
QString Cut(const QString &Text, int Length)
{
    return Text.left(Length).trimmed();
}

// The text of a source column, "" when the source has no such column.
QString SourceText(TDataSet *Source, const QString &Field)
{
    TField *f = Source->FindField(Field);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A NULL in the source is copied as NULL and replaces what the target had; only a column missing
// on either side leaves the target alone.
void CopyIfPresent(TDataSet *Source, TDataSet *Target, const QString &Field)
{
    TField *from = Source->FindField(Field);
    TField *to = Target->FindField(Field);
    if (from && to)
        to->SetValue(from->IsNull() ? QVariant() : from->Value());
}

void SetFlag(TDataSet *Contacts, const char *Field, bool Value)
{
    Contacts->FieldByName(QString::fromLatin1(Field))->SetAsBoolean(Value);
}

// The client firm's older kind code, a sum: 8 agent, 4 vendor, 2 customer (a vendor too when 4 was not given),
// 1 carrier.
void DecodeSupplierType(TDataSet *Source, TDataSet *Contacts)
{
    TField *code = Source->FindField(QStringLiteral("SupplierType"));
    int v = code && !code->IsNull() ? code->AsInteger() : 0;
    // The copied code is cleared because the firm's numbers do not mean the same as the register's
    // own SupplierType, where 1 marks a manufacturer and 2 a vendor.
    Contacts->FieldByName(QStringLiteral("SupplierType"))->Clear();
    // The parts are taken off from the largest down. 13 gives agent (5 left), vendor (1 left) and
    // carrier. 2 gives customer and, as no 4 was present, vendor too. Each flag is written true or
    // false, so these four replace whatever was set before.
    SetFlag(Contacts, "Is_Agent", v >= 8);
    if (v >= 8)
        v -= 8;
    SetFlag(Contacts, "Is_Vendor", v >= 4);
    if (v >= 4)
        v -= 4;
    SetFlag(Contacts, "Is_Client", v >= 2);
    if (!Contacts->FieldByName(QStringLiteral("Is_Vendor"))->AsBoolean())
        SetFlag(Contacts, "Is_Vendor", v >= 2);
    if (v >= 2)
        v -= 2;
    SetFlag(Contacts, "Is_Carrier", v >= 1);
}

// Sets one flag and leaves the other as it is. A source without a Staff column marks a contractor.
void MarkStaffOrContractor(TDataSet *Source, TDataSet *Contacts)
{
    TField *staff = Source->FindField(QStringLiteral("Staff"));
    SetFlag(Contacts, staff && staff->AsBoolean() ? "Is_Staff" : "Is_Contractor", true);
}

struct TRepoint {
    const char *Field;
    QStringList Tables;
};

// Of Tables, those the current dataset holds with Field: the ones a re-point writes.
QStringList RepointTargets(const QStringList &Tables, const QString &Field)
{
    // Tables missing from this dataset are skipped before they are queried, since opening one with
    // ooReRaise would raise an error and end the import.
    TStringList present;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("*"), false, false, present);
    present.SetCaseSensitive(false);
    QStringList targets;
    for (const QString &table : Tables) {
        if (present.IndexOf(table) < 0)
            continue;
        // The condition 1 = 0 fetches no rows; the query is opened only to learn which fields the
        // table has.
        std::unique_ptr<TovQuery> shape =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"), dbUtil::ooReRaise);
        if (shape->FindField(Field))
            targets << table;
    }
    return targets;
}

// Field = NewID where it was OldID in each of the targets.
void RepointIn(const QStringList &Targets, const QString &Field, int OldID, int NewID)
{
    // Table and field names cannot be bound as parameters, so they are joined into the text, while
    // the two IDs are bound.
    for (const QString &table : Targets)
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + Field +
                                 QStringLiteral(" = :new WHERE ") + Field + QStringLiteral(" = :old"),
                             {{QStringLiteral("new"), NewID}, {QStringLiteral("old"), OldID}});
}

// Groups the tables by the column that holds the labour ID. TrainingRec appears under two columns,
// because the signer and the trainee are separate references.
const QList<TRepoint> &LabourReferences()
{
    static const QList<TRepoint> refs = {
        {"LabrID",
         {QStringLiteral("CMonRecs"), QStringLiteral("InvChemRecs"), QStringLiteral("Inventory"),
          QStringLiteral("LabrRecs"), QStringLiteral("LabrRowRecs")}},
        {"LabourID", {QStringLiteral("MachineryQARecs")}},
        {"SignedByID",
         {QStringLiteral("CorrectiveActionRec"), QStringLiteral("MaintenanceRec"), QStringLiteral("TrainingRec")}},
        {"TraineeID", {QStringLiteral("TrainingRec")}},
    };
    return refs;
}

// Does the merge for ImportContacts, which supplies the transaction and the error handling. It
// closes Source on both normal ways out.
void ImportRows(TDataSet *Source, const QString &NameField, const TContactKinds &Kinds)
{
    dbUtil::SafeOpenDataset(Source, dbUtil::ooReRaise);
    if (Source->IsEmpty()) {
        Source->Close();
        return;
    }
    // These names choose the special handling below; any other source gets just the common fields
    // and kind flags, with no references moved.
    const QString source = Source->Name().toLower();
    const bool acquirers = source == QLatin1String("acquirers"), labour = source == QLatin1String("labrlist"),
               firmSuppliers = source == QLatin1String("qv_suppliers");
    std::unique_ptr<TovQuery> contacts =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InvSuppliers"), dbUtil::ooLive | dbUtil::ooReRaise);
    const bool hasSupplierType = contacts->FindField(QStringLiteral("SupplierType")) != nullptr;
    // Where the rows' references are re-pointed, looked up once for the whole import (each table's presence and
    // fields do not change while it runs).
    QList<QPair<QString, QStringList>> repoints;
    const auto repointsOf = [&repoints](const QStringList &Tables, const QString &Field) {
        repoints.append({Field, RepointTargets(Tables, Field)});
    };
    if (acquirers)
        repointsOf({QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget")}, QStringLiteral("AcquirerID"));
    if (firmSuppliers) {
        repointsOf({QStringLiteral("QV_SAN")}, QStringLiteral("ConsigneeID"));
        repointsOf({QStringLiteral("QV_SAN")}, QStringLiteral("ConsignedToID"));
        repointsOf({QStringLiteral("QV_SANOtherCharges")}, QStringLiteral("OCSupplierID"));
        repointsOf({QStringLiteral("QV_Transport")}, QStringLiteral("CarrierID"));
    }
    if (labour)
        for (const TRepoint &r : LabourReferences())
            repointsOf(r.Tables, QString::fromLatin1(r.Field));
    // Under these two flags contacts are stored with ClientID 0 instead of the current client's
    // ID.
    const int client = Version::Flags().UseEnterprise || Version::Flags().UseKZQ ? 0 : AppContext::CurrentClientID;
    TField *nameField = Source->FieldByName(NameField);
    for (Source->First(); !Source->Eof(); Source->Next()) {
        const QString name = nameField->AsString().trimmed();
        // A row without a name would merge into any nameless contact; it names nobody.
        if (name.isEmpty())
            continue;
        // The match ignores case and also sees contacts posted earlier in this loop, so two source
        // rows "Hill" and "HILL" end in one contact.
        const bool found = contacts->Locate(QStringLiteral("Supplier"), QVariant(name), {loCaseInsensitive});
        int id = 0;
        if (found) {
            contacts->Edit();
            id = contacts->FieldByName(QStringLiteral("SupplierID"))->AsInteger();
        } else {
            // New contacts get these marks before the copy, so they have a value even when the
            // source offers none.
            id = Formulae::GetNextPrimaryID();
            contacts->Append();
            contacts->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
            contacts->FieldByName(QStringLiteral("RequiresValidation"))->SetAsBoolean(false);
        }
        // A source without a current mark of its own (NULL) leaves the contact's: a contact marked neither way
        // would drop out of every list that shows current contacts.
        dbUtil::CopyRecordFields(Source, contacts.get(), QStringLiteral("ClientID,SupplierID,URI,IsCurrent"));
        if (TField *current = Source->FindField(QStringLiteral("IsCurrent")); current && !current->IsNull())
            contacts->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(current->AsBoolean());
        // The source may keep the name under another column (NameField), so a new contact's
        // Supplier is set explicitly, cut to 100 characters.
        if (!found)
            contacts->FieldByName(QStringLiteral("Supplier"))->SetAsString(name.left(100));
        // Written after the copy so that the contact's own ID stands; the source's ID belongs to
        // another numbering and is used only as oldID.
        contacts->FieldByName(QStringLiteral("SupplierID"))->SetAsInteger(id);
        contacts->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(client);
        // Flags are only switched on here. A contact that is already a customer and is imported as
        // a vendor becomes both.
        for (int kind = 1; kind <= ckWoolAgent; ++kind)
            if (Has(Kinds, kind))
                SetFlag(contacts.get(), kKindFields[kind], true);
        if (firmSuppliers)
            DecodeSupplierType(Source, contacts.get());
        else if (hasSupplierType) {
            // The older code is a set of marks like the flags: an existing contact keeps the marks it had.
            TField *code = contacts->FieldByName(QStringLiteral("SupplierType"));
            // The mask 3 keeps the two marks used here, 1 for manufacturer and 2 for vendor. An
            // existing 1 imported as a vendor becomes 1 | 2 = 3, which ContactsComboSQL lists
            // under both kinds.
            const int had = found && !code->IsNull() ? code->AsInteger() & 3 : 0;
            code->SetAsInteger(had | (Has(Kinds, ckManufacturer) ? 1 : 0) | (Has(Kinds, ckVendor) ? 2 : 0));
        }
        CopyIfPresent(Source, contacts.get(), QStringLiteral("UserDefined"));
        int oldID = 0;
        if (!found && acquirers) {
            contacts->FieldByName(QStringLiteral("SupplierNumber"))
                ->SetAsString(Cut(SourceText(Source, QStringLiteral("AcquirerCode")), 20));
            contacts->FieldByName(QStringLiteral("AccountNumber"))
                ->SetAsString(Cut(SourceText(Source, QStringLiteral("AcquirerClientCode")), 50).left(20));
            const QString address = Cut(SourceText(Source, QStringLiteral("AcquirerEmail")), 50);
            contacts->FieldByName(QStringLiteral("BToBDataAddress"))->SetAsString(address);
            contacts->FieldByName(QStringLiteral("EMail"))->SetAsString(address);
            CopyIfPresent(Source, contacts.get(), QStringLiteral("URI"));
            oldID = Source->FieldByName(QStringLiteral("AcquirerID"))->AsInteger();
        } else if (!found && labour) {
            contacts->FieldByName(QStringLiteral("SupplierNumber"))
                ->SetAsString(Cut(SourceText(Source, QStringLiteral("EmployeeID")), 20));
            const QString person = SourceText(Source, QStringLiteral("LabrName"));
            // Splits at the first blank: "Ann May Hill" gives "Ann" and "May Hill". A name of one
            // word leaves both parts empty.
            const int blank = person.indexOf(QLatin1Char(' '));
            contacts->FieldByName(QStringLiteral("Contact_First_Name"))
                ->SetAsString(blank < 0 ? QString() : Cut(person.left(blank), 50));
            contacts->FieldByName(QStringLiteral("Contact_Surname"))
                ->SetAsString(blank < 0 ? QString() : Cut(person.mid(blank + 1), 50));
            for (const char *field :
                 {"ChemicalUseCertified", "CertificationExpiryDate", "HourlyRate", "Notes", "URI"})
                CopyIfPresent(Source, contacts.get(), QString::fromLatin1(field));
            MarkStaffOrContractor(Source, contacts.get());
        } else if (!found && firmSuppliers) {
            // A blank PID is not written, so a SupplierNumber brought over by the general copy is
            // kept.
            const QString pid = Cut(SourceText(Source, QStringLiteral("PID")), 20);
            if (!pid.isEmpty())
                contacts->FieldByName(QStringLiteral("SupplierNumber"))->SetAsString(pid);
            CopyIfPresent(Source, contacts.get(), QStringLiteral("URI"));
            oldID = Source->FieldByName(QStringLiteral("SupplierID"))->AsInteger();
        } else if (found && labour) {
            MarkStaffOrContractor(Source, contacts.get());
        }
        // Set for found and new contacts alike, because labour references are moved in both cases;
        // the other sources read oldID only for a new contact.
        if (labour)
            oldID = Source->FieldByName(QStringLiteral("LabrID"))->AsInteger();
        // Comes after the copies above, so a URI already held or taken from the source wins and
        // only a contact without one gets a new URI.
        if (contacts->FieldByName(QStringLiteral("URI"))->IsNull())
            contacts->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
        // The contact is posted before references are moved, so the new ID exists in the register
        // when other tables start to use it.
        contacts->Post();
        // An acquirer or a firm's supplier already in the register keeps its references; a labour row's always
        // move to the contact.
        if (labour || !found)
            for (const auto &[field, targets] : repoints)
                RepointIn(targets, field, oldID, id);
    }
    contacts->Close();
    Source->Close();
}

} // namespace

// Kind 0 is valid and returns an empty string, so a caller that builds a condition must test for
// that, as ContactsComboSQL does.
QString GetContactKindField(int Kind)
{
    if (Kind < 0 || Kind > ckWoolAgent)
        throw Exception(QStringLiteral("Unknown Contact Type"));
    return QString::fromLatin1(kKindFields[Kind]);
}

void GetContactTypeFieldNames(TStringList *List)
{
    if (!List)
        throw Exception(QStringLiteral("Inv_Lists.GetContactTypeFieldNames() - StringList not assigned!"));
    List->Clear();
    // The object slot carries the kind number itself, not an address. Readers must cast it back
    // and never dereference or free it. The list runs from ckVendor to ckCarrier, so the wool
    // agent is left out.
    for (int kind = ckVendor; kind <= ckCarrier; ++kind)
        List->AddObject(GetContactKindField(kind), reinterpret_cast<void *>(std::intptr_t(kind)));
}

// Joins name, third address line and number: "Hill Farm", "Ayton" and "A12" show as "Hill Farm,
// Ayton (A12)". The NULL tests matter because in standard SQL joining a NULL makes the whole text
// NULL.
QString PemberloDisplayExpression()
{
    return QStringLiteral("Supplier + CASE WHEN (Postal_Address_Line3 IS NOT NULL) AND (Postal_Address_Line3 <> '') "
                          "THEN + ', ' + Postal_Address_Line3 ELSE '' END + CASE WHEN (SupplierNumber IS NOT NULL) "
                          "AND (SupplierNumber <> '') THEN + ' (' + SupplierNumber + ')' ELSE '' END");
}

// A contact matches when it has at least one of the Kinds. An empty set, or kind 0 alone, gives no
// kind condition and lists contacts of every kind.
QString ContactsComboSQL(const TContactKinds &Kinds, bool CurrentOnly)
{
    QString sql = CompanySettings::IsPemberlo()
                      ? QStringLiteral("SELECT DISTINCT ") + PemberloDisplayExpression() +
                            QStringLiteral(" AS Supplier, SupplierID FROM ContactsBrowse ")
                      : QStringLiteral("SELECT DISTINCT Supplier, SupplierID FROM ContactsBrowse ");
    QStringList terms;
    for (int kind = 0; kind <= ckWoolAgent; ++kind) {
        if (!Has(Kinds, kind))
            continue;
        const QString field = GetContactKindField(kind);
        if (!field.isEmpty())
            terms << QStringLiteral("(") + field + QStringLiteral(" <> 0)");
    }
    // The older SupplierType code is accepted beside the flags: 1 is a manufacturer, 2 a vendor
    // and 3 both. A contact marked only by the code therefore still appears.
    if (Has(Kinds, ckManufacturer))
        terms << QStringLiteral("((SupplierType > 0) AND ((SupplierType = 1) OR (SupplierType = 3)))");
    if (Has(Kinds, ckVendor))
        terms << QStringLiteral("((SupplierType > 0) AND (SupplierType >= 2))");
    QString condition = terms.join(QStringLiteral(" OR "));
    // The kind terms are joined with OR, so they are bracketed before the AND; otherwise the
    // current test would bind to the last term alone.
    if (CurrentOnly)
        condition = condition.isEmpty() ? QStringLiteral("(IsCurrent <> False)")
                                        : QStringLiteral("(") + condition + QStringLiteral(") AND (IsCurrent <> False)");
    if (!condition.isEmpty())
        dbUtil::InsertSQLWhere(sql, condition);
    // The order is added last, after the condition is in place; SupplierID settles the order of
    // contacts with equal names.
    return sql + QStringLiteral(" ORDER BY Supplier, SupplierID");
}

// Looks up the targets on every call, which suits a single change. ImportRows keeps its own
// looked-up list and calls RepointIn directly for each row.
void RepointContactReferences(const QStringList &Tables, const QString &Field, int OldID, int NewID)
{
    RepointIn(RepointTargets(Tables, Field), Field, OldID, NewID);
}

void ImportContacts(TDataSet *Source, const QString &NameField, const TContactKinds &Kinds)
{
    if (!Source)
        return;
    if (NameField.isEmpty())
        throw Exception(QStringLiteral("Inv_Lists.ImportContacts() - Contact Name field from Source not specified"));
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Noted before RunInTransaction starts, so it tells whether the caller had already opened a
    // transaction.
    const bool callers = db && db->InTransaction();
    try {
        dbUtil::RunInTransaction(db, [&] { ImportRows(Source, NameField, Kinds); });
    } catch (...) {
        // Inside a caller's transaction the error goes on to the caller, who must decide about the
        // rollback. Otherwise it is shown here and the function returns normally, so the caller
        // gets no sign of the failure.
        if (callers)
            throw;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Inv_Lists.ImportContacts()"));
    }
}

// The two argument checks and the opening of the table lie outside ImportContacts, so their errors
// reach the caller even without an open transaction.
void ImportContactsFromTable(const QString &SourceTable, const QString &NameField, const TContactKinds &Kinds)
{
    if (NameField.isEmpty())
        throw Exception(
            QStringLiteral("Inv_Lists.ImportContacts() - Contact Name field from Source Dataset not specified"));
    if (SourceTable.isEmpty())
        throw Exception(QStringLiteral("Inv_Lists.ImportContacts() - Source Dataset Name not specified"));
    std::unique_ptr<TovQuery> source = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ") + SourceTable, dbUtil::ooReRaise);
    // ImportRows recognises the source by this name; without it "LabrList" or "Acquirers" would be
    // imported as a plain list and their references would not move.
    source->SetName(SourceTable);
    ImportContacts(source.get(), NameField, Kinds);
}

void Register()
{
    // Puts the import behind a registry type, so code that knows only ClientDataServices can call
    // it. Register has to run before the first such call.
    Registry::Entry<ClientDataServices::TImportContactsFromTable>() = ImportContactsFromTable;
}

} // namespace ContactsRegister
