// libcurl, loaded the first time a transfer needs it. Linked the ordinary way
// it would be mapped at every start with its TLS, Kerberos, LDAP, SSH and
// RTMP libraries, some 5 MiB of the program's memory at its first frame, for
// the FTP and e-mail tools only. These are the library's own entry points
// the program calls, each handing over to the loaded library.
#include <curl/curl.h>

#include "shell/on_demand.h"

#include <cstdarg>

namespace {

constexpr char Curl[] = "libcurl.so.4";

#define CURL_ENTRY(name) static const auto real = onDemandEntry<decltype(&::name), Curl>(#name)

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    CURL_ENTRY(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL *curl_easy_init(void)
{
    CURL_ENTRY(curl_easy_init);
    return real ? real() : nullptr;
}

// The value's type follows from the option's number, as in the library.
CURLcode curl_easy_setopt(CURL *curl, CURLoption option, ...)
{
    CURL_ENTRY(curl_easy_setopt);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(args, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(args, curl_off_t));
    else
        result = real(curl, option, va_arg(args, void *));
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL *curl)
{
    CURL_ENTRY(curl_easy_perform);
    return real ? real(curl) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL *curl)
{
    CURL_ENTRY(curl_easy_cleanup);
    if (real)
        real(curl);
}

// Every value comes back through a pointer.
CURLcode curl_easy_getinfo(CURL *curl, CURLINFO info, ...)
{
    CURL_ENTRY(curl_easy_getinfo);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode result = real(curl, info, va_arg(args, void *));
    va_end(args);
    return result;
}

const char *curl_easy_strerror(CURLcode code)
{
    CURL_ENTRY(curl_easy_strerror);
    return real ? real(code) : "The network library (libcurl) could not be loaded.";
}

curl_slist *curl_slist_append(curl_slist *list, const char *text)
{
    CURL_ENTRY(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist *list)
{
    CURL_ENTRY(curl_slist_free_all);
    if (real)
        real(list);
}

curl_mime *curl_mime_init(CURL *curl)
{
    CURL_ENTRY(curl_mime_init);
    return real ? real(curl) : nullptr;
}

void curl_mime_free(curl_mime *mime)
{
    CURL_ENTRY(curl_mime_free);
    if (real)
        real(mime);
}

curl_mimepart *curl_mime_addpart(curl_mime *mime)
{
    CURL_ENTRY(curl_mime_addpart);
    return real ? real(mime) : nullptr;
}

CURLcode curl_mime_data(curl_mimepart *part, const char *data, size_t size)
{
    CURL_ENTRY(curl_mime_data);
    return real ? real(part, data, size) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filedata(curl_mimepart *part, const char *filename)
{
    CURL_ENTRY(curl_mime_filedata);
    return real ? real(part, filename) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filename(curl_mimepart *part, const char *filename)
{
    CURL_ENTRY(curl_mime_filename);
    return real ? real(part, filename) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart *part, const char *mimetype)
{
    CURL_ENTRY(curl_mime_type);
    return real ? real(part, mimetype) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_encoder(curl_mimepart *part, const char *encoding)
{
    CURL_ENTRY(curl_mime_encoder);
    return real ? real(part, encoding) : CURLE_FAILED_INIT;
}

} // extern "C"
