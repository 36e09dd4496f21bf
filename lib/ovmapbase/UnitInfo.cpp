/*
 * Renders a unit as one line of text and implements the list that owns units. Both searches scan
 * from the front, so among duplicates the unit added first wins, and they dereference each item,
 * so a null unit must not be put in the list.
 */
#include "lib/ovmapbase/UnitInfo.h"

#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>

namespace {

QString FlagText(bool Value)
{
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

} // namespace

// TypeShort is the one text printed without quotes. The singular names and the ConvertTo fields
// are left out.
QString TUnitInfo::Description() const
{
    return QStringLiteral("UnitID = ") + QString::number(UnitID) + QStringLiteral(", Name Long = ") + Quoted(NameLong) +
           QStringLiteral(", Name Short = ") + Quoted(NameShort) + QStringLiteral(", Type Long = ") + Quoted(TypeLong) +
           QStringLiteral(", Type Short = ") + TypeShort + QStringLiteral(", Scale = ") + SysUtils::FloatToStr(Scale) +
           QStringLiteral(", Metric = ") + FlagText(IsMetric) + QStringLiteral(", Imperial = ") + FlagText(IsImperial) +
           QStringLiteral(", Userdefined = ") + FlagText(UserDefined);
}

int TUnitsList::Add(std::unique_ptr<TUnitInfo> Unit)
{
    FItems.push_back(std::move(Unit));
    return Count() - 1;
}

int TUnitsList::IndexOfUnitID(int UnitID) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->UnitID == UnitID)
            return int(i);
    return -1;
}

// The list keeps ownership; the pointer is valid until the unit is replaced or the list is
// cleared.
TUnitInfo *TUnitsList::FindUnitInfoObject(int UnitID) const
{
    const int index = IndexOfUnitID(UnitID);
    if (index < 0)
        throw Exception(SysUtils::Format(QCoreApplication::translate("UnitsClasses", "Unit %d not found!"), UnitID));
    return GetObject(index);
}

int TUnitsList::IndexOfUnitName(const QString &Name) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->NameShort.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TUnitsList::CopyFrom(const TUnitsList *Source)
{
    // This must come before Clear, which would otherwise destroy the very units to be copied.
    if (Source == this)
        return;
    Clear();
    if (!Source)
        return;
    // Each unit is duplicated, so later edits in one list don't show in the other.
    for (const auto &unit : Source->FItems)
        FItems.push_back(unit->Duplicate());
}

QString UnitInfoAsText(const TUnitInfo &Info)
{
    return Info.Description();
}
