#pragma once

// Maintenance of the program's database files: compact, repair, create, link the tables of another database
// file under the "ZLNK_" prefix, and small formatting and date-literal helpers.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>

class EMDBUtil_Error : public Exception
{
public:
    using Exception::Exception;
};

namespace unMDBUtil {

// The prefix of linked tables.
extern const QString _PrefixForExternal;

// Shows ShowError's box; replaceable so that callers without a screen (and tests) can take the text.
extern std::function<void(const QString &Caption, const QString &Text)> ShowErrorHandler;

// Folder + name up to its first "." + trimmed suffix + extension; folder + suffix for a name without ".".
QString DeriveTempFileName(const QString &FileName, const QString &Suffix);
// Size in bytes, -1 when the file cannot be opened.
qint64 GetFileSizeInBytes(const QString &FileName);
// "%8.<decimals>f" of the count in MB (from 1,048,576 bytes) or KB, then "MB"/"KB"; empty for a negative count.
QString GetByteSizeFmt(qint64 ByteCount, int Decimals);
// A message box captioned "Error"; a pending system error (errno) is appended.
void ShowError(const QString &Message);

}  // namespace unMDBUtil

class TMDBUtil
{
public:
    TMDBUtil();
    ~TMDBUtil();
    TMDBUtil(const TMDBUtil &) = delete;
    TMDBUtil &operator=(const TMDBUtil &) = delete;

    // False (never an exception) when the file cannot be opened.
    bool ConnectToDB(const QString &FileName);
    bool GetConStatusDB() const { return !m_main.Schema.isEmpty(); }
    void SetConStatusDB(bool Value);

    // Compacts into a new file and swaps it in atomically; refuses while the file is open.
    bool CompactDB(const QString &FileName);
    // Checks the file and, when damaged, salvages it table by table, keeping the original as "_Bck".
    bool RepairDB(const QString &FileName);
    // An empty database file with the data layer's metadata tables; False when the file exists.
    bool CreateMDB(const QString &FileName);

    bool ConnectToDBDos(const QString &SourcePath, const QString &Connect);
    bool GetConStatusDBDos() const { return !m_source.Schema.isEmpty(); }
    void SetConStatusDBDos(bool Value);
    int GetDBDosTableCount();
    // The user tables of an attached database.
    void CreateListOfTbls(const QString &Schema);
    void DestroyListOfTbls();
    const QStringList &TableList() const { return m_tables; }

    void EstLinkDosDBtoDB(const QString &FileName, const QString &SourcePath, const QString &Connect, bool JetSource);
    void FreeLinkDosDBtoDB(const QString &FileName);

    // Put before each linked table's name; "ZLNK_" unless set.
    const QString &PrefixForExternal() const { return m_prefix; }
    void SetPrefixForExternal(const QString &Prefix) { m_prefix = Prefix; }
    // The schema of the connected database file (empty when not connected).
    const QString &MainSchema() const { return m_main.Schema; }

    static QString SQLDate(TDateTime Date);
    static QString SQLDateStr(const QString &DateText);
    static QString SQLDateTime(TDateTime Date);
    static QString SQLDateAndTime(TDateTime Date);

private:
    struct TAttached {
        QString Path;
        QString Schema;
        bool Owned = false;  // attached by us, so detached by us
    };

    static TAttached AttachFile(const QString &path, const QString &preferredSchema);
    static void Release(TAttached &file);
    void CopyLinkedTable(const QString &sourcePath, const QString &sourceTable, const QString &linkName,
                         const QString &connectText);
    // Every dBase table of the folder copied into the database as a link.
    void LinkDBaseFolder(const QString &FileName, const QString &Folder, const QString &Connect);
    void CopyDBaseTable(const QString &TablePath, const QString &LinkName, const QString &ConnectText);

    TAttached m_main;
    TAttached m_source;
    QString m_sourceConnect;
    QStringList m_tables;
    bool m_haveTables = false;
    QString m_tableDef;  // the link being created
    QString m_prefix = unMDBUtil::_PrefixForExternal;
};
