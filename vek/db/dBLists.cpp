#include "vek/db/dBLists.h"

namespace dBLists {

TovDatabase *MainDatabase = nullptr;
TovDatabase *WorkDatabase = nullptr;

} // namespace dBLists
