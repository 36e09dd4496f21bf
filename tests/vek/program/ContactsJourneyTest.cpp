// The contacts register through the program itself, on the demonstration data of a fresh home folder: the main
// window's vendors command opens the contacts screen, where a contact given only a first name and surname is added;
// its storage-locations command opens the locations page, where a store is added. The stored rows are checked.
// Staff hours are recorded on the docked staff hours screen, for two members of staff (one working past midnight),
// and exported as the payroll file to a folder not made yet; the stored hours and the file's lines are checked.
// The client data updates make contacts of a staff list that has not been moved yet, and the vendors command's
// screen filtered to staff shows them.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ContactsJourney, AContactAndAStorageLocationAreAddedFromTheMainWindow)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString script = QStringLiteral(
        "fmInvLists: btAdd edFirstName=Jo edSurname=O'Neil%20Jnr pcDetails=1 edPhone=02%205555 btPost btClose; "
        "fmInvLists: btAddLocation edDestination=Chem%20Shed btPostLocation btCloseLocations");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,mniVendors,mniStorageLocations,"
                                                                  "ToggleStaffHoursRecording1,StaffRecords1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script}});
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    // The trading name made of the names; current, validated, the user's.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Supplier, Contact_First_Name, Contact_Surname, Phone_Number, IsCurrent, "
                                        "RequiresValidation, UserDefined FROM InvSuppliers WHERE Contact_First_Name = 'Jo'")),
              QStringList{QStringLiteral("Jo O'Neil Jnr|Jo|O'Neil Jnr|02 5555|-1|0|-1")});
    // Full or harvest-only mode by the demonstration data's options: a store of consumables or an off-farm
    // destination, never on-farm storage without being a harvest destination.
    const QStringList location =
        Rows(data, QStringLiteral("SELECT OnFarm, InventoryStore FROM HarDsLst WHERE Destination = 'Chem Shed'"));
    ASSERT_EQ(location.size(), 1);
    EXPECT_TRUE(location[0] == QLatin1String("0|-1") || location[0] == QLatin1String("0|0")) << location[0].toStdString();
}

TEST(ContactsJourney, StaffHoursRecordedOnTheDockedScreenAreExportedAsThePayrollFile)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    // Two members of staff with their payroll numbers, and a contractor, who is not staff.
    for (const char *sql :
         {"INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, EmployeeID) VALUES (9001, "
          "'Sam O''Hara', -1, -1, 2, 'S01')",
          "INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, EmployeeID) VALUES (9002, 'Kim Lee', "
          "-1, -1, 2, 'K02')",
          "INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID) VALUES (9003, 'Con Tractor', -1, 0, 2)"})
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;
    ASSERT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM LabrHours")), QStringList{QStringLiteral("0")});

    // The rows are listed by name: Kim's row is the first, Sam's the second. A single record starts on today.
    const QString hours = QStringLiteral(
        "StaffHoursMain: btAddSingle grdHours[0,0]=Kim%20Lee grdHours[1,0]=22:00 grdHours[4,0]=06:00 "
        "btAddSingle grdHours[0,1]=Sam%20O'Hara grdHours[1,1]=07:30 grdHours[2,1]=12:00 grdHours[3,1]=12:30 "
        "grdHours[4,1]=16:15 grab btExport");
    const QString folder = home.path() + QStringLiteral("/Pay roll/out");
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString script = hours + QStringLiteral("; Form2: edFolder=%1 edFileName=Week%201*%3F btOK")
                               .arg(QString(folder).replace(QLatin1Char(' '), QStringLiteral("%20")));
    const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                                  QStringLiteral("DemoSwitch,ToggleStaffHoursRecording1,StaffRecords1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script},
                                 {QStringLiteral("VEK_SCREENSHOT"),
                                  shots.isEmpty() ? QString() : shots + QStringLiteral("/staffhours-%1.png")}});
    ASSERT_TRUE(ScriptedRunDone(run, 2)) << run.Lines.join(u'\n').toStdString();

    const QDate today = QDate::currentDate();
    const int day = int(QDate(1899, 12, 30).daysTo(today));
    // Times as minutes of the day; a time not entered stays empty.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT LabrID, ClientID, TheDate, CAST(round(DayStartTime * 1440) AS INTEGER), "
                                        "CAST(round(BreakStartTime * 1440) AS INTEGER), "
                                        "CAST(round(BreakEndTime * 1440) AS INTEGER), "
                                        "CAST(round(DayEndTime * 1440) AS INTEGER) FROM LabrHours ORDER BY LabrID")),
              (QStringList{QStringLiteral("9001|2|%1|450|720|750|975").arg(day),
                           QStringLiteral("9002|2|%1|1320|||360").arg(day)}));

    // The forbidden characters are dropped from the name; the folder was made. One line a record, CR LF ended: Kim's
    // shift past midnight counts eight hours, Sam's day less the break eight and a quarter.
    QFile file(folder + QStringLiteral("/Week 1.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.sort();
    const QString date = today.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("K02,%1,22:00,,,06:00,8.00").arg(date),
                                  QStringLiteral("S01,%1,07:30,12:00,12:30,16:15,8.25").arg(date)}));
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Created file ") + file.fileName()).size(), 1)
        << run.Lines.join(u'\n').toStdString();
}

TEST(ContactsJourney, TheUpdatesMakeContactsOfTheStaffListAndTheVendorsScreenFiltersThem)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    // The move ran on the first opening; a staff list kept from an older version is moved when it is marked undone.
    ASSERT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM Config WHERE Domain = 'MigrateLabrListToContacts2'")),
              QStringList{QStringLiteral("1")});
    for (const char *sql :
         {"DELETE FROM Config WHERE Domain = 'MigrateLabrListToContacts2'",
          "INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID) VALUES (9101, 'Ngaio O''Brien', -1, -1, 2)",
          "INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID) VALUES (9102, 'Zoë \"Z\" Hart', -1, -1, 2)",
          "INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID) VALUES (9103, 'Dig It Contracting', -1, 0, 2)"})
        ASSERT_EQ(Rows(data, QString::fromUtf8(sql), true), QStringList()) << sql;

    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,mniVendors")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("fmInvLists: cbFilter=Staff grab btClose")},
                                 {QStringLiteral("VEK_SCREENSHOT"),
                                  shots.isEmpty() ? QString() : shots + QStringLiteral("/contacts-staff-%1.png")}});
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM Config WHERE Domain = 'MigrateLabrListToContacts2'")),
              QStringList{QStringLiteral("1")})
        << "the step is marked done again";
    // One contact a person, named as the list names them: the staff marked staff, the contractor a contractor.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Supplier, Is_Staff, Is_Contractor FROM InvSuppliers WHERE Supplier IN "
                                        "('Ngaio O''Brien', 'Zoë \"Z\" Hart', 'Dig It Contracting') ORDER BY Supplier")),
              (QStringList{QStringLiteral("Dig It Contracting||-1"), QStringLiteral("Ngaio O'Brien|-1|"),
                           QString::fromUtf8("Zoë \"Z\" Hart|-1|")}));
}

} // namespace
