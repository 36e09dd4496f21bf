/*
 * Supplies the choices offered for the diary reports and the pieces that narrow them down. Kinds
 * derives the offered activities from the diary table's columns, and the offered and chosen IDs
 * then go through Excluded to become the kinds a report hides. RemoveCategories works differently:
 * it deletes from LaDiaryReport, so it affects only rows already written there.
 */
#include "vek/lsreports/DiaryReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"

#include <QStringList>

namespace DiaryReports {

QStringList Entries(bool Pemberlo)
{
    QStringList entries{QStringLiteral("Livestock Activities : Grouped by Date"),
                        QStringLiteral("Livestock Activities : Grouped by Paddocks")};
    if (Pemberlo)
        entries << QStringLiteral("Livestock Activities : Grouped by Activity");
    return entries;
}

QString Story(int Entry, const QString &PaddockTerm)
{
    const QString term = PaddockTerm.toLower();
    switch (Entry) {
    case deByDate:
        return SysUtils::Format(QStringLiteral("This report lists selected Livestock activities on selected %s between "
                                               "two dates. The report groups records by date."),
                                {term});
    case deByPaddock:
        return SysUtils::Format(QStringLiteral("This report lists selected Livestock activities on selected %s between "
                                               "two dates. The report groups records by %s."),
                                {term, term});
    case deByActivity:
        return QStringLiteral("This report lists selected Livestock activities for selected mobs between two dates. The "
                              "report groups records by date.");
    default: return QString();
    }
}

QList<TKind> Kinds()
{
    QList<TKind> kinds;
    TDataSet *diary = LSDataModule::GetLSData()->Table(QStringLiteral("LADiary"));
    diary->Close();
    diary->Open();
    for (int i = 0; i < diary->Fields().Count(); ++i) {
        TField *f = diary->Field(i);
        if (f->DataType() != ftBoolean)
            continue;
        // The column's name is looked up as a table name, so adding a Boolean column to the diary
        // can add a kind here without any change to this code.
        const int id = dbRecs::GetRecsIDForTableName(f->FieldName());
        if (id == 1 || id == 42 || id == 48)
            continue;
        kinds.append({dbRecs::GetDisplayNameForRecsID(id), id});
    }
    return kinds;
}

LSDiaryLines::THiddenKinds Excluded(const QList<int> &Offered, const QList<int> &Chosen)
{
    LSDiaryLines::THiddenKinds hidden;
    hidden.set(42);
    hidden.set(48);
    // An empty choice means no restriction, not an empty report. With 3, 5 and 7 offered and 5
    // chosen, the hidden kinds are 3, 7, 42 and 48. The range test keeps IDs outside 0 to 55 from
    // reaching set.
    if (!Chosen.isEmpty())
        for (int id : Offered)
            if (!Chosen.contains(id) && id >= 0 && id <= 55)
                hidden.set(std::size_t(id));
    return hidden;
}

QString DateCondition(TDateTime From, TDateTime To)
{
    return QStringLiteral("TheDate >= ") + dbUtil::QuoteSQLString(SysUtils::DateToStr(From)) +
           QStringLiteral(" and TheDate <= ") + dbUtil::QuoteSQLString(SysUtils::DateToStr(To));
}

QString Title(TDateTime From, TDateTime To)
{
    return SysUtils::DateToStr(From) + QStringLiteral(" to ") + SysUtils::DateToStr(To);
}

bool RemoveCategories(const QList<int> &NotChosen, int Chosen)
{
    // With nothing left out there is nothing to delete, and with nothing chosen the rows all stay.
    // The first test also keeps the IN list below from being empty, which would not be valid SQL.
    if (NotChosen.isEmpty() || Chosen == 0)
        return false;
    QStringList ids;
    for (int id : NotChosen)
        ids << QString::number(id);
    // The IDs are integers, so they can be joined straight into the text: 4 and 9 give "CATID IN
    // (4,9)".
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LaDiaryReport WHERE CATID IN (%1) ").arg(ids.join(u',')));
    return true;
}

} // namespace DiaryReports
