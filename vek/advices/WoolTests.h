#pragma once
// The laboratory results and prices of a shearing's lots (LS_WoolLots) as the tests dialog edits them: the lots in
// the order of their index, the values worked from the entered ones (clean weight, clean price, total value), the
// predicted hauteur it shows, the sale choices of the lot and the save of one lot. Every statement names the current
// client.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace WoolTests {

// The entered and computed columns of a lot, in the order of TLotTests::Values; an empty field is a null QVariant.
enum TColumn {
    tcGWeight,
    tcMicron,
    tcCvDiameter,
    tcSchYld,
    tcCWeight,
    tcVmb,
    tcLength,
    tcStrength,
    tcBreakT,
    tcBreakM,
    tcBreakB,
    tcCvLength,
    tcGPrice,
    tcCPrice,
    tcTotVal,
    tcColumnCount
};
extern const char *const ColumnNames[tcColumnCount];

struct TLotTests {
    int WoolLotID = 0;
    QString LotNumber, Brand, BuyersType;
    QVariant Values[tcColumnCount];
    // The linked sale's SaleID; -1 "No Sale", null when never linked.
    QVariant SummaryID;
    double Value(TColumn Column) const { return Values[Column].isNull() ? 0 : Values[Column].toDouble(); }
};

// The shearing's lots ordered by shearing, lot number and ID; the brand as the tests page shows it (in New Zealand
// the long name with the brand in brackets).
QList<TLotTests> LotsOf(int ShearingID, bool NewZealand);

// A change of the greasy weight or price: the total value, then the yield rule.
void GreasyChanged(TLotTests &Lot);
// A change of the yield: the clean weight and the clean price (0 when the yield is 0).
void YieldChanged(TLotTests &Lot);
// A lot put into edit with an empty yield gets 100.
void StartEdit(TLotTests &Lot);
// The predicted hauteur of the dialog (empty fields count 0); not stored.
double Hauteur(const TLotTests &Lot);
QString HauteurText(const TLotTests &Lot);

// "No Sale" (-1), then the shearing's sales as "number / date" with their SaleID.
QList<QPair<QString, int>> SaleChoices(int ShearingID);

// Writes the lot's tests, computed values and sale (the edit logged first). Errors propagate.
void SaveLotTests(const TLotTests &Lot);

} // namespace WoolTests
