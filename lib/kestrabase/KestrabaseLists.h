#pragma once
// The maintainer's lists of the chemical database: any table emptied, the master product list that gives every
// product name one code across the providers, the master list of active constituents built from the providers'
// actives, and the two active lists written to and read from XML dataset files of one table.

#include <QString>

#include <functional>

class TDatabase;

namespace KestrabaseLists {

// Empties Table, which must be one of the database's tables (a name not among them is refused).
void EmptyTable(TDatabase &Database, const QString &Table);

// Gives every product without a master code (empty or not above 0) the code of its name in KRNMasterProducts
// (letter case aside), adding a master row with the next code for a name not there; master rows with code 0 get
// the next codes; then every product takes its name's master code. Codes go up from the highest in use and are
// never handed out twice. One transaction.
void RebuildMasterProductList(TDatabase &Database);

// Adds to Actives every distinct active of Kestrabase_ACTIVE (trimmed) not already there in any letter case, with
// the next IDs; Progress hears the percentage of actives handled and the number of rows of Actives. One
// transaction; returns the number added.
int RebuildMasterActivesList(TDatabase &Database, const std::function<void(int Percent, int Rows)> &Progress = {});

// Writes the one table to File as an XML dataset file; an existing File is kept first as the same name with the
// extension ".bak". Raises on failure.
void ExportMasterDataFile(TDatabase &Database, const QString &Table, const QString &File,
                          const std::function<void(int Percent, int Index, int Count)> &Progress = {});
// Replaces the whole table with File's rows, all or nothing. Raises on failure.
void ImportMasterDataFile(TDatabase &Database, const QString &Table, const QString &File,
                          const std::function<void(int Percent, int Index, int Count)> &Progress = {});

} // namespace KestrabaseLists
