#include "vek/livestock/LSBoundSQL.h"

#include "vek/db/dbUtil.h"

#include <QStringList>

#include <algorithm>

namespace LSBoundSQL {

namespace {

void Bind(TovQuery &Q, const TBinds &Binds)
{
    for (const auto &b : Binds)
        Q.ParamByName(b.first).SetValue(b.second);
}

} // namespace

int Exec(const QString &SQL, const TBinds &Binds)
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(SQL);
    Bind(q, Binds);
    q.ExecSQL();
    return std::max(0, q.RowsAffected());
}

std::unique_ptr<TovQuery> Open(const QString &SQL, const TBinds &Binds)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(SQL);
    Bind(*q, Binds);
    q->Open();
    return q;
}

void Insert(const QString &Table, const TBinds &Columns)
{
    QStringList names, params;
    TBinds binds;
    for (int i = 0; i < Columns.size(); ++i) {
        names << QLatin1Char('[') + Columns[i].first + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(i);
        binds.append({QStringLiteral("p%1").arg(i), Columns[i].second});
    }
    Exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
             .arg(Table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
         binds);
}

void Update(const QString &Table, const QString &KeyColumn, int Key, const TBinds &Columns)
{
    if (Columns.isEmpty())
        return;
    QStringList sets;
    TBinds binds;
    for (int i = 0; i < Columns.size(); ++i) {
        sets << QStringLiteral("[%1] = :p%2").arg(Columns[i].first).arg(i);
        binds.append({QStringLiteral("p%1").arg(i), Columns[i].second});
    }
    binds.append({QStringLiteral("pKey"), Key});
    Exec(QStringLiteral("UPDATE [%1] SET %2 WHERE [%3] = :pKey").arg(Table, sets.join(QStringLiteral(", ")), KeyColumn),
         binds);
}

QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

QVariant DateOrNull(TDateTime Value)
{
    return Value > 0 ? QVariant(double(Value)) : QVariant();
}

} // namespace LSBoundSQL
