#pragma once
// The lists data module's database components as the rest of the program reaches them. The module itself (its
// tables, queries and the database start-up) joins this unit later; until it opens its databases both are null.

class TovDatabase;

namespace dBLists {

// The client's main database ("VekLocal"); transactions of the whole program run on it.
extern TovDatabase *MainDatabase;
// The work database ("VekWorkLocal").
extern TovDatabase *WorkDatabase;

} // namespace dBLists
