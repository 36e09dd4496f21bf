/*
 * Holds the one shared opener of the work lists, created on first use.
 */
#include "vek/machinery/WorkLists.h"

namespace WorkLists {

TShowWorkLists &ShowWorkLists()
{
    static TShowWorkLists show;
    return show;
}

} // namespace WorkLists
