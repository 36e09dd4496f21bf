#include "tests/vek/support/ProgramFile.h"

// The build names the program's absolute path in this one small object's compile line only: in the compile line of
// every journey's objects it would make each of them differ between clones and miss the shared build cache.
QString ProgramFile() { return QStringLiteral(VEK_PROGRAM_FILE); }
