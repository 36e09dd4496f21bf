#pragma once
// The soil types paddocks refer to for their soil and their soil at depth (SoilList, read for all clients, in name
// order): the checks of the record dialog, the capitalising entry picture, adding, renaming, and a deletion that
// clears the paddocks' references and runs the generic deletion in one transaction.

#include <QList>
#include <QString>

namespace SoilTypes {

// The item word of the messages and captions.
QString ItemWord();
// Longest name kept.
constexpr int NameLength = 30;

struct TSoilType {
    int SoilID = 0;
    QString Soil;
};
QList<TSoilType> List();

// What the entry picture makes of a typed name: the first character, and the first after each digit, blank or
// punctuation mark, in upper case.
QString Capitalised(const QString &Name);
// Whether another soil type holds the name (case and surrounding blanks ignored); a name that differs from the
// remembered one only in case is never a duplicate.
bool SoilTypeExists(const QString &Name, const QString &Remembered);
// The dialog's message for a name it refuses; empty when the name may be saved.
QString ValidateSoilType(const QString &Name, bool Adding, const QString &Remembered);

// The new soil type's ID; the name cut to its length.
int AddSoilType(const QString &Name);
void RenameSoilType(int SoilID, const QString &Name);
// Clears the paddocks' references to the soil type and deletes it with its associated rows, asking first, in one
// transaction: true when it went ahead; a refusal or failure leaves every reference as it was.
bool DeleteSoilType(int SoilID);

} // namespace SoilTypes
