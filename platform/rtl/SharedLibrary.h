#pragma once
// A shared library the program opens on first use instead of linking it, so that a start that never needs it
// does not load and relocate it (and the libraries it brings). Kept open until the process ends, as a linked
// library would be.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <type_traits>

class TSharedLibrary {
public:
    // Soname: the name the loader knows the library by (libproj.so.25).
    explicit TSharedLibrary(const char *Soname);
    // Sets Fn to the library's function Name (a pointer of that function's type), or notes what is missing.
    template <class TFn> void Find(TFn &Fn, const char *Name)
    {
        Fn = reinterpret_cast<std::remove_reference_t<TFn>>(Symbol(Name));
    }
    // Raises, naming the library as Caption, when it could not be opened or lacks a function asked for.
    void Check(const QString &Caption) const;

private:
    void *Symbol(const char *Name);
    QString FSoname;
    void *FHandle = nullptr;
    QString FError;
};
