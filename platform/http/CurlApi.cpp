/*
 * Fills TCurl's pointers from the shared library, one lookup for each name in VEK_CURL_FUNCTIONS.
 */
#include "platform/http/CurlApi.h"

#include "platform/rtl/SharedLibrary.h"

namespace CurlApi {

const TCurl &Curl()
{
    return OpenedOnce<TCurl>(VEK_CURL_SONAME, QStringLiteral("curl"),
                          [](TSharedLibrary &Library, TCurl &Functions) { VEK_CURL_FUNCTIONS(VEK_LIBRARY_FIND) });
}

} // namespace CurlApi
