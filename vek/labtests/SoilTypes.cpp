/*
 * Works directly on the SoilList rows through dbUtil and keeps no state between calls.
 * ValidateSoilType builds on SoilTypeExists, while AddSoilType and RenameSoilType write without
 * checking for blanks or duplicates, so a caller validates first. The duplicate check and both
 * writes cut the name to the same length, which keeps them in agreement. DeleteSoilType is the one
 * operation that touches paddock rows.
 */
#include "vek/labtests/SoilTypes.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <memory>

namespace SoilTypes {

QString ItemWord()
{
    return QStringLiteral("Soil Type Item");
}

QList<TSoilType> List()
{
    QList<TSoilType> list;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT SoilID, Soil FROM SoilList ORDER BY Soil"), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        list.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});
    return list;
}

// One flag carries the state: it is set at the start and after each digit, blank or punctuation
// mark, and cleared by anything else. "sandy loam/2b" becomes "Sandy Loam/2B". Letters already in
// upper case are kept, and a symbol such as + does not count as punctuation, so "a+b" gives "A+b".
QString Capitalised(const QString &Name)
{
    QString out = Name;
    bool next = true;
    for (QChar &c : out) {
        if (next && c.isLetter())
            c = c.toUpper();
        next = c.isDigit() || c.isSpace() || c.isPunct();
    }
    return out;
}

bool SoilTypeExists(const QString &Name, const QString &Remembered)
{
    // Answered before the table is searched, because the row being edited would otherwise be found
    // as its own duplicate when only the case changes.
    if (Name.trimmed().toCaseFolded() == Remembered.trimmed().toCaseFolded())
        return false;
    // The search uses the name as it would be stored: two names that differ only after the 30th
    // character count as the same.
    return dbUtil::NameTaken(QStringLiteral("SoilList"), QStringLiteral("Soil"), SysUtils::LeftChars(Name, NameLength));
}

QString ValidateSoilType(const QString &Name, bool Adding, const QString &Remembered)
{
    const QString name = Name.trimmed();
    const QString again = QStringLiteral("\n\nPlease try again.");
    if (name.isEmpty())
        return QLatin1Char('"') + ItemWord() + QStringLiteral("\" must have a value") + again;
    if (Adding)
        return SoilTypeExists(name, QString())
                   ? ItemWord() + QStringLiteral(" \"") + name + QStringLiteral("\" already exists") + again
                   : QString();
    // An unchanged name passes without a query; this comparison is exact, so a change of case goes
    // on to SoilTypeExists, which lets it through.
    if (name == Remembered)
        return {};
    return SoilTypeExists(name, Remembered) ? QStringLiteral("Edited %1 already exists").arg(ItemWord()) + again
                                            : QString();
}

int AddSoilType(const QString &Name)
{
    const int id = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SoilList (SoilID, Soil, URI, ClientID) VALUES (:ID, :Soil, :URI, "
                                        ":Client)"),
                         {{QStringLiteral("ID"), id},
                          {QStringLiteral("Soil"), SysUtils::LeftChars(Name.trimmed(), NameLength)},
                          {QStringLiteral("URI"), SysUtils::LeftChars(URI::GenerateURI(), 16)},
                          {QStringLiteral("Client"), AppContext::CurrentClientID}});
    return id;
}

void RenameSoilType(int SoilID, const QString &Name)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SoilList SET Soil = :Soil WHERE SoilID = :ID"),
                         {{QStringLiteral("ID"), SoilID},
                          {QStringLiteral("Soil"), SysUtils::LeftChars(Name.trimmed(), NameLength)}});
}

bool DeleteSoilType(int SoilID)
{
    std::unique_ptr<TovQuery> row = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SoilID, Soil FROM SoilList WHERE SoilID = :ID"), {{QStringLiteral("ID"), SoilID}});
    if (row->Eof())
        return false;
    // Read before the transaction, while the row still exists, for use in the deletion's question.
    const QString name = row->Field(1)->AsString();
    return dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const dbUtil::TBoundValues id{{QStringLiteral("ID"), SoilID}};
        // A paddock can refer to the soil type in either column or in both, so each is cleared
        // separately. This happens before the user is asked, so a refusal depends on the
        // transaction to restore the references.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET SoilId = NULL WHERE SoilId = :ID"), id);
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET SoilAtDepthId = NULL WHERE SoilAtDepthId = :ID"), id);
        if (!unDBDelete::DeleteRecordWithAssociatedData(row.get(), QStringLiteral("Remove a %1").arg(ItemWord()),
                                                        ItemWord(), name, QStringLiteral("SoilId"),
                                                        QString::number(SoilID), false, true))
            return false;
        // The generic deletion reports a failed table itself and goes on; the soil type still there means the
        // deletion failed, and the paddocks keep their references.
        if (dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(*) FROM SoilList WHERE SoilID = %1").arg(SoilID), 0) > 0)
            throw EAbort();
        return true;
    });
}

} // namespace SoilTypes
