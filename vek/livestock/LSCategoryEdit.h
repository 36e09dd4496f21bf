#pragma once
// The data behind the category and sub-category dialogs and the categories maintenance tree: free category numbers,
// the name and code checks, the sex words of a livestock type, reading and rewriting one row, and the rows of the
// tree. Every name and code reaches SQL as a bound value.

#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LSCategoryEdit {

// The numbers 1 to 99 no category uses, ascending.
QList<int> FreeCategoryNumbers();
// True when another category has the trimmed name (ignoring case); a name equal to Default (the name being
// modified, ignoring case) is always free.
bool CategoryNameExists(const QString &Name, const QString &Default);
// The words for males, females and neutered males of a livestock type's name (compared exactly); empty words for
// a type not listed.
void SexWordsOfType(const QString &TypeName, QString &Males, QString &Females, QString &Neuter);
// The row of CatID; raises "Category ID [n] could not be found" without one.
LSLookups::TCategoryRecord LoadCategory(int CatID);

// The sub-category dialog's check: true when a sub-category of CatID has the name, or (a row other than the one
// named Default) has the code, both ignoring case. A name equal to Default (ignoring case) passes unchecked.
bool SubCategoryClash(int CatID, const QString &Name, const QString &Code, const QString &Default);
// The maintenance window's checks within CatID, the sub-category ExceptCode left out (empty: none).
bool SubCategoryCodeExists(int CatID, const QString &Code, const QString &ExceptCode);
bool SubCategoryNameExists(int CatID, const QString &Name, const QString &ExceptCode);
// The row of (CatID, Code); Found false without one.
LSLookups::TSubCategoryRecord LoadSubCategory(int CatID, const QString &Code, bool &Found);
// The row of (CatID, OldCode) takes the record's values (its code included); raises "Error : Sub Category Record
// not found." without one.
void UpdateSubCategory(int CatID, const QString &OldCode, const LSLookups::TSubCategoryRecord &Record);

// The sub-category (CatID, OldCode) moves to NewCatID with the record's values; when its category or code changes
// its mobs are re-coded, all in one transaction. False, with nothing changed, when a re-coded mob would share its
// code with another mob stocked in the same paddock.
bool MoveSubCategoryTo(int CatID, const QString &OldCode, int NewCatID, const LSLookups::TSubCategoryRecord &Record);

// One row of the maintenance tree: a category with one of its sub-categories (SubCatID empty when it has none),
// ordered by category and sub-category.
QList<TCatObj> CategoryTreeRows();

// The distinct YearBorn of the category's, sub-category's and sex's mobs stocked off farm (paddock -99) and in
// force at AtDate (through RecordinDateRange), ordered.
QStringList OffFarmYearsBorn(int CatID, const QString &SubCatID, const QString &Sex, TDateTime AtDate);

} // namespace LSCategoryEdit
