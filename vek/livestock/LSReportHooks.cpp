/*
 * Holds one table of report callbacks, created empty on first use.
 */
#include "vek/livestock/LSReportHooks.h"

namespace LSReportHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

} // namespace LSReportHooks
