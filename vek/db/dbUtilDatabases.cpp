// Database-level routines: opening with retries, closing, compacting, the open-dataset count, progress display,
// the query cache loader and the dataset descriptions of error reports.
#include "vek/db/dbUtil.h"

#include "lib/ovdata/unMDBUtil.h"
#include "lib/ovddf/ProcDDF.h"
#include "platform/rtl/Win1252.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dBLists.h"
#include "vek/base/Errors.h"
#include "vek/base/InitialiseHooks.h"
#include "vek/base/Scafold.h"
#include "vek/base/Registry.h"

#include <QFile>
#include <QThread>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace dbUtil {
namespace {

bool g_showCount = false;
TovDatabase *g_clientRegister = nullptr;


std::vector<TovQueryRec> &Recs()
{
    static std::vector<TovQueryRec> recs;
    return recs;
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Components of this layer have no owner.
QString OwnerText()
{
    return QStringLiteral("Owner : NIL");
}

int OpenDataSets(TDatabase *db)
{
    int count = 0;
    for (int i = 0; db && i < db->DataSetCount(); ++i)
        count += db->DataSets(i)->Active() ? 1 : 0;
    return count;
}

QString ClassNameOf(const TDataSet &ds)
{
    int status = 0;
    const char *mangled = typeid(ds).name();
    std::unique_ptr<char, void (*)(void *)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

QString OpenDatabaseOptionsText(int Options)
{
    QStringList names;
    if (Options & odo_TestMode)
        names << QStringLiteral("odo_TestMode");
    if (Options & odo_IgnoreWait)
        names << QStringLiteral("odo_IgnoreWait");
    if (Options & odo_IgnoreRetry)
        names << QStringLiteral("odo_IgnoreRetry");
    return names.isEmpty() ? QStringLiteral("None") : names.join(QStringLiteral(", "));
}

std::unique_ptr<TovDatabase> OpenDatabase(const QString &AliasName, int Options)
{
    const QString routine = QStringLiteral("dbUtil.OpenDatabase()");
    DebugLog(routine, QStringLiteral("Start"));
    DebugLogLine(QStringLiteral("Open Database Options : ") + OpenDatabaseOptionsText(Options));
    auto db = std::make_unique<TovDatabase>(ovData::ovSession());
    db->SetDatabaseName(AliasName);
    db->SetAliasName(AliasName);
    db->SetKeepConnection(false);
    db->SetTemporary(false);
    db->SetLoginPrompt(false);
    db->SetReadOnly(false);
    const int attempts = (Options & odo_IgnoreRetry) ? 1 : 3;
    const int pause = (Options & odo_IgnoreWait) ? 0 : 1000;
    for (int n = 1;; ++n) {
        DebugLogLine(QStringLiteral("Opening Database ") + Quoted(AliasName));
        if (attempts > 1)
            DebugLogLine(QStringLiteral("Attempt #%1 of %2").arg(n).arg(attempts));
        try {
            db->Open();
            DebugLogLine(QStringLiteral("Database ") + Quoted(AliasName) + QStringLiteral(" opened successfully."));
            break;
        } catch (const Exception &e) {
            auto failed = [&] {
                DebugLogLine(e.Message());
                DebugLogLine(QString());
                DebugLogLine(QStringLiteral("**** FAILED to open Database ") + Quoted(AliasName));
            };
            failed();
            if (attempts == 1 || pause == 0 || n >= attempts) {
                failed();
                throw;
            }
            DebugLogLine(QStringLiteral("Sleeping for %1ms before trying again").arg(pause));
            if (Registry::Entry<TSleeper>())
                Registry::Entry<TSleeper>()(pause);
            else
                QThread::msleep(pause);
        }
    }
    if (Options & odo_TestMode) {
        try {
            DebugLogLine(QStringLiteral("TestMode : Closing Database"));
            db->Close();
            db.reset();
            DebugLogLine(QStringLiteral("TestMode : Component Destroyed"));
        } catch (const Exception &e) {
            DebugLogLine(e.Message());
            throw;
        }
    }
    DebugLog(routine, QStringLiteral("End"));
    return db;
}

void CloseDatabase(const QString &AliasName)
{
    const QString routine = QStringLiteral("dbUtil.CloseDatabase()");
    DebugLog(routine, QStringLiteral("Start"));
    try {
        DebugLogLine(QStringLiteral("Closing Database(s) for Alias ") + Quoted(AliasName));
        TSessionList &sessions = *ovData::ovSessions();
        for (int s = 0; s < sessions.Count(); ++s) {
            TSession *session = sessions[s];
            for (int d = 0; d < session->DatabaseCount(); ++d) {
                TDatabase *db = session->Databases(d);
                if (db->AliasName().compare(AliasName, Qt::CaseInsensitive) != 0)
                    continue;
                db->Close();
                DebugLogLine(QStringLiteral("Database closed : ") + OwnerText() +
                             QStringLiteral("  Component Name : ") + Quoted(db->Name()) +
                             QStringLiteral("  DatabaseName : ") + Quoted(db->DatabaseName()));
            }
        }
    } catch (...) {
        DebugLog(routine, QStringLiteral("End"));
        throw;
    }
    DebugLog(routine, QStringLiteral("End"));
}

void CloseAllDatabases()
{
    const QString routine = QStringLiteral("dbUtil.CloseAllDatabases()");
    DebugLog(routine, QStringLiteral("Start"));
    try {
        TSessionList &sessions = *ovData::ovSessions();
        if (TSession *current = sessions.CurrentSession())
            current->SetKeepConnections(false);
        for (int s = 0; s < sessions.Count(); ++s) {
            TSession *session = sessions[s];
            for (int d = 0; d < session->DatabaseCount(); ++d) {
                TDatabase *db = session->Databases(d);
                db->Close();
                DebugLogLine(QStringLiteral("Database closed : ") + OwnerText() +
                             QStringLiteral("  Component Name : ") + Quoted(db->Name()) +
                             QStringLiteral("  AliasName : ") + Quoted(db->AliasName()) +
                             QStringLiteral("  DatabaseName : ") + Quoted(db->DatabaseName()));
                db->SetKeepConnection(false);
            }
            session->DropConnections();
        }
        ShowTableCount();
    } catch (...) {
        DebugLog(routine, QStringLiteral("End"));
        throw;
    }
    DebugLog(routine, QStringLiteral("End"));
}

bool CompactDB(const QString &FileName, bool AlsoWork)
{
    bool result = false;
    Global::BeginBusyCursor();
    try {
        CloseAllDatabases();
        TMDBUtil util;
        // The utility answers False when it could not compact; that is a failure, not a success.
        if (!util.CompactDB(FileName))
            throw Exception(QStringLiteral("Unable to compact the database \"%1\"").arg(FileName));
        if (AlsoWork)
            CompactWorkDatabase(true);
        result = true;
    } catch (...) {
        Global::EndBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("dbUtil.CompactDB()"));
        return false;
    }
    Global::EndBusyCursor();
    return result;
}

bool CompactAliasDB(Global::TVekAlias Alias, bool AlsoWork)
{
    return CompactDB(Global::GetAliasPath(Alias), AlsoWork);
}

void CompactWorkDatabase(bool Force)
{
    Global::BeginBusyCursor();
    try {
        ovData::Initialise();
        const QString file = ovData::ovSession()->AliasPath(QStringLiteral("VEKWork"));
        if (file.isEmpty() || !QFile::exists(file))
            throw Exception(QStringLiteral("The work database \"%1\" was not found").arg(file));
        const qint64 size = QFile(file).size();
        if (Force || size > 2000000) {
            TovDatabase *work = dBLists::WorkDatabase;
            TSession *session = work && work->Session() ? work->Session() : ovData::ovSession();
            if (work) {
                work->Close();
                work->SetExclusive(false);
            }
            for (int d = 0; d < session->DatabaseCount(); ++d) {
                TDatabase *db = session->Databases(d);
                if (db != work &&
                    (db->DatabaseName().compare(QLatin1String("VEKWork"), Qt::CaseInsensitive) == 0 ||
                     db->DatabaseName().compare(QLatin1String("vekworklocal"), Qt::CaseInsensitive) == 0)) {
                    db->Close();
                    db->SetKeepConnection(false);
                }
            }
            session->DropConnections();
            bool compacted = false;
            try {
                TMDBUtil util;
                compacted = util.CompactDB(file);
            } catch (...) {
                if (work) {
                    work->SetExclusive(false);
                    work->Open();
                }
                throw;
            }
            if (work) {
                work->SetExclusive(false);
                work->Open();
            }
            if (!compacted)
                throw Exception(QStringLiteral("Unable to compact the database \"%1\"").arg(file));
        }
    } catch (...) {
        Global::EndBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Compact Work Database"));
        return;
    }
    Global::EndBusyCursor();
}

// ---------------------------------------------------------------------------------------------------------------

void SetShowCount(bool Value)
{
    g_showCount = Value;
}

void SetClientRegisterDatabase(TovDatabase *Database)
{
    g_clientRegister = Database;
}

void ShowTableCount()
{
    TMainWindowHooks *main = Scafold::ScafoldForm();
    if (!g_showCount || !main)
        return;
    QString text = QStringLiteral("VEK: %1").arg(OpenDataSets(dBLists::MainDatabase));
    if (dBLists::MainDatabase) {
        text += QStringLiteral("   C+B: %1").arg(OpenDataSets(g_clientRegister));
        text += QStringLiteral("   Work: %1").arg(OpenDataSets(dBLists::WorkDatabase));
    }
    main->SetCaption(text);
    DebugLog(QStringLiteral("dbUtil.ShowTableCount()"), text);
}

void UpdateStatusBarProgress(int Mode, int Value)
{
    TMainWindowHooks *main = Scafold::ScafoldForm();
    if (main && main->StatusBarShowing())
        main->ShowStatusBarProgress(Mode, Value);
}

void HideStatusBarProgress()
{
    if (TMainWindowHooks *main = Scafold::ScafoldForm())
        main->HideStatusBarProgress();
}

void ResetStatusBarProgress()
{
    if (Scafold::ScafoldForm())
        HideStatusBarProgress();
}

void AttachDDFProgress(TCustomDDF *Processor)
{
    if (!Processor)
        return;
    if (TInitialiseHooks *splash = Initialise::InitialiseForm()) {
        Processor->OnProgress = [splash](TCustomDDF *, TDDFProgressMode Mode, int Value) {
            splash->DDFProgress(int(Mode), Value);
        };
    } else if (Scafold::ScafoldForm()) {
        Processor->OnProgress = [](TCustomDDF *, TDDFProgressMode Mode, int Value) {
            UpdateStatusBarProgress(int(Mode), Value);
        };
    }
}


TProgressEvent ProgressEvent()
{
    return Registry::Entry<TProgressEvent>();
}

// ---------------------------------------------------------------------------------------------------------------

void AddQueryRec(const QString &Key1, const QString &Key2, const QString &Text)
{
    Recs().push_back({Key1.toLower(), Key2.toLower(), Text});
}

const std::vector<TovQueryRec> &QueryRecs()
{
    return Recs();
}

void ClearQueryRecs()
{
    Recs().clear();
}

void LoadQueries(const QString &FileName)
{
    if (!QFile::exists(FileName))
        return;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("dbUtil.LoadQueries() - Unable to locate ") + Quoted(FileName));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString unknown = QStringLiteral("dbUtil.LoadQueries() - Unknown file format ") + FileName;
    qsizetype pos = 0;
    auto readInt = [&](quint32 &value) {
        if (bytes.size() - pos < 4)
            return false;
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + pos);
        value = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        pos += 4;
        return true;
    };
    // A length is trusted only as far as the bytes that are left: a damaged file is refused, never allocated for.
    auto readText = [&]() {
        quint32 length = 0;
        if (!readInt(length) || length > quint64(bytes.size() - pos))
            throw Exception(unknown);
        const QString text = Win1252::Decode(bytes.constData() + pos, qsizetype(length));
        pos += qsizetype(length);
        return text;
    };
    quint32 tag = 0;
    if (!readInt(tag) || tag != 0x80000)
        throw Exception(unknown);
    while (pos < bytes.size()) {
        if (!readInt(tag))
            throw Exception(unknown);
        if (tag == 0x80001)
            break;
        if (tag != 0x20004)
            continue;
        const QString key1 = readText();
        const QString key2 = readText();
        const QString sql = readText();
        readText();
        AddQueryRec(key1, key2, sql);
    }
}

// ---------------------------------------------------------------------------------------------------------------

QString DescribeOwner(TDataSet *)
{
    return QStringLiteral("(No Owner)");
}

QString DescribeDataset(TDataSet *DataSet, bool WithSQL)
{
    if (!DataSet)
        return QStringLiteral("(Dataset Un-Identifiable)");
    QString text;
    try {
        text = ClassNameOf(*DataSet) + QLatin1Char(' ');
        const QString named = DataSet->Name().isEmpty()
                                  ? QString()
                                  : QString(QStringLiteral("Named") + Quoted(DataSet->Name()) + QStringLiteral(", "));
        if (auto *query = dynamic_cast<TovQuery *>(DataSet)) {
            text += named + DescribeOwner(DataSet);
            if (WithSQL)
                text += QStringLiteral("\r\n\r\n") + query->SQLText() + QStringLiteral("\r\n");
        } else if (auto *table = dynamic_cast<TovTable *>(DataSet)) {
            text += named + DescribeOwner(DataSet) + QStringLiteral(", TableName : ") + Quoted(table->TableName());
        }
    } catch (const std::exception &e) {
        text += QStringLiteral("!! ") + QString::fromUtf8(e.what());
    }
    return text;
}

QString DescribeDatasetWithSQL(TDataSet *DataSet)
{
    return DescribeDataset(DataSet, true);
}

} // namespace dbUtil
