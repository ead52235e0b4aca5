// The libcurl entry points the main program uses, loading libcurl at the
// first call instead of at the program's start.
//
// Only a few commands reach the network from the main program itself (a
// picture opened from an address, a search); the transfers run in Varevu.
// Linked at start, libcurl brings some thirty libraries with it (TLS,
// Kerberos, LDAP, SSH, ...) whose loading and set-up cost the start more
// than building the main window does. These definitions stand in for
// libcurl's own in this program alone (it is linked --as-needed, so
// libcurl is not loaded at start): each forwards to libcurl, loaded once,
// and without libcurl a call fails as libcurl's own would, with a line on
// stderr.

// The type-checking macros would take the definitions below for calls;
// they are gone here also where curl.h came in before this file.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#undef curl_easy_setopt
#undef curl_easy_getinfo

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>


namespace {

struct Curl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    bool usable() const
    {
        return global_init && easy_init && easy_setopt && easy_perform && easy_getinfo && easy_cleanup;
    }
};

template <typename F>
void take(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
}

// Loaded at the first call from any thread; the library stays for the
// life of the process.
const Curl& curl()
{
    static const Curl loaded = [] {
        Curl c;
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            std::fprintf(stderr, "jacketeer: libcurl cannot be loaded: %s\n", why ? why : "unknown reason");
            return c;
        }
        take(library, "curl_global_init", c.global_init);
        take(library, "curl_easy_init", c.easy_init);
        take(library, "curl_easy_setopt", c.easy_setopt);
        take(library, "curl_easy_perform", c.easy_perform);
        take(library, "curl_easy_getinfo", c.easy_getinfo);
        take(library, "curl_easy_cleanup", c.easy_cleanup);
        if (!c.usable()) {
            std::fprintf(stderr, "jacketeer: libcurl lacks an entry point the program uses\n");
            c = Curl{};
        }
        return c;
    }();
    return loaded;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    const Curl& c = curl();
    return c.usable() ? c.global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    const Curl& c = curl();
    return c.usable() ? c.easy_init() : nullptr;
}

// libcurl's declarations end their fixed part with an enum, as its own
// definitions do; both enums have int's size, so va_start finds the
// variable part where the caller put it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// Every option takes one argument, whose type its number's range gives
// (CURLOPTTYPE_*): it is read as that type and passed on as it came.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    const Curl& c = curl();
    if (!c.usable())
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_OK;
    // The branches read alike where long, curl_off_t and the pointers are
    // one size; they are kept apart for the platforms where they are not.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = c.easy_setopt(handle, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = c.easy_setopt(handle, option, va_arg(arguments, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        using Function = void (*)();
        result = c.easy_setopt(handle, option, va_arg(arguments, Function));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = c.easy_setopt(handle, option, va_arg(arguments, curl_off_t));
    } else {
        result = c.easy_setopt(handle, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

CURLcode curl_easy_perform(CURL* handle)
{
    const Curl& c = curl();
    return c.usable() ? c.easy_perform(handle) : CURLE_FAILED_INIT;
}

// Every item is read into the one pointer that follows it.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    const Curl& c = curl();
    if (!c.usable())
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    void* into = va_arg(arguments, void*);
    va_end(arguments);
    return c.easy_getinfo(handle, info, into);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

void curl_easy_cleanup(CURL* handle)
{
    const Curl& c = curl();
    if (c.usable())
        c.easy_cleanup(handle);
}

}  // extern "C"
