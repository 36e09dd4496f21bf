/*
 * Runs a connected start-up step, or throws an error naming the step when nothing is connected.
 */
#include "vek/shell/InitialiseSteps.h"

#include "platform/rtl/SysUtils.h"

namespace Initialise {

void TStartupServices::Run(const std::function<void()> &Step, const char *Name)
{
    Run(Step, Step != nullptr, Name);
}

// Connected is passed apart from Call because a lambda wrapping a step that takes arguments is
// never null itself.
void TStartupServices::Run(const std::function<void()> &Call, bool Connected, const char *Name)
{
    if (!Connected)
        throw Exception(QStringLiteral("The start-up step \"%1\" is not available in this program.")
                            .arg(QString::fromLatin1(Name)));
    Call();
}

} // namespace Initialise
