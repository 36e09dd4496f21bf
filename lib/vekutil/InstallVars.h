// The installation script's variable block and the access to its named variables. The script host owns the block
// and its slot arrays; this library reads and writes slots only within the sizes and the capacity the host gives.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

extern "C" {

// Fields in native width. Name slot i lies at VarNames + i * NameSize and holds "%NAME%" as NUL-terminated
// single-byte (Windows-1252) text, value slot i at VarValues + i * ValueSize; Capacity is the number of slots the
// host allocated in both arrays, VarCount the number in use.
struct TInstallVarBlock {
    intptr_t Host1;
    intptr_t Host2;
    intptr_t Host3;
    int32_t NameSize;
    int32_t ValueSize;
    int32_t VarCount;
    int32_t Capacity;
    char *VarNames;
    char *VarValues;
    intptr_t Host4;
    intptr_t Host5;
    intptr_t Host6;
};

} // extern "C"

namespace InstallVars {

// The value of the first slot whose name equals "%" + Name + "%" exactly, with case; "" when none does.
QString GetInstallVar(const TInstallVarBlock *Block, const QString &Name);
// Updates the first slot of that name, or appends the variable in slot VarCount. Names and values are cut to
// their slot size less one byte. An append beyond the block's capacity is refused with a warning naming the
// variable; the result is then false.
bool SetInstallVar(TInstallVarBlock *Block, const QString &Name, const QString &Value);

// Builds a block of the NAME=VALUE pairs, with room for the variables Export may add, calls Export on it and
// lists as NAME=VALUE every variable it added or changed. The result is Export's.
int32_t RunWithVariables(const QStringList &Pairs, const std::function<int32_t(TInstallVarBlock *)> &Export,
                         QStringList &Changed);

} // namespace InstallVars
