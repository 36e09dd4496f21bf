#pragma once
// The frame the deletion routines share: one transaction on the client database per outermost call, failures
// that were reported already, and the user's data rights.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>

namespace RecDelete::Frame {

// A failure that has been shown through the error trap; it only unwinds to the transaction's owner.
class EDeletionReported : public EAbort {
public:
    EDeletionReported() : EAbort(QStringLiteral("Deletion undone")) {}
};

// Reports the current exception under Context and raises EDeletionReported.
[[noreturn]] void ReportAndFail(const QString &Context);
[[noreturn]] void Fail();

// Runs Work in the client database's transaction: started here when none is open (committed at the end; rolled
// back on any failure: a reported one then gives false, others propagate), else joined (failures propagate).
bool Run(const std::function<void()> &Work);

// Without the full-data capability actual records are never deleted.
bool UserHasFullDataRights();

} // namespace RecDelete::Frame
