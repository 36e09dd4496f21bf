#pragma once
// A client ready for data merging: the register's client 1, settings in the client database, the tables the cycle
// moves listed in TableList with their key and ID columns in FieldList, a crop list as the catalogue, and the
// module state of the log-in and the exchange flags put back afterwards. Tables are copied aside and compared with
// their copies to show that a refused or failed run changed nothing.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/exchange/ListExchangeFixture.h"
#include "tests/vek/exchange/MergingTables.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ClientLogIn.h"
#include "vek/exchange/ClientUpdate.h"


class TDataMerging : public TListExchange {
  protected:
    static QString S(const char *Text) { return QString::fromUtf8(Text); }

    // The tables the cycle moves.
    static QStringList Tables() { return MergingTables::Tables(); }

    void SetUp() override
    {
        TListExchange::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, S("VekLocal"));
        Version::Flags().UseDataMerging = true;
        Exec(S("DELETE FROM ClientBudget"), S("VEKCBLocal"));
        Exec(S("INSERT INTO ClientBudget (ID, ChildName, ChildType, ChildMDB) VALUES (1, 'Smith & Sons', 'CLIENT', "
               "'c.mdb')"),
             S("VEKCBLocal"));
        AppContext::Current.Session.CurrentClientID = 1;
        MergingTables::List();
        EditOrDelete::FreeEditOrDelete();
        ClientExchange::Flags() = ClientExchange::TExchangeFlags();
        ClientLogIn::State() = ClientLogIn::TState();
        ClientLogIn::Services().Totals = [this](int PdkID, const QString &Year) {
            Totals << QString::number(PdkID) + S("!!") + Year;
        };
        ClientLogIn::Services().Diary = [this](TDateTime Date) { Diary << SysUtils::FormatDateTime(S("dd/mm/yyyy"), Date); };
    }
    void TearDown() override
    {
        ClientLogIn::Services() = ClientLogIn::TServices();
        ClientLogIn::State() = ClientLogIn::TState();
        ClientExchange::Flags() = ClientExchange::TExchangeFlags();
        EditOrDelete::FreeEditOrDelete();
        dbUtil::ClearTableListCaches();
        ConfigFiler::FinaliseConfigFiler();
        TListExchange::TearDown();
    }

    // Every table's rows, in rowid order, as texts.
    QStringList Snapshot(const QStringList &Names = {}) const
    {
        QStringList all;
        for (const QString &t : Names.isEmpty() ? Tables() + QStringList{S("BackupLog")} : Names) {
            all << S("[") + t + S("]");
            all << QueryRows(S("SELECT * FROM [") + t + S("] ORDER BY 1"));
        }
        return all;
    }

    // A log-in run of the file with the master's current ID and the crop list as catalogue.
    ClientLogIn::TLogInRun LogInRun(const QString &File, bool MergeWithoutLogOut = false)
    {
        ClientLogIn::TLogInRun run;
        run.FileName = File;
        run.ClientID = 1;
        run.MergeWithoutLogOut = MergeWithoutLogOut;
        run.Catalogue = {Entry(S("CropNames"), S("CropName"), S("CropID"))};
        run.CallerCaption = S("Data Import");
        ClientLogIn::State().MasterCurrentID = Scalar(S("SELECT PrimaryId FROM Formulae")).toInt() - 1;
        ClientLogIn::State().NewLog = true;
        return run;
    }

    // An update file: the header of the remote's file, then the tables.
    QString WriteUpdateFile(int FirstRemoteID, int ExportedID, const QList<TTable> &Tables,
                            const QString &Name = QStringLiteral("update.xml"), const QString &Flags = QString())
    {
        const QString file = WriteFile(Tables, Name);
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QString text = Win1252::Decode(f.readAll());
        f.close();
        const QString header =
            S("  <databaseid>R1</databaseid>\r\n  <clientid>1</clientid>\r\n  <primaryid>%1</primaryid>\r\n"
              "  <exportedid>%2</exportedid>\r\n")
                .arg(FirstRemoteID)
                .arg(ExportedID) +
            (Flags.isEmpty() ? S("  <lsedit>0</lsedit>\r\n  <isvitonly>0</isvitonly>\r\n  <isvitpromoted>0</isvitpromoted>\r\n"
                                 "  <remotekeeplsedit>0</remotekeeplsedit>\r\n")
                             : Flags) +
            S("  <contactdetails>\r\n    <record>\r\n      <childname>Smith &amp; Sons</childname>\r\n    </record>\r\n"
              "  </contactdetails>\r\n");
        text.replace(S("<root>\r\n"), S("<root>\r\n") + header);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(Win1252::Encode(text));
        return file;
    }

    // The first column of the first row as a fresh connection reads the client file after a crash.
    QString RawClientScalar(const char *SQL) const { return RawScalar(ClientFile(), SQL); }

    // A log-out row the update file answers.
    void LoggedOutOnce(int LastPrimaryID = 7000)
    {
        Exec(S("INSERT INTO BackupLog (ClientID, exportedid, DateTimeLoggedOut, LastPrimaryID, LoggedIn) VALUES (1, 0, "
               "46000, %1, 0)")
                 .arg(LastPrimaryID));
    }

    QStringList Totals;
    QStringList Diary;
};
