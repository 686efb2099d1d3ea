// libsndfile, loaded the first time a wave file is opened. Linked the
// ordinary way it would be mapped at every start with its FLAC, Vorbis,
// Opus and MP3 codecs, some 0.7 MiB of the program's memory at its first
// frame, for the audio tools only. These are the library's own entry points
// the program calls, each handing over to the loaded library.
#include <sndfile.h>

#include "shell/on_demand.h"

namespace {

constexpr char SndFile[] = "libsndfile.so.1";

#define SF_ENTRY(name) static const auto real = onDemandEntry<decltype(&::name), SndFile>(#name)

} // namespace

extern "C" {

// Without the library no file is ever open: the calls on one answer as the
// library does for a bad handle.
SNDFILE *sf_open(const char *path, int mode, SF_INFO *info)
{
    SF_ENTRY(sf_open);
    return real ? real(path, mode, info) : nullptr;
}

const char *sf_strerror(SNDFILE *file)
{
    SF_ENTRY(sf_strerror);
    return real ? real(file) : "The sound file library (libsndfile) could not be loaded.";
}

int sf_command(SNDFILE *file, int command, void *data, int size)
{
    SF_ENTRY(sf_command);
    return real ? real(file, command, data, size) : SF_ERR_UNRECOGNISED_FORMAT;
}

sf_count_t sf_seek(SNDFILE *file, sf_count_t frames, int whence)
{
    SF_ENTRY(sf_seek);
    return real ? real(file, frames, whence) : -1;
}

sf_count_t sf_readf_float(SNDFILE *file, float *buffer, sf_count_t frames)
{
    SF_ENTRY(sf_readf_float);
    return real ? real(file, buffer, frames) : 0;
}

sf_count_t sf_write_raw(SNDFILE *file, const void *data, sf_count_t bytes)
{
    SF_ENTRY(sf_write_raw);
    return real ? real(file, data, bytes) : 0;
}

int sf_close(SNDFILE *file)
{
    SF_ENTRY(sf_close);
    return real ? real(file) : 0;
}

} // extern "C"
