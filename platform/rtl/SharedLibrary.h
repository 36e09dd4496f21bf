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

// A library's functions (TFunctions: a struct of pointers to them), the library opened and the functions found
// once, on the first call; FindAll sets each pointer through Library.Find. Raises, naming the library as Caption,
// when the library could not be opened or lacks a function.
template <class TFunctions>
const TFunctions &OpenedOnce(const char *Soname, const QString &Caption,
                             void (*FindAll)(TSharedLibrary &Library, TFunctions &Functions))
{
    struct TOpened {
        TSharedLibrary Library;
        TFunctions Functions;
        TOpened(const char *Soname, void (*FindAll)(TSharedLibrary &, TFunctions &)) : Library(Soname)
        {
            FindAll(Library, Functions);
        }
    };
    static const TOpened opened(Soname, FindAll);
    opened.Library.Check(Caption);
    return opened.Functions;
}

// In a FindAll given to OpenedOnce, over a list of the functions' names: Library.Find(Functions.name, "name").
#define VEK_LIBRARY_FIND(name) Library.Find(Functions.name, #name);
