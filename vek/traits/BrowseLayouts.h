#pragma once
// Named layouts of the trait browser and of the dataset export: a name in SA_BrowseLayout and the chosen items in
// SA_BrowseLayoutTraits. Every name is bound, never pasted into the statement; a save and a delete each run in one
// transaction, so a failure leaves the stored layout as it was.

#include <QList>
#include <QPair>
#include <QString>

namespace BrowseLayouts {

// One stored item of a layout: an ID (a trait, weight, breed value or breed index; the row does not record which)
// or, for IDs below 1, a name.
struct TLayoutItem {
    int TraitID = 0;
    QString TraitName;
    int TraitOrder = 0;
};

// Whether a layout of that name exists (letter case ignored, in every script).
bool LayoutNameExists(const QString &Name);
// The ID of the layout of that name (letter case ignored), or 0.
int LayoutIDOfName(const QString &Name);
bool LayoutIDExists(int LayoutID);
// Renames the layout of that ID, or adds it. The name is cut to 50 characters.
void SaveBrowseLayout(int LayoutID, const QString &Name);
// Stores the name and the items of one layout in one transaction: the name as SaveBrowseLayout does, then the
// chosen IDs in place of the stored ones, each keeping the order it had under its ID (or, for IDs below 1, under
// its name).
void SaveLayoutWithItems(int LayoutID, const QString &Name, const QList<int> &ItemIDs);
// Stores the name and exactly these items (each with its own order) in one transaction: the dataset export's
// columns in their grid order.
void SaveLayoutColumns(int LayoutID, const QString &Name, const QList<TLayoutItem> &Items);
// Removes the layout and its items in one transaction.
void DeleteLayoutRows(int LayoutID);
// Every layout as (ID, name), by name.
QList<QPair<int, QString>> Layouts();
// A layout's items in their stored order.
QList<TLayoutItem> LayoutItems(int LayoutID);

} // namespace BrowseLayouts
