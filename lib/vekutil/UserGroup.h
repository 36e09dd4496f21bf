// The local user group of the enterprise editions, made with groupadd.
#pragma once

#include "lib/vekutil/InstallVars.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace UserGroup {

// Runs a program with an argument list (never through a shell): its exit code (-1 when it could not be
// started), with what it wrote to standard error in Error.
struct TGroupRunner {
    std::function<int(const QString &Program, const QStringList &Arguments, QString &Error)> Run;
    std::function<bool(const QString &Group)> GroupExists;
};
// Tests put in a fake; a runner without members puts groupadd and the group database back.
void SetGroupRunner(TGroupRunner Runner);

// Letters, digits, '.', '_' and '-', not starting with '-', at most 32 characters.
bool IsValidGroupName(const QString &Name);
// True when the group exists afterwards; failures are shown.
bool CreateLocalGroup(const QString &Server, const QString &Group);
int CreateUserGroup(const TInstallVarBlock *Block);

} // namespace UserGroup
