#pragma once
// The data integrity check list of the dataset maintenance screen: checks for damage that merged backups and
// imports leave in a client database (duplicated ID values in configuration tables, a second Formulae row,
// duplicated plan and farm rows, a client still holding the ID 2 of the demonstration data), and the two fixes
// that renumber a duplicated ID value and the client ID 2.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace IntegrityChecks {

// One finding of a check.
struct TDataIntegrityCheckListItemResult {
    int ResultClientID = -999; // -999: no client
    QString ResultTable;
    QString ResultField;       // "N/A" for a whole-table finding
    int ValueKind = 3;         // 1 a text value, 3 an integer value
    QVariant FieldValue;
    int DuplicateCount = 0;
    bool Selected = true;
    bool ResultEnabled = true;

    QString DisplayText() const;
};

// One check of the list.
struct TDataIntegrityCheckListItem {
    int CheckID = 0;
    QString Title;
    QList<TDataIntegrityCheckListItemResult> Results;
    int Severity = 0;          // 1 red, 2 blue
    QString Symptoms, Causes, Resolutions;
    bool Ticked = false;
    bool Enabled = false;
};

// The seven checks in the order the screen lists them.
QList<TDataIntegrityCheckListItem> MakeCheckList();

// Clears the item's findings and runs its check on the client's main database; errors propagate.
void RunCheck(TDataIntegrityCheckListItem &Item);

// Gives the duplicated value of a finding a new ID from the counter table. Across clients the finding's client's
// rows and every row of that client referencing them take it; when every row holding the value belongs to one
// client (or the table has no client column) the first row keeps the value and each other row gets its own new
// ID. A referencing table without a ClientID column is renumbered only for a finding without a client; otherwise
// it is left and its name added to NotRenumbered. Errors propagate (the caller's transaction takes the writes back).
void ExecuteFix_ReNumberSingleIDField(const TDataIntegrityCheckListItemResult &Result, QStringList &NotRenumbered);

// Moves the client ID 2 to a free client ID in the main and mapping databases and in the register; the new ID
// (as text) is added to AffectedClients. Runs inside the caller's transaction on the main database, which the
// mapping database and the register share. Returns the new ID (0 for a finding of another client). A
// statement that fails raises.
int ExecuteFix_ReNumberClientIDField(const TDataIntegrityCheckListItemResult &Result, QStringList &AffectedClients);

// Called inside the caller's transaction after each step of the client renumbering: "main" (the client file),
// "mapping" (the map) and "register". Lets a test stop the work there (Registry::Entry<TClientRenumberStep>()).
// Empty in the program.
struct TClientRenumberStep : std::function<void(const QString &Step)> {
    using function::function;
    using function::operator=;
};

inline const QString kFixContext = QStringLiteral("TDataMaintenance.btnDataIntegrityFixClick()");
inline const QString kRunContext = QStringLiteral("TDataMaintenance.btnDataIntegrityRunCheckListClick()");
inline const QString kClientFixContext = QStringLiteral("TDataMaintenance.ExecuteFix_ReNumberClientIDField()");

} // namespace IntegrityChecks
