// The contacts register: the kinds' flag columns, the pick list's statement and rows, and the merge of the older
// lists into the register with the records that named their rows re-pointed, as one transaction.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/SqlTranslator.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/ContactsRegister.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <cstdint>

using namespace ContactsRegister;

namespace {

class ContactsRegisterTest : public TVekDataFixture {
protected:
    void TearDown() override
    {
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        Registry::Reset();
        TVekDataFixture::TearDown();
    }
    QStringList Register()
    {
        return QueryRows(QStringLiteral(
            "SELECT SupplierID, Supplier, Contact_First_Name, Contact_Surname, SupplierNumber, Is_Vendor, Is_Client, "
            "Is_Staff, Is_Contractor, Is_Agent, Is_Carrier, SupplierType, IsCurrent FROM InvSuppliers ORDER BY "
            "SupplierID"));
    }
    void Import(const QString &Table, const QString &NameField, const TContactKinds &Kinds)
    {
        ImportContactsFromTable(Table, NameField, Kinds);
    }
    TScriptedShell Shell;
};

TEST_F(ContactsRegisterTest, KindFieldsAndTheirRefusals)
{
    EXPECT_EQ(GetContactKindField(0), QString());
    EXPECT_EQ(GetContactKindField(8), QStringLiteral("Is_WoolAgent"));
    try {
        GetContactKindField(9);
        ADD_FAILURE() << "kind 9 accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown Contact Type"));
    }
    TStringList names;
    names.Add(QStringLiteral("left over"));
    GetContactTypeFieldNames(&names);
    ASSERT_EQ(names.Count(), 7);
    const char *expected[] = {"Is_Vendor", "Is_Client", "Is_Manufacturer", "Is_Staff",
                              "Is_Contractor", "Is_Agent", "Is_Carrier"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(names[i], QLatin1String(expected[i]));
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(names.Objects(i)), i + 1);
    }
    try {
        GetContactTypeFieldNames(nullptr);
        ADD_FAILURE() << "no list accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Inv_Lists.GetContactTypeFieldNames() - StringList not assigned!"));
    }
}

TEST_F(ContactsRegisterTest, PickListStatementAndRowsByKindAndCurrency)
{
    ExecValues(QStringLiteral(
        "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, Is_Client, Is_Manufacturer, SupplierType, "
        "IsCurrent) VALUES (1, 1, 'Vend', True, False, False, NULL, True), (2, 1, 'Old vendor', False, False, False, 2, "
        "True), (3, 1, 'Old maker', False, False, False, 3, True), (4, 1, 'Gone vendor', True, False, False, 0, False), "
        "(5, 1, 'Buyer', False, True, False, 2, True), (6, 1, 'Maker', False, False, True, 1, False)"));
    struct TCase {
        TContactKinds Kinds;
        bool Current;
        const char *Where;
        QStringList Names;
    } cases[] = {
        {{1}, true,
         "WHERE (((Is_Vendor <> 0) OR ((SupplierType > 0) AND (SupplierType >= 2))) AND (IsCurrent <> False))",
         {"Buyer", "Old maker", "Old vendor", "Vend"}},
        {{0}, false, nullptr, {"Buyer", "Gone vendor", "Maker", "Old maker", "Old vendor", "Vend"}},
        {{3}, false,
         "WHERE ((Is_Manufacturer <> 0) OR ((SupplierType > 0) AND ((SupplierType = 1) OR (SupplierType = 3))))",
         {"Maker", "Old maker"}},
        {{2}, false, "WHERE ((Is_Client <> 0))", {"Buyer"}},
        {{}, true, "WHERE ((IsCurrent <> False))", {"Buyer", "Old maker", "Old vendor", "Vend"}},
    };
    for (const TCase &c : cases) {
        const QString sql = ContactsComboSQL(c.Kinds, c.Current);
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT DISTINCT Supplier, SupplierID FROM ContactsBrowse")));
        EXPECT_TRUE(sql.endsWith(QStringLiteral(" ORDER BY Supplier, SupplierID")));
        if (c.Where)
            EXPECT_TRUE(sql.contains(QLatin1String(c.Where)));
        else
            EXPECT_FALSE(sql.contains(QStringLiteral("WHERE")));
        QStringList names;
        for (const QString &row : QueryRows(sql))
            names << row.section(u'|', 0, 0);
        EXPECT_EQ(names, c.Names);
    }
}

TEST_F(ContactsRegisterTest, PemberloShowsAddressLineThreeAndNumber)
{
    ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, Supplier, Postal_Address_Line3, SupplierNumber) VALUES "
                        "(1, 'Acme', 'Dubbo', 'A1'), (2, 'Bare', '', NULL), (3, 'Cod', NULL, 'C3')"));
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    EXPECT_EQ(QueryRows(ContactsComboSQL({0}, false)),
              (QStringList{"Acme, Dubbo (A1)|1", "Bare|2", "Cod (C3)|3"}));
}

TEST_F(ContactsRegisterTest, LabourListIsMergedByNameAndItsRecordsRepointed)
{
    ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Staff, IsCurrent) VALUES "
                        "(500, 1, 'Jo Smith', False, True)"));
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff, IsCurrent, EmployeeID, HourlyRate, "
                        "ChemicalUseCertified, Notes) VALUES (40, 1, 'jo smith', True, True, 'E40', 31, True, NULL), "
                        "(41, 1, 'Ann  Lee-O''Hara', False, True, 'E-41-very-long-employee-code', 45, False, 'note'), "
                        "(42, 1, 'Cher', True, False, NULL, NULL, NULL, NULL), (43, 1, '', True, True, NULL, NULL, "
                        "NULL, NULL)"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID) VALUES (1, 1, 40), (1, 2, 41), (1, "
                        "3, 99)"));
    ExecValues(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, LabourID) VALUES (1, 41)"));
    ExecValues(QStringLiteral("INSERT INTO CMonRecs (ClientID, LabrID) VALUES (1, 40)"));
    Import(QStringLiteral("LabrList"), QStringLiteral("LabrName"), {0});
    ASSERT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const QStringList once = Register();
    const QString ann = QueryRows(QStringLiteral("SELECT SupplierID FROM InvSuppliers WHERE Supplier LIKE 'Ann%'")).value(0);
    const QString cher = QueryRows(QStringLiteral("SELECT SupplierID FROM InvSuppliers WHERE Supplier = 'Cher'")).value(0);
    // The existing Jo Smith is edited (staff now), the others are new with the name split at its first blank.
    EXPECT_EQ(once, (QStringList{"500|Jo Smith|-|-|-|-|-|True|-|-|-|0|True",
                                 ann + "|Ann  Lee-O'Hara|Ann|Lee-O'Hara|E-41-very-long-emplo|-|-|-|True|-|-|0|True",
                                 cher + "|Cher||||-|-|True|-|-|-|0|False"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID FROM LabrRecs ORDER BY WorkRecsKey")),
              (QStringList{"1|500", "2|" + ann, "3|99"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabourID FROM MachineryQARecs")), QStringList{ann});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID FROM CMonRecs")), QStringList{"500"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HourlyRate, ChemicalUseCertified, Notes FROM InvSuppliers WHERE "
                                       "SupplierID = ") +
                        ann),
              QStringList{"45|False|note"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ClientInvSupplier")), QStringLiteral("0"));
    // A second run finds every name and changes nothing.
    Import(QStringLiteral("LabrList"), QStringLiteral("LabrName"), {0});
    EXPECT_EQ(Register(), once);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID FROM LabrRecs ORDER BY WorkRecsKey")),
              (QStringList{"1|500", "2|" + ann, "3|99"}));
}

TEST_F(ContactsRegisterTest, ClientFirmSuppliersDecodeTheirTypeAndAcquirersTheirCodes)
{
    ExecValues(QStringLiteral("INSERT INTO QV_Suppliers (SupplierID, ClientID, Supplier, SupplierType, PID) VALUES (11, 1, "
                        "'Six', 6, ' PIC6 '), (12, 1, 'Two', 2, ''), (13, 1, 'Nine', 9, NULL), (14, 1, 'Four', 4, NULL)"));
    Import(QStringLiteral("QV_Suppliers"), QStringLiteral("Supplier"), {0});
    ASSERT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Supplier, SupplierNumber, Is_Vendor, Is_Client, Is_Agent, Is_Carrier, "
                                       "SupplierType FROM InvSuppliers ORDER BY SupplierID")),
              (QStringList{"Six|PIC6|True|True|False|False|-", "Two|-|True|True|False|False|-",
                           "Nine|-|False|False|True|True|-", "Four|-|True|False|False|False|-"}));
    const QString six = QueryRows(QStringLiteral("SELECT SupplierID FROM InvSuppliers WHERE Supplier = 'Six'")).value(0);

    ExecValues(QStringLiteral("INSERT INTO Acquirers (AcquirerID, ClientID, Acquirer, AcquirerCode, AcquirerClientCode, "
                        "AcquirerEmail) VALUES (21, 1, 'Mill', ' M-1 ', 'ACC', 'mill@example.org'), (22, 1, 'six', "
                        "'X', 'Y', 'Z')"));
    ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, AcquirerID) VALUES (1, 1, '2024', "
                        "'A', 21), (1, 2, '2024', 'A', 22)"));
    Import(QStringLiteral("Acquirers"), QStringLiteral("Acquirer"), {2});
    const QString mill = QueryRows(QStringLiteral("SELECT SupplierID FROM InvSuppliers WHERE Supplier = 'Mill'")).value(0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SupplierNumber, AccountNumber, BToBDataAddress, EMail, Is_Client, "
                                       "SupplierType FROM InvSuppliers WHERE SupplierID = ") +
                        mill),
              QStringList{"M-1|ACC|mill@example.org|mill@example.org|True|0"});
    // An existing contact (Six) only gains the kind; its acquirer's records are not re-pointed.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SupplierNumber, Is_Client, Is_Vendor FROM InvSuppliers WHERE SupplierID = ") +
                        six),
              QStringList{"PIC6|True|True"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, AcquirerID FROM CropStats ORDER BY PdkID")),
              (QStringList{"1|" + mill, "2|22"}));
}

TEST_F(ContactsRegisterTest, AFailedRepointLeavesEveryTableAsItWas)
{
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff) VALUES (40, 1, 'Jo', True), (41, 1, "
                        "'Al', True)"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID) VALUES (1, 1, 40), (1, 2, 41)"));
    ExecValues(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, LabourID) VALUES (1, 41)"));
    const QStringList contacts = Register(), labour = QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID FROM LabrRecs"));
    // The second member's re-pointing of the QA records fails.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON MachineryQARecs BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    Import(QStringLiteral("LabrList"), QStringLiteral("LabrName"), {0});
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Inv_Lists.ImportContacts()"));
    EXPECT_EQ(Register(), contacts);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID FROM LabrRecs")), labour);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabourID FROM MachineryQARecs")), QStringList{"41"});
}

TEST_F(ContactsRegisterTest, TheTableImportChecksItsArgumentsAndRaisesWhileUnwired)
{
    const auto raised = [](const std::function<void()> &Call) {
        try {
            Call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    // The client floor's entry: the name field is checked first, then the table; unwired it raises.
    EXPECT_EQ(raised([] { ClientDataServices::ImportContactsFromTable(QString(), QString(), {0}); }),
              QStringLiteral("Inv_Lists.ImportContacts() - Contact Name field from Source Dataset not specified"));
    EXPECT_EQ(raised([] { ClientDataServices::ImportContactsFromTable(QString(), QStringLiteral("LabrName"), {0}); }),
              QStringLiteral("Inv_Lists.ImportContacts() - Source Dataset Name not specified"));
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff) VALUES (40, 1, 'Jo', True)"));
    EXPECT_FALSE(raised([] {
                     ClientDataServices::ImportContactsFromTable(QStringLiteral("LabrList"),
                                                                 QStringLiteral("LabrName"), {0});
                 }).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvSuppliers")), QStringLiteral("0"));
    ContactsRegister::Register();
    ClientDataServices::ImportContactsFromTable(QStringLiteral("LabrList"), QStringLiteral("LabrName"), {0});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Supplier FROM InvSuppliers")), QStringLiteral("Jo"));
    EXPECT_EQ(raised([] { ImportContacts(nullptr, QString(), {}); }), QString()) << "no source does nothing";
}

TEST_F(ContactsRegisterTest, AnImportKilledAnywhereLeavesAllOfItOrNone)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
        for (int i = 0; i < 2000; ++i) {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff) VALUES (:id, 1, "
                                                ":name, True)"),
                                 {{QStringLiteral("id"), 100000 + i}, {QStringLiteral("name"), QStringLiteral("Person %1").arg(i)}});
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID) VALUES (1, :k, :id)"),
                                 {{QStringLiteral("k"), i}, {QStringLiteral("id"), 100000 + i}});
        }
    });
    dbUtil::CloseAllDatabases();
    const QString kept = ClientFile() + QStringLiteral(".kept");
    ASSERT_TRUE(QFile::copy(ClientFile(), kept));
    const auto restore = [&] {
        QFile::remove(ClientFile() + QStringLiteral("-journal"));
        QFile::remove(ClientFile());
        ASSERT_TRUE(QFile::copy(kept, ClientFile()));
    };
    // Contacts made, and labour records still naming the old list (10000 each).
    const char *state = "SELECT (SELECT COUNT(*) FROM InvSuppliers) * 10000 + (SELECT COUNT(*) FROM LabrRecs WHERE "
                        "LabrID >= 100000)";
    const auto import = [] { ImportContactsFromTable(QStringLiteral("LabrList"), QStringLiteral("LabrName"), {0}); };
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, import));
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long whole = 2000LL * 10000, none = 2000;
    ASSERT_EQ(KilledChild::Read(ClientFile(), state), whole);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        restore();
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), import);
        killed += finished ? 0 : 1;
        const long long found = KilledChild::Read(ClientFile(), state);
        EXPECT_TRUE(found == none || found == whole) << "run " << run << ": " << found;
        if (finished) {
            EXPECT_EQ(found, whole) << run;
        }
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
    restore();
}

} // namespace
