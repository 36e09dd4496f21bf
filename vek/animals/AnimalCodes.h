#pragma once
// The code lists of the animal register: sex, status, mating, birth, rearing and introduction codes, Yes/No
// words, and the display options of animal names. Fillers give the items; the screens put them in their controls.

#include <QString>
#include <QStringList>

// The sex an animal or mob filter stands for. Unscoped, so the livestock pages' sexMales and the register's
// TSexType::sexMales both name it.
enum TSexType { sexAll, sexMales, sexFemales, sexNeuters, sexUnknown };

namespace AnimalCodes {

// M, F, N, U and "Male", "Female", "Neuter", "Unknown"; anything else gives an empty text.
QString SexCodeToText(const QString &Code);
QString SexTextToCode(const QString &Text);
// 1 to 4 in the word list's order; any other index gives an empty text.
QString SexIndexToText(int Index);
// 1, 2 or 3 for a text beginning (in either case) with M, F or N; 0 otherwise.
int SexCodeToIndex(const QString &Text);
// The empty text for all sexes, else M, F, N or U.
QString SexTypeToCode(TSexType SexType);
QString FirstLetterUpper(const QString &Text);
// Clears List, then Male, Female, Neuter, Unknown.
void FillSexList(QStringList &List);

// The text of status 0 to 8; any other value gives an empty text.
QString AnimalStatusText(int Status);
// Appends the nine status texts in code order; the list is not cleared first.
void FillStatusList(QStringList &List);

// "Natural", "Non-Syncronized AI", "Syncronized AI", "IVF", "Hand" for N, AI, SAI, IVF, H; "-" otherwise.
QString MatingTypeText(const QString &Code);

// Birth types "Natural (N)" ... "AI and ET (AE)"; both conversions ignore case, an unknown value gives "".
void FillBirthTypeList(QStringList &List);
QString BirthTypeTextToCode(const QString &Text);
QString BirthTypeCodeToText(const QString &Code);

// Rearing types Natural, Hand, Fostered: text to code compares exactly, code to text upper-cases the code.
void FillRearTypeList(QStringList &List);
QString RearTypeTextToCode(const QString &Text);
QString RearTypeCodeToText(const QString &Code);

// Clears List, then B, D, P, L, S, A, E.
void FillIntroductionCodeList(QStringList &List);

QString YesNoText(bool Flag);
// True exactly for "Yes".
bool IsYesText(const QString &Text);

// Option 1 nickname, 2 other ID, 3 tattoo, 4 electronic ID, 5 sex: saves the business unit's setting and reads it
// back into the display flags of animal names; other numbers do nothing.
void SetAnimalDisplayOption(int Option, bool Flag);
// The stored setting of a display option (numbered as above), as the display-option menus tick it.
bool AnimalDisplayOption(int Option);

} // namespace AnimalCodes
