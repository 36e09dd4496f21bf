#pragma once
// Run by the schema processor after it applied a schema: the master rows every client database must hold are
// added from the queries database (every time; nothing is recorded), and the register's chemical list is
// completed from the product tables.

#include <QString>

namespace PostDDFRoutines {

void AfterVEKDDF();
void AfterMappingDDF();

// The queries database's file as the IN clause of a statement on another database: " IN '<file>'".
QString QueriesInClause();

} // namespace PostDDFRoutines
