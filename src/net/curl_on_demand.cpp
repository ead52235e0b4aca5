// The libcurl entry points our programs use, loading libcurl at the first
// call instead of at the program's start.
//
// Linked at start, libcurl brings some thirty libraries with it (TLS,
// Kerberos, LDAP, SSH, ...) whose loading and relocation cost more than
// most runs of our programs do otherwise: the main program reaches the
// network from a few commands only, Varevu and the updater are started at
// every start of the main program mostly to record their versions. These
// definitions stand in for libcurl's own in each program that links them
// (the program is linked --as-needed, so libcurl is not loaded at start):
// each forwards to libcurl, loaded once, and without libcurl a call fails as
// libcurl's own would, with a line on stderr. The first transfer loads it,
// on the thread that makes it.

// The type-checking macros would take the definitions below for calls;
// they are gone here also where curl.h came in before this file.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#undef curl_easy_setopt
#undef curl_easy_getinfo

#include <dlfcn.h>
#include <errno.h>

#include <cstdarg>
#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define JK_CURL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JK_CURL_SANITIZED 1
#endif
#ifndef JK_CURL_SANITIZED
#define JK_CURL_SANITIZED 0
#endif

namespace {

struct Curl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    bool usable() const
    {
        return global_init && easy_init && easy_setopt && easy_perform && easy_getinfo && easy_cleanup && easy_reset &&
               slist_append && slist_free_all;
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
        // Bound lazily, as a program linked with libcurl binds it: of the
        // thirty libraries, those built for lazy binding then have only the
        // calls a transfer makes looked up, not every one they could make.
        // Bound deep as well: each name libcurl and its libraries look up
        // is sought among them first, and only then in the program and the
        // libraries it started with. In the main program those are Qt's
        // and some fifty more, which every lookup otherwise passed first,
        // and the load cost twice what it costs a bare program. Nothing of
        // theirs is meant to take the place of a name of libcurl's group:
        // the libraries both use (the C library, zlib, ...) are the same
        // loaded copies either way. The sanitizers' interceptors refuse a
        // deep-bound load, so their builds bind the usual way.
        int mode = RTLD_LAZY | RTLD_LOCAL;
#if !JK_CURL_SANITIZED
        mode |= RTLD_DEEPBIND;
#endif
        void* library = ::dlopen("libcurl.so.4", mode);
        if (!library) {
            const char* why = ::dlerror();
            std::fprintf(stderr, "%s: libcurl cannot be loaded: %s\n", program_invocation_short_name,
                         why ? why : "unknown reason");
            return c;
        }
        take(library, "curl_global_init", c.global_init);
        take(library, "curl_easy_init", c.easy_init);
        take(library, "curl_easy_setopt", c.easy_setopt);
        take(library, "curl_easy_perform", c.easy_perform);
        take(library, "curl_easy_getinfo", c.easy_getinfo);
        take(library, "curl_easy_cleanup", c.easy_cleanup);
        take(library, "curl_easy_reset", c.easy_reset);
        take(library, "curl_slist_append", c.slist_append);
        take(library, "curl_slist_free_all", c.slist_free_all);
        if (!c.usable()) {
            std::fprintf(stderr, "%s: libcurl lacks an entry point the program uses\n", program_invocation_short_name);
            c = Curl{};
        }
        return c;
    }();
    return loaded;
}

}  // namespace

// The stand-ins serve the program or module that links them and nobody
// else: exported, they would also take the place of libcurl's own entry
// points for libcurl's internal calls and for any other module's.
#pragma GCC visibility push(hidden)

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

void curl_easy_reset(CURL* handle)
{
    const Curl& c = curl();
    if (c.usable())
        c.easy_reset(handle);
}

// A list is only made through a loaded libcurl: without one there is no
// list to free, and a failed append is libcurl's own answer (nullptr).
curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    const Curl& c = curl();
    return c.usable() ? c.slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    const Curl& c = curl();
    if (c.usable())
        c.slist_free_all(list);
}

}  // extern "C"

#pragma GCC visibility pop
