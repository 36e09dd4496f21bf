#include "vek/livestock/LSBoundSQL.h"

#include "vek/db/dbUtil.h"

#include <QHash>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <unordered_map>

namespace LSBoundSQL {

namespace {

void Bind(TovQuery &Q, const TBinds &Binds)
{
    for (const auto &b : Binds)
        Q.ParamByName(b.first).SetValue(b.second);
}

std::unique_ptr<TovQuery> NewQuery(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(SQL);
    return q;
}

// The engine runs the same few statements for every event of a rebuild: each is set up once (parameters, text,
// translation) and kept by database and text. A kept query in use (the same text read inside its own read) is
// not given out again: the caller then makes its own.
class TKeptQueries {
public:
    TovQuery *Take(const QString &SQL)
    {
        const QString key = dbUtil::CurrentDataAlias + QChar(0) + SQL;
        auto it = FQueries.find(key);
        if (it == FQueries.end()) {
            if (FQueries.size() >= 64)
                std::erase_if(FQueries, [](const auto &k) { return !k.second->Active(); });
            it = FQueries.emplace(key, NewQuery(SQL)).first;
        }
        TovQuery *q = it->second.get();
        if (q->Active())
            return nullptr;
        // As a new query: a parameter the caller does not give is null.
        for (int i = 0; i < q->ParamCount(); ++i)
            q->Params()[i].Clear();
        return q;
    }

private:
    std::unordered_map<QString, std::unique_ptr<TovQuery>> FQueries;
};

// Never destroyed: kept queries outlive any order of static destruction (their databases forget them first).
TKeptQueries &Kept()
{
    static auto *kept = new TKeptQueries;
    return *kept;
}

// The kept query of the text with the values bound, or one of the caller's own (in Own) while the kept one is in
// use.
TovQuery &Bound(const QString &SQL, const TBinds &Binds, std::unique_ptr<TovQuery> &Own)
{
    TovQuery *q = Kept().Take(SQL);
    if (!q) {
        Own = NewQuery(SQL);
        q = Own.get();
    }
    Bind(*q, Binds);
    return *q;
}

} // namespace

int Exec(const QString &SQL, const TBinds &Binds)
{
    std::unique_ptr<TovQuery> own;
    TovQuery &q = Bound(SQL, Binds, own);
    q.ExecSQL();
    return std::max(0, q.RowsAffected());
}

void Read(const QString &SQL, const TBinds &Binds, const std::function<void(TovQuery &)> &Use)
{
    std::unique_ptr<TovQuery> own;
    TovQuery &q = Bound(SQL, Binds, own);
    q.Open();
    const auto close = qScopeGuard([&q] { q.Close(); });
    Use(q);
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

namespace {

// The text of a write naming its columns, made once per table and set of columns (the engine writes the same few
// shapes for every event of a rebuild). Its parameters are p0, p1, ... in the order of the columns, then pKey.
const QString &WriteText(QChar Kind, const QString &Table, const QString &KeyColumn, const TBinds &Columns)
{
    static QHash<QString, QString> texts;
    QString key = Kind + Table + QChar(1) + KeyColumn;
    for (const auto &c : Columns)
        key += QChar(1) + c.first;
    auto it = texts.constFind(key);
    if (it != texts.constEnd())
        return *it;
    QStringList names, params;
    for (int i = 0; i < Columns.size(); ++i) {
        names << QLatin1Char('[') + Columns[i].first + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(i);
    }
    QString sql;
    if (Kind == u'I') {
        sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                  .arg(Table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << names[i] + QStringLiteral(" = ") + params[i];
        sql = QStringLiteral("UPDATE [%1] SET %2 WHERE [%3] = :pKey")
                  .arg(Table, sets.join(QStringLiteral(", ")), KeyColumn);
    }
    return *texts.insert(key, sql);
}

// Runs a write text with the columns' values bound by position (and the key after them).
void ExecWrite(const QString &SQL, const TBinds &Columns, const QVariant *Key)
{
    std::unique_ptr<TovQuery> own;
    TovQuery *q = Kept().Take(SQL);
    if (!q) {
        own = NewQuery(SQL);
        q = own.get();
    }
    TParams &params = q->Params();
    for (int i = 0; i < Columns.size(); ++i)
        params[i].SetValue(Columns[i].second);
    if (Key)
        params[Columns.size()].SetValue(*Key);
    q->ExecSQL();
}

} // namespace

void Insert(const QString &Table, const TBinds &Columns)
{
    ExecWrite(WriteText(u'I', Table, QString(), Columns), Columns, nullptr);
}

void Update(const QString &Table, const QString &KeyColumn, int Key, const TBinds &Columns)
{
    if (Columns.isEmpty())
        return;
    const QVariant key = Key;
    ExecWrite(WriteText(u'U', Table, KeyColumn, Columns), Columns, &key);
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
