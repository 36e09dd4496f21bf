#pragma once
// curl, opened on first use: the library and the eighteen it brings (TLS, Kerberos, LDAP, SSH, ...) cost every
// start of the program several milliseconds to load and relocate, and most sessions send nothing. Call the
// functions through Curl(): Curl().curl_easy_init() and so on.

#include <curl/curl.h>

namespace CurlApi {

#define VEK_CURL_FUNCTIONS(X)                                                                                   \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_reset) X(curl_easy_setopt)           \
    X(curl_easy_getinfo) X(curl_easy_perform) X(curl_easy_strerror) X(curl_slist_append) X(curl_slist_free_all) \
    X(curl_mime_init) X(curl_mime_free) X(curl_mime_addpart) X(curl_mime_data) X(curl_mime_type)                \
    X(curl_mime_filedata) X(curl_mime_encoder)

struct TCurl {
#define VEK_CURL_POINTER(name) decltype(&::name) name = nullptr;
    VEK_CURL_FUNCTIONS(VEK_CURL_POINTER)
#undef VEK_CURL_POINTER
};

// The library's functions; raises when the library cannot be opened.
const TCurl &Curl();

} // namespace CurlApi
