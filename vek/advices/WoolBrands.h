#pragma once
// Wool brands (LS_WoolList): one brand read for its dialog, the checks of a typed brand and the save. Brands belong
// to no business unit: a new one is stored with ClientID 0 and every client reads them all.

#include <QString>

namespace WoolBrands {

// The wool type letters in the order of the dialog's list, and their names.
extern const char *const TypeLetters[5];
extern const char *const TypeNames[5];
// The list index of a stored letter; Fleeces for an unknown one.
int TypeIndex(const QString &Letter);

struct TWoolBrand {
    int WoolBrandID = -1;
    QString Descr;
    QString WoolType = QStringLiteral("F");
    QString LongName;
    bool IsCurrent = true;
};

// The brand of that ID; False (and the defaults of a new brand) without exactly one row.
bool ReadBrand(int WoolBrandID, TWoolBrand &Brand);
// Why the brand cannot be saved; empty when it can. Another brand of the same text, compared without regard to
// letter case as the database compares, is refused.
QString CheckBrand(const TWoolBrand &Brand);
// Inserts a new brand (WoolBrandID -1: it gets a new ID, set in Brand) or updates an existing one. Errors propagate.
void SaveWoolBrand(TWoolBrand &Brand);

} // namespace WoolBrands
