#pragma once
// A New Zealand farm's supply, licence and animal health board numbers (FarmSupplyNumbers, FarmLicenceNumbers,
// FarmHealthBoardNumbers): loaded for the farm dialog and written back as one list per kind when it is confirmed.

#include <QList>
#include <QString>

namespace FarmNumbers {

enum TKind { nkSupply, nkLicence, nkHealthBoard };

struct TNumber {
    int ID = 0; // 0: not stored yet
    QString Number;
    int LivestockTypeID = 0; // health board numbers only
    bool operator==(const TNumber &) const = default;
};

// The farm's stored numbers of a kind, in ID order.
QList<TNumber> Load(TKind Kind, int FarmID);
// Makes the stored numbers of the farm those of Numbers: rows no longer listed are deleted, listed ones updated,
// new ones (ID 0) inserted with a new ID (written back into Numbers). The client is the open one.
void Save(TKind Kind, int FarmID, QList<TNumber> &Numbers);

// The species of the health board grid: TypeID and TypeName of LiveStockTypes.
QList<QPair<int, QString>> LivestockTypes();

} // namespace FarmNumbers
