#pragma once
// Run by the schema processor just before it applies a schema: columns the new main schema no longer has are
// dropped (each drop once per client database, recorded only when it succeeded); before the mapping schema only
// the settings database of the client is closed, so that the processor may change its Config table.

namespace PreDDFRoutines {

void BeforeVEKDDF();
// False for a database that never had the main schema (one this program has just made).
bool HasSettingsTable();
void BeforeMappingDDF();

} // namespace PreDDFRoutines
