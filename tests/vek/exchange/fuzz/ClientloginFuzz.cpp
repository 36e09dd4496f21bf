// libFuzzer entry of the client update file and its log-in merge: the first byte chooses how the file comes (the
// update file itself, or the transfer's archive that gives up its one XML member), the second whether the log-in
// merges without a log-out; the rest is the file. It is merged into a master made from schema/ as the master's
// log-in merges it, after the master's log-out of the same client. Every input must end in the merge or the
// reader's refusal; a refused or failed log-in leaves every table as it was, and each input starts from the same
// master.
#include "lib/ovdata/ConfigFiler.h"
#include "platform/zip/Zip.h"
#include "tests/support/FuzzEngine.h"
#include "tests/support/FuzzRows.h"
#include "tests/vek/exchange/MergingTables.h"
#include "tests/vek/support/FuzzDatabases.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Version.h"
#include "vek/exchange/ClientLogIn.h"
#include "vek/exchange/ClientUpdate.h"

#include <QDir>

namespace {

const QStringList kTables = MergingTables::Tables() + QStringList{QStringLiteral("BackupLog")};

void Fixture()
{
    static const bool made = [] {
        FuzzDatabases::Make();
        SysUtils::FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        SysUtils::FormatSettings().DateSeparator = QLatin1Char('/');
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
        VekMessage::SetPresenter([](const VekMessage::TMessageRequest &) { return int(VekMessage::mrYes); });
        Errors::SetPresenter([](const Errors::TErrorTrapRequest &) { return int(Errors::trIgnore); });
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        Version::Flags().UseDataMerging = true;
        FuzzDatabases::Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
        FuzzDatabases::Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType, ChildMDB) VALUES (1, "
                                           "'Smith & Sons', 'CLIENT', 'c.mdb')"),
                            QStringLiteral("VEKCBLocal"));
        AppContext::Current.Session.CurrentClientID = 1;
        MergingTables::List();
        // The recalculations are the diary's and the paddock totals', not the reader's.
        ClientLogIn::Services().Totals = [](int, const QString &) {};
        ClientLogIn::Services().Diary = [](TDateTime) {};
        return true;
    }();
    (void)made;
}

QStringList Snapshot()
{
    return FuzzRows::Rows(QStringLiteral("VekLocal"), kTables);
}

// Whether the tables hold the master's rows as Master() last wrote them (MasterRows, the log's counter ID moving
// on with each writing): a refused or failed log-in is checked to leave them so, and only a merge changes them.
bool MasterIntact = false;
QStringList MasterRows;

// The master at its log-out of client 1 (IDs below 7000), and its own rows since. Its rows are written again only
// after a merge changed them.
void Master()
{
    EditOrDelete::FreeEditOrDelete();
    ClientExchange::Flags() = ClientExchange::TExchangeFlags();
    ClientLogIn::State() = ClientLogIn::TState();
    if (MasterIntact)
        return;
    for (const QString &t : kTables)
        FuzzDatabases::Exec(QStringLiteral("DELETE FROM [%1]").arg(t));
    const char *const rows[] = {
        "INSERT INTO Formulae (PrimaryId, JobId) VALUES (7010, 0)",
        "INSERT INTO CropNames (CropID, CropName, URI) VALUES (10, 'Wheat', 'c10')",
        "INSERT INTO CropNames (CropID, CropName, URI) VALUES (11, 'Barley', 'c11')",
        "INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI, Rate) VALUES (1, 100, 5, '2026', 46010, "
        "'a1', 1.5)",
        "INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, URI, Rate) VALUES (3, 7005, 7, '2026', "
        "46012, 'master-own', 3)",
        "INSERT INTO Jottings (JotID, TheDate, Jotting, URI) VALUES (1, 46010, 'Rain overnight', 'j1')",
        "INSERT INTO GPDDates (TheDate, URI) VALUES (46025, 'g0')",
        "INSERT INTO BackupLog (ClientID, exportedid, DateTimeLoggedOut, LastPrimaryID, LoggedIn) VALUES (1, 0, 46000, "
        "7000, 0)"};
    for (const char *row : rows)
        FuzzDatabases::Exec(QString::fromLatin1(row));
    MasterRows = Snapshot();
    MasterIntact = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 2)
        return 0;
    Fixture();
    FuzzEngine::Unsynced();
    Master();
    const bool zipped = Data[0] % 2 != 0;
    const QString chosen = FuzzInput::Write(zipped ? QStringLiteral("update.zip") : QStringLiteral("update.xml"),
                                            FuzzInput::Bytes(Data + 2, Size - 2));
    QString file;
    const QString unpacked = FuzzInput::Folder() + QStringLiteral("/unpacked");
    QDir(unpacked).removeRecursively();
    QDir().mkpath(unpacked);
    try {
        // The archive's member may be no larger than a megabyte here: the cap is the reader's own check.
        file = ClientExchange::ExchangeFileFromChosen(chosen, unpacked, qint64(1) << 20);
    } catch (const Exception &) {
        return 0;
    }
    const QStringList &before = MasterRows;
    ClientLogIn::TLogInRun run;
    run.FileName = file;
    run.ClientID = 1;
    run.MergeWithoutLogOut = Data[1] % 2 != 0;
    run.Catalogue = {{QStringLiteral("CropNames"), QStringLiteral("CropName"), QStringLiteral("CropID"), QString(),
                      false, true}};
    run.CallerCaption = QStringLiteral("Data Import");
    ClientLogIn::State().MasterCurrentID = 7009;
    ClientLogIn::State().NewLog = true;
    try {
        MasterIntact = false;
        ClientLogIn::LogInClientData(run);
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
        FuzzInput::Check(Snapshot() == before);
        MasterIntact = true;
    }
    return 0;
}
