// The library's exports, called by name by the installation script (or by the vekutil driver). Every block
// export takes the script's variable block and returns 0 for success and -1 for failure; no exception leaves.

#include "lib/ovutil/Datefuncs.h"
#include "lib/vekutil/InstallSupport.h"
#include "lib/vekutil/InstallVars.h"
#include "lib/vekutil/ProgramConfig.h"
#include "lib/vekutil/Shortcuts.h"
#include "lib/vekutil/SqlInstall.h"
#include "lib/vekutil/UserGroup.h"
#include "platform/rtl/Win1252.h"

#include <cstdint>
#include <cstring>

#define VEKUTIL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <typename F> int32_t Guarded(F &&Body)
{
    try {
        return Body();
    } catch (const std::exception &e) {
        InstallSupport::ShowInstallWarning(QString::fromUtf8(e.what()));
    } catch (...) {
        InstallSupport::ShowInstallWarning(QStringLiteral("Unknown error."));
    }
    return -1;
}

__attribute__((destructor)) void UnloadLibrary()
{
    InstallSupport::ResetLibraryState();
}

} // namespace

VEKUTIL_EXPORT int32_t IsDatePtrValid(TInstallVarBlock *Block)
{
    return Guarded([Block] { return ProgramConfig::WriteProgramConfig(Block); });
}

VEKUTIL_EXPORT int32_t CreateShortcuts(TInstallVarBlock *Block)
{
    Guarded([Block] { return Shortcuts::CreateShortcuts(Block); });
    return 0;
}

VEKUTIL_EXPORT int32_t CreateUserGroup(TInstallVarBlock *Block)
{
    return Guarded([Block] { return UserGroup::CreateUserGroup(Block); });
}

VEKUTIL_EXPORT int32_t GetSQLDataPath(TInstallVarBlock *Block)
{
    return Guarded([Block] { return SqlInstall::GetSQLDataPath(Block); });
}

VEKUTIL_EXPORT int32_t ParseSQLScript(TInstallVarBlock *Block)
{
    return Guarded([Block] { return SqlInstall::ParseSQLScript(Block); });
}

VEKUTIL_EXPORT int32_t RunSQLScript(TInstallVarBlock *Block)
{
    return Guarded([Block] { return SqlInstall::RunSQLScript(Block); });
}

VEKUTIL_EXPORT int32_t TestVars(TInstallVarBlock *Block)
{
    Guarded([Block] { return SqlInstall::TestVars(Block); });
    return 0;
}

VEKUTIL_EXPORT int32_t DoesServerExist(TInstallVarBlock *Block)
{
    return Guarded([Block] { return SqlInstall::DoesServerExist(Block); });
}

// The runtime's date routines; dates are day numbers from 30/12/1899.

VEKUTIL_EXPORT int32_t IsDate(const char *Text)
{
    try {
        return Text && Datefuncs::IsDate(Win1252::Decode(Text, qsizetype(std::strlen(Text)))) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

VEKUTIL_EXPORT int32_t IsDateValid(double Date)
{
    return Datefuncs::IsDateValid(Date) ? 1 : 0;
}

VEKUTIL_EXPORT int32_t IsLeapYear(int32_t Year)
{
    return Datefuncs::IsLeapYear(Year) ? 1 : 0;
}

// 0 for a month outside 1 to 12.
VEKUTIL_EXPORT int32_t LastDayInMonth(int32_t Year, int32_t Month)
{
    try {
        return Datefuncs::LastDayInMonth(Year, Month);
    } catch (...) {
        return 0;
    }
}

VEKUTIL_EXPORT double GetLastMonthEnd(double Date)
{
    return Datefuncs::GetLastMonthEnd(Date);
}

VEKUTIL_EXPORT double StartLastQtr(double Date)
{
    return Datefuncs::StartLastQtr(Date);
}

VEKUTIL_EXPORT double EndLastQtr(double Date)
{
    return Datefuncs::EndLastQtr(Date);
}

VEKUTIL_EXPORT double StartThisQtr(double Date)
{
    return Datefuncs::StartThisQtr(Date);
}
