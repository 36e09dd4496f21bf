#include "platform/http/CurlApi.h"

#include "platform/rtl/SharedLibrary.h"

namespace CurlApi {
namespace {

struct TLoaded {
    TSharedLibrary Library{VEK_CURL_SONAME};
    TCurl Functions;

    TLoaded()
    {
#define VEK_CURL_FIND(name) Library.Find(Functions.name, #name);
        VEK_CURL_FUNCTIONS(VEK_CURL_FIND)
#undef VEK_CURL_FIND
    }
};

} // namespace

const TCurl &Curl()
{
    static const TLoaded loaded;
    loaded.Library.Check(QStringLiteral("curl"));
    return loaded.Functions;
}

} // namespace CurlApi
