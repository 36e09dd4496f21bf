#pragma once
// The cropped areas' status rows: the session user's work rows of a season's areas (the annual crops with their
// main sowing, the plantings) loaded from the client's area table of the moment (a budget's own rows while a
// budget is current), and the status flags written back.

#include <QString>

class TDataSet;

namespace CroppedAreasStatus {

// The budget whose areas are shown, 0 for the actuals.
int BudgetID();
// Removes the session user's work rows.
void DeleteUserWorkRows();
// Refills the session user's work rows for the season; false after a failure, which goes to the error trap with
// its statement.
bool LoadWorkRows(const QString &Season);
// Writes each row's IsActive flag to its area (of budget Budget, 0 the actuals); throws when a flag reached no
// area or several.
void SaveStatus(TDataSet *Rows, int Budget);

} // namespace CroppedAreasStatus
