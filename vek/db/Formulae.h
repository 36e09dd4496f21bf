#pragma once

#include "vek/base/Registry.h"
// The one-row Formulae table of every client database: the record ID counter, a few agronomic defaults and the
// span of data years (Year1 to Year2) that year pickers offer. The row is made on first use when it is missing.

#include <QString>
#include <QVariant>

#include <functional>

class TDBDataSet;

namespace Formulae {

// The next unique record ID of the main database. The counter is read and advanced in one locked step, so two
// program instances sharing a database never receive the same ID. Inside a caller's transaction the step joins
// it: a rollback gives the IDs drawn in it back, together with the rows that used them. Errors propagate.
int GetNextPrimaryID();

// While one lives, draws inside a transaction of the main database take IDs in blocks: a draw that finds no block
// advances the counter past a block of IDs in one statement, and the following draws are handed out from it with
// none. The block is valid only as long as everything written since it was taken is still in the open transaction
// (a commit, a rollback or a savepoint's rollback ends it; the next draw takes a new one). Finish (or the end of the
// scope) gives the unused IDs back, setting the counter to the ID after the last one handed out, so that rows and
// counter end as drawing one by one leaves them; call it before the transaction commits. Scopes nest (the outer
// one decides). For bulk work that draws an ID per row inside one transaction.
class TIDBlockScope {
public:
    TIDBlockScope();
    ~TIDBlockScope();
    TIDBlockScope(const TIDBlockScope &) = delete;
    TIDBlockScope &operator=(const TIDBlockScope &) = delete;
    // Errors propagate; the end of the scope swallows them (the transaction then ends in a rollback anyway, or a
    // gap of unused IDs is left behind: never an ID drawn twice).
    void Finish();

private:
    bool FOuter;
};

// Value := Default, then the field of the row when it is not NULL. Any failure raises EInternal
// "Field "X" not found in Formulae table!".
void GetFormulaeValue(const QString &FieldName, const QVariant &Default, const QString &Alias, QVariant &Value);
void SetFormulaeValue(const QString &FieldName, const QVariant &Value, const QString &Alias);

// Removes blank rows and writes the default row when the table is empty, on the database of Query (or
// "VekLocal" without one). Errors go to the error trap.
void CreateDefaultFormulaeRecord(TDBDataSet *Query);
void CreateDefaultFormulaeRecordOn(const QString &DatabaseName);

// Year = -1 recomputes Year1 and Year2 from the data (False); otherwise widens the span to Year and says whether
// it changed.
bool UpdateFormulaeYears(int Year);
// The lowest and highest year of the area records (Low, High), by the SQL expressions of the lowest and highest
// year, Base when there are none; the records' data library installs it at start-up. Without it the records count
// as having no years.
struct TRecordYearsSource : std::function<void(const QString &MinExpression, const QString &MaxExpression, int Base, int &Low, int &High)> {
    using function::function;
    using function::operator=;
};
// Start := Year1, End := Year2 but not before the current year.
void SetStartEndYears(int &Start, int &End);

// The largest value of any ID column of any listed table (FieldList rows with IsID set), at least PrimaryId and
// 1000, plus 1000 when above 1000.
int GetMaxIDNumber();
// PrimaryId := GetMaxIDNumber; 0 after a reported failure.
int UpdateFormulaePrimaryIDWithMaxIDNumber();

} // namespace Formulae
