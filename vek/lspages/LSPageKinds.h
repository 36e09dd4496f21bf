#pragma once
// The kinds of the mob selection page: the record kind of the wizard's operation decides how the page shows the
// chosen mobs, which mobs it lists and how it ends the wizard.

#include <QList>
#include <QString>

namespace LSPageKinds {

// The kinds whose chosen mobs are lines of the work-table grid (the others use the string grid); raises "Unable to
// retrieve record set for Livestock Activity." for the unknown kind 1.
bool IsDetailGridKind(int RecsID);
// The kinds whose mob lists show own stock only (nothing on agistment).
bool IsOwnStockKind(int RecsID);
// The title of the count column (and the grid's count label).
QString CountTitle(int RecsID);
// The help text of the page's information panel.
QString HelpText(int RecsID);
// Whether the page answers OnCanFinish for itself: the treatment, production, feeding, sale and group-transfer
// kinds leave Finish to a later page, except the last two in the client-company mode.
bool KindMayFinish(int RecsID, bool ClientCompanyMode);

// The columns the work-table grid shows on a kind, in order, with their titles ("~" a line break) and display
// widths in characters (0: the field's own); every other column is hidden.
struct TGridColumn {
    QString Field, Title;
    int Width = 0;
    bool ReadOnly = false;
};
QList<TGridColumn> GridColumns(int RecsID, bool CattleStation, bool Editing);

} // namespace LSPageKinds
