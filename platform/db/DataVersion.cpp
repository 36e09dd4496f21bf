#include "platform/db/DataVersion.h"

#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"

#include <sqlite3.h>

TDataVersion DataVersion::Of(TDatabase& database) {
  database.Open();
  TEngine& engine = TEngine::Instance();
  TDataVersion v;
  v.Connection = engine.Handle();
  {
    TCachedStatement st(QStringLiteral("PRAGMA %1.data_version").arg(SqlName(database.Schema())));
    if (st.Step()) v.FileVersion = sqlite3_column_int64(st.Handle(), 0);
  }
  v.Changes = sqlite3_total_changes64(engine.Handle());
  v.InTransaction = sqlite3_get_autocommit(engine.Handle()) == 0;
  return v;
}
