#pragma once
// Units of measure as the map library and the program share them: one unit and the list that owns them.

#include <QString>

#include <memory>
#include <vector>

class TUnitInfo {
public:
    int UnitID = 0;
    QString NameShort; // plural
    QString NameShortSingular;
    QString NameLong; // plural
    QString NameLongSingular;
    QString TypeShort; // the type letter
    QString TypeLong;  // the type's name
    double Scale = 0;  // factor to the base unit of the type
    bool IsMetric = false;
    bool IsImperial = false;
    bool UserDefined = false;
    QString ConvertToLabel;
    QString ConvertToLabelLong;
    double ConvertToScale = 0;

    // A copy the caller owns.
    std::unique_ptr<TUnitInfo> Duplicate() const { return std::make_unique<TUnitInfo>(*this); }
    // One line naming every property, used in conversion messages.
    QString Description() const;
};

class TUnitsList {
public:
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Takes ownership; returns the index.
    int Add(std::unique_ptr<TUnitInfo> Unit);
    TUnitInfo *GetObject(int Index) const { return FItems.at(size_t(Index)).get(); }
    // Replaces the unit at Index, freeing the one it held.
    void PutObject(int Index, std::unique_ptr<TUnitInfo> Info) { FItems.at(size_t(Index)) = std::move(Info); }
    // -1 when no unit has that ID.
    int IndexOfUnitID(int UnitID) const;
    // The first unit of that short name, without regard to case; -1 when none.
    int IndexOfUnitName(const QString &Name) const;
    // Raises "Unit %d not found!".
    TUnitInfo *FindUnitInfoObject(int UnitID) const;

    // This list becomes a copy of Source's units; empty for no source.
    void CopyFrom(const TUnitsList *Source);

private:
    std::vector<std::unique_ptr<TUnitInfo>> FItems;
};

// The unit as one line for the unit-conversion messages.
QString UnitInfoAsText(const TUnitInfo &Info);
