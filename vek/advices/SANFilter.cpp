/*
 * Turns one user's notice filter into comma text, back again, and into a condition for the list's
 * statement. LoadFromText rebuilds the ID and status lists from their parsed items, and
 * GetWhereClause runs the same two helpers again, because the members are public and can be set
 * without a load. ReadUserFilter and StoreUserFilter carry the text from and to the CurrentUsers
 * table, and SortSuffix builds the ordering that follows the condition.
 */
#include "vek/advices/SANFilter.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/dbUtil.h"

#include <QRegularExpression>

namespace {

// Writes month/day/year with only the year padded, so 5 March 2021 becomes 3/5/2021; a time of day
// is lost. TextDate reads the same fixed order, so the two must change together.
QString DateText(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return QStringLiteral("%1/%2/%3").arg(m).arg(d).arg(y, 4, 10, QLatin1Char('0'));
}

TDateTime TextDate(const QString &Text)
{
    // A part that is not a number converts to 0, which is no valid month or day, so "x/5/2021"
    // gives 0, the value for no date.
    const QStringList parts = Text.trimmed().split(QLatin1Char('/'));
    TDateTime date = 0;
    if (parts.size() != 3 || !SysUtils::TryEncodeDate(parts[2].toInt(), parts[0].toInt(), parts[1].toInt(), date))
        return 0;
    return date;
}

int IntOr(const QString &Text, int Default)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : Default;
}

// Integers joined by ", ", or empty when any item is not one.
QString IntegerList(const QString &Text)
{
    // Blank text means no restriction, and one bad item has the same effect on the whole list:
    // "7,012" becomes "7, 12", while "7,x" and "7,,9" both give an empty result.
    if (Text.trimmed().isEmpty())
        return QString();
    QStringList items;
    for (const QString &item : Text.split(QLatin1Char(','))) {
        bool ok = false;
        const int value = item.trimmed().toInt(&ok);
        if (!ok)
            return QString();
        items << QString::number(value);
    }
    return items.join(QStringLiteral(", "));
}

// Quoted status letters joined by ", ", or the default when any item is not one.
QString StatusList(const QString &Text)
{
    // Blank text stays blank and later adds no status condition, whereas a single unknown letter
    // replaces the whole list with 'O'.
    if (Text.trimmed().isEmpty())
        return QString();
    static const QRegularExpression letter(QStringLiteral("^'[OCBR]'$"));
    QStringList items;
    for (const QString &item : Text.split(QLatin1Char(','))) {
        if (!letter.match(item.trimmed()).hasMatch())
            return QStringLiteral("'O'");
        items << item.trimmed();
    }
    return items.join(QStringLiteral(", "));
}

// Quotes a text for direct use in SQL, doubling inner quotes so that they don't end the literal:
// O'Brien becomes 'O''Brien'. The copy is needed because replace() changes the string it is called
// on.
QString Literal(const QString &Text)
{
    QString t = Text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

QString TSANFilter::SaveToText() const
{
    TStringList list;
    list.Add(QStringLiteral("Company=") + Company);
    list.Add(QStringLiteral("Owner=") + Owner);
    list.Add(QStringLiteral("FarmName=") + FarmName);
    list.Add(QStringLiteral("SANType=") + SANType);
    list.Add(QStringLiteral("Status=") + Status);
    list.Add(QStringLiteral("CustomerNo=") + QString::number(CustomerNo));
    list.Add(QStringLiteral("FromDate=") + DateText(FromDate));
    list.Add(QStringLiteral("ToDate=") + DateText(ToDate));
    list.Add(QStringLiteral("SANNo=") + QString::number(SANNo));
    // The stored keys are spelt so; older filters read back with them.
    list.Add(QStringLiteral("ConsigedFrom=") + ConsignedFrom);
    list.Add(QStringLiteral("ConsigedTo=") + ConsignedTo);
    // CommaText quotes items that contain commas or spaces, so a list such as "3, 7" comes back as
    // one value instead of splitting into two entries.
    return list.CommaText();
}

void TSANFilter::LoadFromText(const QString &Text)
{
    TStringList list;
    list.SetCommaText(Text);
    *this = TSANFilter();
    Company = list.Values(QStringLiteral("Company"));
    Owner = list.Values(QStringLiteral("Owner"));
    FarmName = IntegerList(list.Values(QStringLiteral("FarmName")));
    SANType = IntegerList(list.Values(QStringLiteral("SANType")));
    // Values() gives an empty string both for a missing name and for an empty value, so
    // IndexOfName tells them apart: a text without Status gets 'O', while a stored "Status=" keeps
    // the choice of no status condition.
    Status = list.IndexOfName(QStringLiteral("Status")) < 0 ? QStringLiteral("'O'")
                                                            : StatusList(list.Values(QStringLiteral("Status")));
    CustomerNo = IntOr(list.Values(QStringLiteral("CustomerNo")), -1);
    FromDate = TextDate(list.Values(QStringLiteral("FromDate")));
    ToDate = TextDate(list.Values(QStringLiteral("ToDate")));
    // A zero date is written as day 0 (12/30/1899) and reads back as none.
    if (FromDate < 1)
        FromDate = 0;
    if (ToDate < 1)
        ToDate = 0;
    SANNo = IntOr(list.Values(QStringLiteral("SANNo")), -1);
    ConsignedFrom = list.Values(QStringLiteral("ConsigedFrom"));
    ConsignedTo = list.Values(QStringLiteral("ConsigedTo"));
}

QString TSANFilter::GetWhereClause() const
{
    // Each set member adds one part, and the parts are joined by AND. Company A with types "1,2"
    // and a blank status gives: Company = 'A' AND QV_AllSANs.SANType IN (1, 2). A newly
    // constructed filter still restricts the list to status 'O'.
    QStringList parts;
    if (!Company.isEmpty())
        parts << QStringLiteral("Company = ") + Literal(Company);
    if (!Owner.isEmpty())
        parts << QStringLiteral("Owner = ") + Literal(Owner);
    const QString farms = IntegerList(FarmName);
    if (!farms.isEmpty())
        parts << QStringLiteral("QV_AllSANs.ClientID IN (") + farms + QLatin1Char(')');
    const QString types = IntegerList(SANType);
    if (!types.isEmpty())
        parts << QStringLiteral("QV_AllSANs.SANType IN (") + types + QLatin1Char(')');
    const QString status = StatusList(Status);
    if (!status.isEmpty())
        parts << QStringLiteral("QV_AllSANs.Status IN (") + status + QLatin1Char(')');
    // Only -1 means unset here and for SANNo; 0 would be searched for like any other number.
    if (CustomerNo != -1)
        parts << QStringLiteral("VEKCustomerNo = ") + QString::number(CustomerNo);
    if (FromDate > 0)
        parts << QStringLiteral("Date BETWEEN ") + dbUtil::DateToSQL(FromDate) + QStringLiteral(" AND ") +
                     dbUtil::DateToSQL(ToDate);
    if (SANNo != -1)
        parts << QStringLiteral("[SAN No] = ") + QString::number(SANNo);
    if (!ConsignedFrom.isEmpty())
        parts << QStringLiteral("ConsignedFrom = ") + Literal(ConsignedFrom);
    if (!ConsignedTo.isEmpty())
        parts << QStringLiteral("ConsignedTo = ") + Literal(ConsignedTo);
    return parts.join(QStringLiteral(" AND "));
}

namespace SANFilter {

void ReadUserFilter(TSANFilter &Filter, int UserID)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT SANListFilter FROM CurrentUsers WHERE UserID = :u"),
                               {{QStringLiteral("u"), UserID}}, QStringLiteral("VEKCBLocal"));
    // A NULL text is skipped because loading it would first reset Filter to its defaults and lose
    // what the caller had put there.
    if (!q->IsEmpty() && !q->Field(0)->IsNull())
        Filter.LoadFromText(q->Field(0)->AsString());
}

void StoreUserFilter(const TSANFilter &Filter, int UserID)
{
    // Both statements below share these values; they are matched by parameter name, so the
    // differing order of :u and :f doesn't matter.
    const dbUtil::TBoundValues values{{QStringLiteral("f"), Filter.SaveToText()}, {QStringLiteral("u"), UserID}};
    const QString cb = QStringLiteral("VEKCBLocal");
    // A user without a row yet gets one, so that the filter is kept rather than dropped unseen.
    if (dbUtil::OpenBoundQuery(QStringLiteral("SELECT UserID FROM CurrentUsers WHERE UserID = :u"),
                               {{QStringLiteral("u"), UserID}}, cb)
            ->IsEmpty())
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO CurrentUsers (UserID, Active, SANListFilter) VALUES (:u, -1, :f)"), values, cb);
    else
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CurrentUsers SET SANListFilter = :f WHERE UserID = :u"), values,
                             cb);
}

QString SortSuffix(const QStringList &Columns)
{
    if (Columns.isEmpty())
        return QString();
    // The columns "Date" and "-SAN No" give " ORDER BY [Date] ASC, [SAN No] DESC". The brackets
    // allow names with spaces, and the leading space lets the result be appended directly to a
    // statement.
    QStringList parts;
    for (const QString &c : Columns)
        parts << (c.startsWith(QLatin1Char('-')) ? QStringLiteral("[%1] DESC").arg(c.mid(1))
                                                 : QStringLiteral("[%1] ASC").arg(c));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

} // namespace SANFilter
