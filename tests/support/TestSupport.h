#pragma once

#include <QString>

namespace TestSupport {

// The temporary folder that stands in for the user's home, configuration and data folders for this test run.
QString SandboxDir();

// Puts the process-wide format settings back to the fixed Australian style the tests are written against.
void PinFormatSettings();

}  // namespace TestSupport
