#pragma once
// What the kill tests of the animal imports compare: the rows of chosen tables of a client file as text, and the
// file's integrity once it is opened for writing again.

#include <QString>
#include <QStringList>

#include <initializer_list>

#include <sqlite3.h>

// A connection to a client file for the checks after one run: opening a connection parses the file's whole schema,
// which costs more than the checks, so the checks of a run share one. Opened for writing, as the program opens the
// file next, a killed writer's journal is rolled back by its first read.
class TClientFileConnection {
public:
    explicit TClientFileConnection(const QString &File, int Flags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(File.toUtf8().constData(), &Db, Flags, nullptr);
    }
    ~TClientFileConnection() { sqlite3_close(Db); }
    TClientFileConnection(const TClientFileConnection &) = delete;
    TClientFileConnection &operator=(const TClientFileConnection &) = delete;
    operator sqlite3 *() const { return Db; }

private:
    sqlite3 *Db = nullptr;
};

// Every row of the tables, as text.
inline QString DumpTables(sqlite3 *db, std::initializer_list<const char *> Tables)
{
    QString text;
    for (const char *table : Tables) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table)).toUtf8().constData(),
                           -1, &s, nullptr);
        text += QLatin1String(table) + u'\n';
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                text += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i))) + u'|';
            text += u'\n';
        }
        sqlite3_finalize(s);
    }
    return text;
}

inline QString DumpTables(const QString &File, std::initializer_list<const char *> Tables)
{
    return DumpTables(TClientFileConnection(File, SQLITE_OPEN_READONLY), Tables);
}

// The rows of a query, each its values joined by "|".
inline QStringList RowsOf(sqlite3 *db, const QString &SQL)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, SQL.toUtf8().constData(), -1, &s, nullptr);
    QStringList rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)));
        rows << values.join(u'|');
    }
    sqlite3_finalize(s);
    return rows;
}

inline QStringList RowsOf(const QString &File, const QString &SQL)
{
    return RowsOf(TClientFileConnection(File, SQLITE_OPEN_READONLY), SQL);
}

// The file's integrity on a connection opened for writing (see TClientFileConnection).
inline QString IntegrityOf(sqlite3 *db)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    QString result = sqlite3_step(s) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                                                   : QString();
    sqlite3_finalize(s);
    return result;
}

// Opened for writing, as the program opens it next: a killed writer's journal is rolled back first.
inline QString IntegrityOf(const QString &File)
{
    return IntegrityOf(TClientFileConnection(File));
}
