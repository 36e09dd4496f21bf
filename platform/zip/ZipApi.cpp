#include "platform/zip/ZipApi.h"

#include "platform/rtl/SharedLibrary.h"

namespace ZipApi {
namespace {

struct TLoaded {
    TSharedLibrary Library{VEK_ZIP_SONAME};
    TZip Functions;

    TLoaded()
    {
#define VEK_ZIP_FIND(name) Library.Find(Functions.name, #name);
        VEK_ZIP_FUNCTIONS(VEK_ZIP_FIND)
#undef VEK_ZIP_FIND
    }
};

} // namespace

const TZip &Libzip()
{
    static const TLoaded loaded;
    loaded.Library.Check(QStringLiteral("libzip"));
    return loaded.Functions;
}

} // namespace ZipApi
