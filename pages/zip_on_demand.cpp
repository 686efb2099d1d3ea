// libzip, loaded the first time a theme archive is read. Linked the ordinary
// way it would be mapped at every start with the crypto library it links,
// some 1.5 MiB of the program's memory at its first frame, for the themes
// only. These are the library's own entry points the program calls, each
// handing over to the loaded library.
#include <zip.h>

#include "shell/on_demand.h"

namespace {

constexpr char Zip[] = "libzip.so.4";
constexpr char NotLoaded[] = "The archive library (libzip) could not be loaded.";

#define ZIP_ENTRY(name) static const auto real = onDemandEntry<decltype(&::name), Zip>(#name)

} // namespace

extern "C" {

zip_t *zip_open(const char *path, int flags, int *error)
{
    ZIP_ENTRY(zip_open);
    if (real)
        return real(path, flags, error);
    if (error)
        *error = ZIP_ER_INTERNAL;
    return nullptr;
}

void zip_discard(zip_t *archive)
{
    ZIP_ENTRY(zip_discard);
    if (real)
        real(archive);
}

zip_int64_t zip_get_num_entries(zip_t *archive, zip_flags_t flags)
{
    ZIP_ENTRY(zip_get_num_entries);
    return real ? real(archive, flags) : -1;
}

int zip_stat_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t *stat)
{
    ZIP_ENTRY(zip_stat_index);
    return real ? real(archive, index, flags, stat) : -1;
}

int zip_file_get_external_attributes(zip_t *archive, zip_uint64_t index, zip_flags_t flags,
                                     zip_uint8_t *system, zip_uint32_t *attributes)
{
    ZIP_ENTRY(zip_file_get_external_attributes);
    return real ? real(archive, index, flags, system, attributes) : -1;
}

zip_file_t *zip_fopen_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags)
{
    ZIP_ENTRY(zip_fopen_index);
    return real ? real(archive, index, flags) : nullptr;
}

zip_int64_t zip_fread(zip_file_t *file, void *buffer, zip_uint64_t size)
{
    ZIP_ENTRY(zip_fread);
    return real ? real(file, buffer, size) : -1;
}

int zip_fclose(zip_file_t *file)
{
    ZIP_ENTRY(zip_fclose);
    return real ? real(file) : ZIP_ER_INTERNAL;
}

// The error record is the library's public structure: without the library
// it is filled here, so the message below can still be asked for.
void zip_error_init_with_code(zip_error_t *error, int code)
{
    ZIP_ENTRY(zip_error_init_with_code);
    if (real) {
        real(error, code);
        return;
    }
    error->zip_err = code;
    error->sys_err = 0;
    error->str = nullptr;
}

const char *zip_error_strerror(zip_error_t *error)
{
    ZIP_ENTRY(zip_error_strerror);
    return real ? real(error) : NotLoaded;
}

void zip_error_fini(zip_error_t *error)
{
    ZIP_ENTRY(zip_error_fini);
    if (real)
        real(error);
}

} // extern "C"
