/*
 * Turns the columns of the animal details view into rows that can be edited, and stores the edits
 * as settings. LoadRows builds the rows from the view and the settings, PartnerRow finds the row
 * to be ticked along with another, and ApplyRows writes to the same "LT_" keys that LoadRows
 * reads. FixedCaptions covers the columns LoadRows leaves out.
 */
#include "vek/traits/LifetimeTraits.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/DetailColumns.h"
#include "vek/clients/UserCaps.h"

#include <algorithm>

namespace LifetimeTraits {

using SysUtils::CompareText;
using SysUtils::SameText;

QList<TLifetimeRow> LoadRows()
{
    TStringList names, captions, types;
    // The list owns the type texts and frees them when it goes out of scope, so each row below
    // takes its own copy.
    types.SetOwnsObjects(true);
    DetailColumns::GetAnimalDetailFields(names, false, false, &types, false, captions);
    QList<TLifetimeRow> rows;
    for (int i = 0; i < names.Count(); ++i) {
        const QString name = names[i];
        if (DetailColumns::IsFixedAnimalColumn(name))
            continue;
        TLifetimeRow row;
        row.Column = name;
        // The type is looked up by name, not by position; a column without an entry keeps an empty
        // Type.
        const int t = types.IndexOf(name);
        if (t >= 0)
            if (auto *text = static_cast<QString *>(types.Objects(t)))
                row.Type = *text;
        QString visible, v3, v4, v5;
        row.DisplayName =
            ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_") + name, name, visible, v3, v4, v5);
        row.Visible = visible == QLatin1String("True");
        rows << row;
    }
    std::sort(rows.begin(), rows.end(),
              [](const TLifetimeRow &a, const TLifetimeRow &b) { return CompareText(a.Column, b.Column) < 0; });
    return rows;
}

QStringList FixedCaptions()
{
    TStringList list;
    DetailColumns::GetFixedColumnCaptions(list);
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list[i];
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
    return out;
}

int PartnerRow(const QList<TLifetimeRow> &Rows, int Row)
{
    static const QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("flagged"), QStringLiteral("flaggedcomment")},
        {QStringLiteral("fatename"), QStringLiteral("fatedate")}};
    QString partner;
    for (const auto &[a, b] : pairs) {
        if (SameText(Rows[Row].Column, a))
            partner = b;
        else if (SameText(Rows[Row].Column, b))
            partner = a;
    }
    if (partner.isEmpty())
        return -1;
    // The rows are sorted by name and may lack the partner, so it has to be searched for.
    for (int i = 0; i < Rows.size(); ++i)
        if (SameText(Rows[i].Column, partner))
            return i;
    return -1;
}

bool WritesAllowed()
{
    return TGlobalPermission::IsAdmin();
}

void ApplyRows(QList<TLifetimeRow> &Rows)
{
    // Holds the names as finally stored, so the order of the rows decides: if two rows are both
    // called "Fate", the upper one keeps the name and the lower one falls back to its column name.
    QStringList used;
    for (TLifetimeRow &row : Rows) {
        const bool taken = std::any_of(used.begin(), used.end(),
                                       [&](const QString &u) { return SameText(u, row.DisplayName); });
        if (row.DisplayName.isEmpty() || taken)
            row.DisplayName = row.Column;
        used << row.DisplayName;
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + row.Column, row.DisplayName,
                                             row.Visible ? QStringLiteral("True") : QStringLiteral("False"),
                                             QString(), QString(), QString());
    }
}

} // namespace LifetimeTraits
