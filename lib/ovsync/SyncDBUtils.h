#pragma once
// Links the tables of a folder of dBase files (or of another database file) into a database file, lists and removes
// the links, and finds the file behind a database alias. A link is a table of the database file holding the source
// table's rows, named with PrefixForExternal, that remembers where it came from; the work is TMDBUtil's.

#include "lib/ovdata/unMDBUtil.h"
#include "platform/rtl/Classes.h"

class TMDBUtility
{
public:
    TMDBUtility() = default;

    bool ConnectToDB(const QString &FileName);
    bool GetConStatusDB() const { return m_util.GetConStatusDB(); }
    void SetConStatusDB(bool Value) { m_util.SetConStatusDB(Value); }
    bool ConnectToDBDos(const QString &SourcePath, const QString &Connect);
    bool GetConStatusDBDos() const { return m_util.GetConStatusDBDos(); }
    void SetConStatusDBDos(bool Value) { m_util.SetConStatusDBDos(Value); }
    void CreateListOfTbls(const QString &Schema) { m_util.CreateListOfTbls(Schema); }
    void DestroyListOfTbls() { m_util.DestroyListOfTbls(); }
    int GetDBDosTableCount() { return m_util.GetDBDosTableCount(); }
    QString GetDBDosTableName(int Index);

    void FreeLinkDosDBtoDB(const QString &FileName) { m_util.FreeLinkDosDBtoDB(FileName); }
    // The distinct source folders (or files) of the connected file's links, each once whatever its case.
    void DBDosExternalTables(TStringList *List);
    void EstLinkDosDBtoDB(const QString &FileName, const QString &SourcePath, const QString &Connect, bool SourceIsJet)
    {
        m_util.EstLinkDosDBtoDB(FileName, SourcePath, Connect, SourceIsJet);
    }
    // The .dbf file a link was made from; raises for a link of another kind or none.
    QString LinkSourceFile(const QString &LinkName);

    // The database file of a desktop driver alias: the user's entry when its file exists, else the machine's.
    static QString GetPathForMDBAlias(const QString &Alias);

    const QString &PrefixForExternal() const { return m_util.PrefixForExternal(); }
    void SetPrefixForExternal(const QString &Prefix) { m_util.SetPrefixForExternal(Prefix); }

private:
    TMDBUtil m_util;
};
