/*
 * Keeps the master lists of products and actives in step with the names in the Kestrabase tables,
 * and carries one table out to an XML dataset file or back in. Both rebuilds read the existing
 * list first and add only the names it lacks, numbering on from the highest code, so positive
 * codes already given out stay as they are. Names are compared in memory through one folded form.
 * The rebuilds and the import make their changes as a unit, alone or inside a caller's
 * transaction, and failures leave as exceptions.
 */
#include "lib/kestrabase/KestrabaseLists.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace KestrabaseLists {

namespace {

// A table name cannot be passed as a query parameter, so it goes into the SQL text; the brackets
// let it hold spaces or be a reserved word.
QString Bracketed(const QString &Name)
{
    return QLatin1Char('[') + Name + QLatin1Char(']');
}

// Runs Work inside a transaction of its own unless the database is already in one.
template <typename F> auto InTransaction(TDatabase &Database, F Work)
{
    // Inside a caller's transaction nothing is committed or rolled back here; that stays with the
    // caller, who learns of a failure from the rethrown exception.
    const bool own = !Database.InTransaction();
    if (own)
        Database.StartTransaction();
    try {
        // A void result cannot be held in a variable, hence the two branches. Otherwise the result
        // is kept until the commit has succeeded and only then returned.
        if constexpr (std::is_void_v<decltype(Work())>) {
            Work();
            if (own)
                Database.Commit();
        } else {
            auto result = Work();
            if (own)
                Database.Commit();
            return result;
        }
    } catch (...) {
        // Commit is called within the try as well, so a commit that throws also ends in a
        // rollback.
        if (own)
            Database.Rollback();
        throw;
    }
}

// The file is a whole XML dataset file with the table's list in it.
bool HoldsTable(const QString &File, const QString &Table)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&f);
    bool found = false;
    int depth = 0;
    // The loop does not stop at the first match: reading on to the end lets the parser report a
    // file that is cut off or malformed further down.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            // The root element is depth 1, its child 2 and a table's list 3, so a field of the
            // same name deeper down does not count.
            if (depth == 3 && r.name().compare(Table, Qt::CaseInsensitive) == 0)
                found = true;
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return found && !r.hasError();
}

QString Folded(const QString &Text)
{
    // The key for comparing names only: " Alpha" and "ALPHA" both become "alpha". What gets stored
    // is never the folded text.
    return Text.trimmed().toCaseFolded();
}

} // namespace

void EmptyTable(TDatabase &Database, const QString &Table)
{
    // The name is looked up among the database's own tables first, so the DELETE uses the spelling
    // found there and an unknown name throws before any SQL is run.
    TStringList names;
    Database.GetTableNames(names);
    for (int i = 0; i < names.Count(); ++i)
        if (names[i].compare(Table, Qt::CaseInsensitive) == 0) {
            Database.Execute(QStringLiteral("DELETE FROM ") + Bracketed(names[i]));
            return;
        }
    throw Exception(QStringLiteral("\"%1\" is not a table of the chemical database").arg(Table));
}

void RebuildMasterProductList(TDatabase &Database)
{
    // The order of the steps matters: missing names are added and zero codes replaced before the
    // codes are copied to the products, so the copy finds finished master rows.
    InTransaction(Database, [&] {
        // The master list as it stands: codes by name, and the highest code.
        QHash<QString, int> codes;
        // With an empty list numbering starts at 1; with a highest code of 41 it starts at 42.
        int next = 1;
        {
            TovQuery q;
            q.SetDatabaseName(Database.DatabaseName());
            q.SetSQL(QStringLiteral("SELECT KRNProductCode, Product FROM KRNMasterProducts"));
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                const int code = q.Field(0)->AsInteger();
                next = qMax(next, code + 1);
                const QString name = Folded(q.Field(1)->AsString());
                // If several rows fold to the same name, the first one read supplies its code.
                if (code > 0 && !codes.contains(name))
                    codes.insert(name, code);
            }
        }
        const auto add = [&](const QString &Product) {
            TParams p;
            p.CreateParam(ftInteger, QStringLiteral("code")).SetAsInteger(next);
            p.CreateParam(ftString, QStringLiteral("product")).SetAsString(Product);
            Database.Execute(QStringLiteral("INSERT INTO KRNMasterProducts (KRNProductCode, Product) VALUES (:code, "
                                            ":product)"),
                             &p);
            // Recording the name at once keeps a later product that differs only in case or outer
            // spaces from getting a second row.
            codes.insert(Folded(Product), next);
            return next++;
        };
        // Products without a master code, in name order.
        {
            TovQuery q;
            q.SetDatabaseName(Database.DatabaseName());
            q.SetSQL(QStringLiteral("SELECT DISTINCT PRODUCT FROM Kestrabase_PRODUCT WHERE KRNProductCode IS NULL OR "
                                    "KRNProductCode <= 0 ORDER BY PRODUCT"));
            q.Open();
            QStringList products;
            for (q.First(); !q.Eof(); q.Next())
                products << q.Field(0)->AsString();
            // The names are collected and the query closed before the tables are written to.
            q.Close();
            for (const QString &product : products)
                if (!product.trimmed().isEmpty() && !codes.contains(Folded(product)))
                    add(product);
        }
        // Master rows entered with code 0 take the next codes, in name order.
        {
            TovQuery q;
            q.SetDatabaseName(Database.DatabaseName());
            q.SetSQL(QStringLiteral("SELECT Product FROM KRNMasterProducts WHERE KRNProductCode = 0 ORDER BY Product"));
            q.Open();
            QStringList zero;
            for (q.First(); !q.Eof(); q.Next())
                zero << q.Field(0)->AsString();
            q.Close();
            for (const QString &product : zero) {
                TParams p;
                p.CreateParam(ftInteger, QStringLiteral("code")).SetAsInteger(next);
                p.CreateParam(ftString, QStringLiteral("product")).SetAsString(product);
                Database.Execute(QStringLiteral("UPDATE KRNMasterProducts SET KRNProductCode = :code WHERE "
                                                "KRNProductCode = 0 AND Product = :product"),
                                 &p);
                // A name that already has a code in the lookup keeps that one for the last step
                // below.
                if (!codes.contains(Folded(product)))
                    codes.insert(Folded(product), next);
                ++next;
            }
        }
        // Every product takes its name's master code.
        Database.Execute(QStringLiteral(
            "UPDATE KRNMasterProducts INNER JOIN Kestrabase_PRODUCT ON KRNMasterProducts.Product = "
            "Kestrabase_PRODUCT.PRODUCT SET Kestrabase_PRODUCT.KRNProductCode = [KRNMasterProducts].[KRNProductCode] "));
        // Names that differ from their master row only in letter case.
        {
            TovQuery q;
            q.SetDatabaseName(Database.DatabaseName());
            q.SetSQL(QStringLiteral("SELECT DISTINCT PRODUCT FROM Kestrabase_PRODUCT WHERE KRNProductCode IS NULL OR "
                                    "KRNProductCode <= 0"));
            q.Open();
            QStringList left;
            for (q.First(); !q.Eof(); q.Next())
                left << q.Field(0)->AsString();
            q.Close();
            for (const QString &product : left) {
                // The lookup also ignores outer spaces. A product whose name is not found keeps
                // its missing code.
                const auto found = codes.constFind(Folded(product));
                if (found == codes.cend())
                    continue;
                TParams p;
                p.CreateParam(ftInteger, QStringLiteral("code")).SetAsInteger(found.value());
                p.CreateParam(ftString, QStringLiteral("product")).SetAsString(product);
                // The product is matched by its name as read, not by the folded key.
                Database.Execute(QStringLiteral("UPDATE Kestrabase_PRODUCT SET KRNProductCode = :code WHERE PRODUCT = "
                                                ":product"),
                                 &p);
            }
        }
    });
}

int RebuildMasterActivesList(TDatabase &Database, const std::function<void(int Percent, int Rows)> &Progress)
{
    // Returns the number of actives added, while Progress is given the size of the whole list, old
    // rows included.
    return InTransaction(Database, [&] {
        QSet<QString> present;
        int next = 1, rows = 0;
        {
            TovQuery q;
            q.SetDatabaseName(Database.DatabaseName());
            q.SetSQL(QStringLiteral("SELECT ActiveID, Active FROM Actives ORDER BY ActiveID"));
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                next = qMax(next, q.Field(0)->AsInteger() + 1);
                present.insert(Folded(q.Field(1)->AsString()));
                ++rows;
            }
        }
        // This query stays open during the inserts; it reads Kestrabase_ACTIVE, while the new rows
        // go to Actives.
        TovQuery q;
        q.SetDatabaseName(Database.DatabaseName());
        q.SetSQL(QStringLiteral("SELECT DISTINCT CONSTITUEN AS Active FROM Kestrabase_ACTIVE ORDER BY CONSTITUEN"));
        q.Open();
        const int total = q.RecordCount();
        int handled = 0, added = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            const QString active = q.Field(0)->AsString().trimmed();
            if (!active.isEmpty() && !present.contains(Folded(active))) {
                TParams p;
                p.CreateParam(ftInteger, QStringLiteral("id")).SetAsInteger(next++);
                p.CreateParam(ftString, QStringLiteral("active")).SetAsString(active);
                Database.Execute(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (:id, :active)"), &p);
                present.insert(Folded(active));
                ++added;
                ++rows;
            }
            ++handled;
            // Names that were skipped count as handled too, so 50 of 200 gives 25 however many
            // were added. The 64-bit product keeps the multiplication by 100 from overflowing.
            if (Progress)
                Progress(total > 0 ? int(qint64(handled) * 100 / total) : 0, rows);
        }
        return added;
    });
}

void ExportMasterDataFile(TDatabase &Database, const QString &Table, const QString &File,
                          const std::function<void(int, int, int)> &Progress)
{
    if (QFileInfo::exists(File)) {
        const QString backup = SysUtils::ChangeFileExt(File, QStringLiteral(".bak"));
        // QFile::copy does not overwrite an existing file, so the previous backup has to go first.
        // If the copy fails, the export stops before the old file is touched.
        QFile::remove(backup);
        if (!QFile::copy(File, backup))
            throw Exception(QStringLiteral("Unable to copy \"%1\" to \"%2\"").arg(File, backup));
    }
    TStringList tables;
    tables.Add(Table);
    if (!ovXMLDB::DBtoXML(Database.DatabaseName(), File, &tables, {}, Progress, dbOlvenmar, {}))
        throw Exception(QStringLiteral("DBtoXML failed"));
}

void ImportMasterDataFile(TDatabase &Database, const QString &Table, const QString &File,
                          const std::function<void(int, int, int)> &Progress)
{
    // Both checks come before the DELETE, so a missing, malformed or wrong file leaves the table
    // as it was.
    if (!QFileInfo(File).isFile())
        throw Exception(QStringLiteral("The file \"%1\" does not exist").arg(File));
    if (!HoldsTable(File, Table))
        throw Exception(QStringLiteral("The file \"%1\" holds no %2 list").arg(File, Table));
    InTransaction(Database, [&] {
        // The file replaces the table's content rather than adding to it.
        Database.Execute(QStringLiteral("DELETE FROM ") + Bracketed(Table));
        TStringList tables;
        tables.Add(Table);
        // Turning a false result into an exception is what makes InTransaction undo the DELETE;
        // inside a caller's transaction, the caller has to roll back.
        if (!ovXMLDB::XMLtoDB(File, Database.DatabaseName(), &tables, {}, Progress, dbOlvenmar, {}, {}))
            throw Exception(QStringLiteral("XMLToDB failed"));
    });
}

} // namespace KestrabaseLists
