#include "platform/zip/ZipApi.h"

#include "platform/rtl/SharedLibrary.h"

namespace ZipApi {

const TZip &Libzip()
{
    return OpenedOnce<TZip>(VEK_ZIP_SONAME, QStringLiteral("libzip"),
                          [](TSharedLibrary &Library, TZip &Functions) { VEK_ZIP_FUNCTIONS(VEK_LIBRARY_FIND) });
}

} // namespace ZipApi
