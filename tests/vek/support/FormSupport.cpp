/*
 * Keeps one program-wide set of support functions, built empty on first use, replaced whole by
 * Install and read through Installed.
 */
#include "tests/vek/support/FormSupport.h"

namespace FormSupport {

namespace {
TFormSupport &Support()
{
    static TFormSupport support;
    return support;
}
} // namespace

void Install(const TFormSupport &support)
{
    Support() = support;
}

const TFormSupport &Installed()
{
    return Support();
}

} // namespace FormSupport
