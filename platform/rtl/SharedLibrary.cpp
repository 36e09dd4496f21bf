/*
 * Opens a library at run time and holds the first failure as text, from the opening or a symbol
 * lookup, until Check throws it.
 */
#include "platform/rtl/SharedLibrary.h"

#include <dlfcn.h>

TSharedLibrary::TSharedLibrary(const char *Soname) : FSoname(QString::fromLatin1(Soname))
{
    // RTLD_NOW makes unresolved functions fail here rather than at a later call.
    FHandle = dlopen(Soname, RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        FError = QString::fromLocal8Bit(dlerror());
}

void *TSharedLibrary::Symbol(const char *Name)
{
    if (!FHandle)
        return nullptr;
    void *found = dlsym(FHandle, Name);
    if (!found && FError.isEmpty())
        FError = QStringLiteral("%1 has no %2").arg(FSoname, QLatin1String(Name));
    return found;
}

void TSharedLibrary::Check(const QString &Caption) const
{
    if (!FError.isEmpty())
        throw Exception(Caption + QStringLiteral(" cannot be loaded: ") + FError);
}
