// The quality-assurance register through the program itself on a fresh home folder: the main window's "Document
// Register" adds a document with quotes, "%", "_", "*" and ";" in its name; then, with a machine and a recorded
// service on it, "Machinery QA Records" turns the record into a calibration with its cost, which moves the machine's
// last calibration date on. The stored rows are checked. With machinery maintenance scheduling on, a service added
// in "Machinery QA Records" is then read back from the maintenance schedule its "Reports" button prints.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

void ExpectDone(const TRun &Run, int Dialogs)
{
    const std::string all = Run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Finished) << all;
    EXPECT_EQ(Run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList done = Matching(Run.Lines, QStringLiteral("Dialog: "));
    ASSERT_EQ(done.size(), Dialogs) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
}

TEST(QARegisterJourney, ADocumentIsRegisteredAndAServiceBecomesACalibration)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const auto shot = [&shots](const char *Name) {
        return shots.isEmpty() ? QString() : shots + QLatin1Char('/') + QLatin1String(Name);
    };
    // A new row is posted with its first cell; the others are typed into the stored row and posted on Close.
    const TRun first = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DocumentRegister1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("QA: grdQA[0,DocName]=Spray%20\"log\"%20O'Neil%3B%205%25_* grdQA[0,DocType]=Work%20Procedures "
                         "grdQA[0,Code]=WP-1 grab btnClose")},
         {QStringLiteral("VEK_SCREENSHOT"), shot("qa-journey-documents-%1.png")}});
    ExpectDone(first, 1);
    const QStringList documents = Rows(data, QStringLiteral("SELECT DocName, DocType, Code, ClientID FROM DocReg"));
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].section(u'|', 0, 2), QStringLiteral("Spray \"log\" O'Neil; 5%_*|Work Procedures|WP-1"));
    const QString client = documents[0].section(u'|', 3);

    for (const QString &sql :
         {QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, IsCurrent, Manual) VALUES (%1, "
                         "9501, 'Header 9', 1, -1, 0)")
              .arg(client),
          QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, IsCurrent, Staff) VALUES (9701, %1, 'Jo "
                         "Smith', -1, -1)")
              .arg(client),
          QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate) VALUES (9601, %1, 3, "
                         "9501, 46082)")
              .arg(client)})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    const TRun second = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("MachineryQARecords1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("QA: grdQA[0,Action]=Calibration grdQA[0,LabourID]=Jo%20Smith grdQA[0,Cost]=120 grab btnClose")},
         {QStringLiteral("VEK_SCREENSHOT"), shot("qa-journey-machinery-%1.png")}});
    ExpectDone(second, 1);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JobNo, Action, MethodID, CAST(TheDate AS INTEGER), LabourID, Cost FROM "
                                        "MachineryQARecs")),
              QStringList{QStringLiteral("9601|1|9501|46082|9701|120.0")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT CAST(LastCalibrationDate AS INTEGER) FROM WorkList WHERE MethodID = "
                                        "9501")),
              QStringList{QStringLiteral("46082")});
}

TEST(QARegisterJourney, AServiceAddedInTheRegisterShowsInTheMaintenanceSchedule)
{
    QTemporaryDir home;
    const QString documents = home.path() + QStringLiteral("/Documents/VEK/");
    const QString data = documents + QStringLiteral("VEK.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const auto shot = [&shots](const char *Name) {
        return shots.isEmpty() ? QString() : shots + QLatin1Char('/') + QLatin1String(Name);
    };
    // A first start makes the home folder's data; its document tells the dataset's client.
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DocumentRegister1")},
                                   {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                                    QStringLiteral("QA: grdQA[0,DocName]=Service%20log btnClose")}});
    ExpectDone(first, 1);
    const QString client = Rows(data, QStringLiteral("SELECT ClientID FROM DocReg")).value(0);
    ASSERT_FALSE(client.isEmpty());
    // An hours-based machine with 300 hours worked and 120 more planned; scheduling switched on.
    for (const QString &sql :
         {QStringLiteral("INSERT INTO MachineryTypes (ClientID, MachineryTypeID, Name, ServiceInterval, "
                         "ServiceIntervalType) VALUES (%1, 9801, 'Headers', 250, 0)")
              .arg(client),
          QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, MachineryTypeID, IsCurrent, Manual, "
                         "SprayerID) VALUES (%1, 9501, 'Header 9', 1, 9801, -1, 0, 'REG-9')")
              .arg(client),
          QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, MethodID, PABRID, Hours) VALUES (%1, 9901, 9501, 0, 300), "
                         "(%1, 9902, 9501, 5, 120)")
              .arg(client)})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    ASSERT_EQ(Rows(documents + QStringLiteral("ClientsAndBudgets.mdb"),
                   QStringLiteral("INSERT INTO Config (Domain, ClientID, Value1) VALUES ('MachMaintenaceAndScheduling', "
                                  "0, '1')"),
                   true),
              QStringList());

    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("MachineryQARecords1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("QA: btnAdd grdQA[0,MethodID]=Header%209 grdQA[0,Action]=Maintenance%20-%20Service btnPost grab "
                         "btnReports btnClose; "
                         "REPQAReports: cbReportList=Machinery%20Maintenance%20Schedule:%20Listed%20by%20Machine grab "
                         "btDoIt btCancel; "
                         "ovPreviewForm: ovPreview?=Header%209 ovPreview?=REG-9 ovPreview?=300%20Hrs ovPreview?=300Hrs "
                         "ovPreview?=550Hrs grab CloseBtn")},
         {QStringLiteral("VEK_SCREENSHOT"), shot("qa-journey-schedule-%1.png")}});
    ExpectDone(run, 3);
    // The service took the machine's actual hours, not the planned ones.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Action, MethodID, Hours FROM MachineryQARecs")),
              QStringList{QStringLiteral("3|9501|300.0")});
}

} // namespace
