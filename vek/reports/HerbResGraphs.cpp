/*
 * Offers the herbicide groups to choose from and counts one paddock's herbicide group hits over
 * ten seasons. CountHits makes a single forward pass and never sorts, so its rows must come in the
 * order that OrderedSQL asks for. SplitArea yields the farm and paddock names that CountHits
 * compares with the row texts, where an exact match is needed.
 */
#include "vek/reports/HerbResGraphs.h"

#include "platform/db/DB.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

namespace HerbResGraphs {

namespace {

QString Text(TDataSet &Row, const QString &Name)
{
    return Row.FieldByName(Name)->AsString();
}

} // namespace

QStringList HerbicideGroupItems()
{
    QStringList items;
    for (char c = 'A'; c <= 'Z'; ++c)
        items << QString(QLatin1Char(c)) + QStringLiteral(" Group");
    for (const QString &field : {QStringLiteral("ChemGroup"), QStringLiteral("ChemScndGroup")}) {
        TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT DISTINCT ") + field +
                                       QStringLiteral(" FROM Consumables WHERE (Consumables.ChemType = 'H')"));
        // The guard clears the fetched query at the end of each pass, before the next field is
        // fetched, and also when reading throws.
        const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
        for (q->First(); !q->Eof(); q->Next()) {
            const QString group = q->Fields()[0]->AsString().trimmed();
            if (!group.isEmpty() && !items.contains(group))
                items << group;
        }
    }
    return items;
}

QString OrderedSQL(const QString &SQL)
{
    QString sql = SQL;
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Farm;Pdk;[Group];[Year]"), QString());
    return sql;
}

TArea SplitArea(const QString &Text)
{
    // Only the first colon splits: "North: Home: East" gives paddock "North" and farm "Home:
    // East". Without a colon the whole text is the paddock and the farm is empty.
    const qsizetype colon = Text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {Text, QString()};
    QString farm = Text.mid(colon + 1);
    if (farm.startsWith(QLatin1Char(' ')))
        farm.remove(0, 1);
    return {Text.left(colon), farm};
}

std::vector<TGroupHits> CountHits(TDataSet &Rows, const QString &Farm, const QString &Pdk, int FirstSeason)
{
    const QString farmField = QStringLiteral("Farm"), pdkField = QStringLiteral("Pdk"),
                  groupField = QStringLiteral("Group"), yearField = QStringLiteral("Year");
    const auto ofArea = [&] { return Text(Rows, farmField) == Farm && Text(Rows, pdkField) == Pdk; };
    std::vector<TGroupHits> groups;
    Rows.First();
    while (!Rows.Eof() && !ofArea())
        Rows.Next();
    while (!Rows.Eof() && ofArea()) {
        TGroupHits hits;
        hits.Group = Text(Rows, groupField);
        const auto ofGroup = [&] { return !Rows.Eof() && ofArea() && Text(Rows, groupField) == hits.Group; };
        // With FirstSeason 2010 and rows of 2008, 2010, 2010 and 2013, the 2008 row is passed
        // uncounted, Hits[0] becomes 2 and Hits[3] becomes 1.
        for (int s = 0; s < Seasons; ++s)
            while (ofGroup() && Rows.FieldByName(yearField)->AsInteger() <= FirstSeason + s) {
                if (Rows.FieldByName(yearField)->AsInteger() == FirstSeason + s)
                    ++hits.Hits[s];
                Rows.Next();
            }
        // Rows after the window must still be consumed, or the next pass would open the same group
        // again.
        while (ofGroup())
            Rows.Next();
        groups.push_back(hits);
    }
    return groups;
}

QString Title(const QString &Farm, const QString &Pdk, int FirstSeason)
{
    return QStringLiteral("Herbicide Group Hits for ") + Farm + QStringLiteral(": ") + Pdk +
           QStringLiteral(" for 10 years starting ") + QString::number(FirstSeason);
}

} // namespace HerbResGraphs
