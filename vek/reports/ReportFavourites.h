#pragma once
// The favourite reports kept in the client register's Config table: a row per favourite, "RepFav" + the menu
// command number for the main window's reports, "RepFavB" + the number for the paddock/season view's budget
// reports; Value1 the group, Value2 the item, Value3 the report's name, Value4 the command number, Value5 the index
// of the report in its form's list. A row belongs to its user when several users share client datasets, else to
// everybody (no user name). Every value reaches SQL as a bound parameter; the writes are atomic.

#include <QString>

#include <vector>

namespace ReportFavourites {

// "&&" becomes "and", "..." and the remaining "&" go, blanks are trimmed.
QString CleanMenuCaption(const QString &Caption);

struct TFavouriteRow {
    QString Domain, UserName, Group, Item, ReportName;
    int CommandID = 0;
    int ReportIndex = -1; // -1 when the stored text is not a number
    bool Budget() const { return Domain.contains(QLatin1String("RepFavB"), Qt::CaseInsensitive); }
};

// The user name written into new rows: the logon name while users share client datasets, else empty.
QString RowUserName();
// The favourites the current user sees (theirs and everybody's), ordered by domain, group, item, name, number, index.
std::vector<TFavouriteRow> LoadFavourites();
// Renames the favourite the user sees: the name cleaned and cut to 80 characters; an empty cleaned name changes
// nothing (false). Errors go to the error trap and leave the list as it was.
bool RenameFavourite(const QString &Domain, const QString &OldName, const QString &NewName);
// Deletes the favourite the user sees, or every favourite the user sees.
void DeleteFavourite(const QString &Domain, const QString &Name);
void DeleteAllFavourites();
// Appends a favourite unless one of that domain and name exists; with Replace every row of the domain goes first.
// One transaction: an error leaves every row as it was (and reaches the caller).
void StoreFavourite(bool Budget, int CommandID, const QString &Group, const QString &Item, const QString &ReportName,
                    int ReportIndex, bool Replace);
// Passes the group, item and report name of every favourite of every user through the user's terminology, in one
// transaction; an error reaches the error trap and leaves every row as it was.
void UpdateReportFavouritesSettings();

} // namespace ReportFavourites
