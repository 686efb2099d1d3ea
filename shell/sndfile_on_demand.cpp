// libsndfile, loaded the first time a sound is read or recorded: linked the
// ordinary way it would be mapped at every start with its FLAC, Vorbis, Opus
// and MP3 codec libraries. These are the library's entry points the program
// calls, each handing over to the loaded library.
#include "shell/on_demand.h"

#include <sndfile.h>

namespace {

constexpr char Sndfile[] = "libsndfile.so.1";

#define SF_ENTRY(name) static const auto real = onDemandEntry<decltype(&::name), Sndfile>(#name)

} // namespace

extern "C" {

SNDFILE *sf_open(const char *path, int mode, SF_INFO *info)
{
    SF_ENTRY(sf_open);
    return real ? real(path, mode, info) : nullptr;
}

int sf_close(SNDFILE *file)
{
    SF_ENTRY(sf_close);
    return real ? real(file) : SF_ERR_SYSTEM;
}

const char *sf_strerror(SNDFILE *file)
{
    SF_ENTRY(sf_strerror);
    return real ? real(file) : "The sound library (libsndfile) could not be loaded.";
}

int sf_command(SNDFILE *file, int command, void *data, int size)
{
    SF_ENTRY(sf_command);
    return real ? real(file, command, data, size) : 0;
}

sf_count_t sf_seek(SNDFILE *file, sf_count_t frames, int whence)
{
    SF_ENTRY(sf_seek);
    return real ? real(file, frames, whence) : -1;
}

sf_count_t sf_readf_float(SNDFILE *file, float *out, sf_count_t frames)
{
    SF_ENTRY(sf_readf_float);
    return real ? real(file, out, frames) : 0;
}

sf_count_t sf_write_raw(SNDFILE *file, const void *data, sf_count_t bytes)
{
    SF_ENTRY(sf_write_raw);
    return real ? real(file, data, bytes) : 0;
}

} // extern "C"
