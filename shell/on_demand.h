#pragma once

#include <dlfcn.h>

#include <mutex>

// For libraries that only some tools use: the program does not link them, so
// start-up does not map them (and everything they link); a file defines the
// library's entry points the program calls, each of which finds the real one
// through here the first time. A library that cannot be loaded gives null
// entries, which the definitions answer with the library's own failure code.
template <const char *Soname> void *onDemandLibrary()
{
    static void *handle = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { handle = dlopen(Soname, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

template <typename F, const char *Soname> F onDemandEntry(const char *name)
{
    void *lib = onDemandLibrary<Soname>();
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}
