#pragma once
// The job context shared by the activity wizard, the job editor and the entry panels while one paddock job is
// entered: one TWizardData object (WizardData), and the routines around it.

#include <QString>

namespace PadWizGlobals {

// The 42 crop codes handed out, in order; "#" (whole paddock) and "@" (not allocated) never are.
inline const QString CropCodeAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%+=$^~");

// A crop code for a new crop of the paddock-year: Wanted (upper case) when it is free, else the first free code.
// Raises when all 42 are used.
QString GetNextFreeCropCode(int PdkID, const QString &Year, const QString &Wanted);

} // namespace PadWizGlobals
