#pragma once
// libzip, opened on first use: the library and what it brings (the crypto library above all) cost every start of
// the program a couple of milliseconds to load and relocate, and only backups, restores and exchanges read or write
// archives. Call the functions through Libzip(): Libzip().zip_open(...) and so on.

#include <zip.h>

namespace ZipApi {

#define VEK_ZIP_FUNCTIONS(X)                                                                                           \
    X(zip_open)                                                                                                        \
    X(zip_close) X(zip_discard) X(zip_get_num_entries) X(zip_stat_init) X(zip_stat_index)                              \
        X(zip_file_get_external_attributes) X(zip_set_default_password) X(zip_fopen_index) X(zip_fread) X(zip_fclose)  \
            X(zip_strerror) X(zip_file_strerror) X(zip_get_error) X(zip_file_get_error) X(zip_error_init_with_code)    \
                X(zip_error_strerror) X(zip_error_fini) X(zip_error_code_zip) X(zip_error_code_system)                 \
                    X(zip_source_file) X(zip_source_buffer) X(zip_source_free) X(zip_file_add)                         \
                        X(zip_set_file_compression) X(zip_register_progress_callback_with_state)                       \
                            X(zip_register_cancel_callback_with_state)

struct TZip {
#define VEK_ZIP_POINTER(name) decltype(&::name) name = nullptr;
    VEK_ZIP_FUNCTIONS(VEK_ZIP_POINTER)
#undef VEK_ZIP_POINTER
};

// The library's functions; raises when the library cannot be opened.
const TZip &Libzip();

} // namespace ZipApi
