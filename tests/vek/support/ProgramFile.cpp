#include "tests/vek/support/ProgramFile.h"

// The build names the program's absolute path in this one small object's compile line only: in the compile line of
// every journey's objects it would make each of them differ between clones and miss the shared build cache.
// VEK_PROGRAM_UNDER_TEST names a copy of the built program folder to run instead, so that a long run of the
// journeys is not disturbed by the next build.
QString ProgramFile()
{
    const QString copy = qEnvironmentVariable("VEK_PROGRAM_UNDER_TEST");
    return copy.isEmpty() ? QStringLiteral(VEK_PROGRAM_FILE) : copy;
}
