// libcurl, loaded at the first transfer instead of with the program. The library and the TLS,
// LDAP, SSH and Kerberos libraries behind it are a quarter of the shared objects the program
// would otherwise map and relocate at every start, and most runs never make a request.
//
// The functions the engine calls are defined here under their own names and forward to the
// loaded library, so the code that makes requests is written against curl's header as usual.
// When the library cannot be loaded, the functions that start something fail the way curl's
// own do (no handle, CURLE_FAILED_INIT) and the transfer reports a network error.
#define CURL_DISABLE_TYPECHECK  // the option checks are macros that would hide these definitions
#include <curl/curl.h>

#include <cstdarg>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/shared_library.h"

namespace {

// The ABI number of the library's file name, 4 since curl 7.16.
constexpr const char* kSoname = "libcurl.so.4";

struct Curl {
#define ZEN_CURL_FUNCTIONS(X)                                                                 \
  X(curl_global_init)                                                                         \
  X(curl_easy_init)                                                                           \
  X(curl_easy_setopt)                                                                         \
  X(curl_easy_perform) X(curl_easy_getinfo) X(curl_easy_cleanup) X(curl_easy_strerror)        \
      X(curl_slist_append) X(curl_slist_free_all) X(curl_multi_init) X(curl_multi_add_handle) \
          X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_poll)                \
              X(curl_multi_info_read) X(curl_multi_cleanup) X(curl_multi_wakeup)
#define ZEN_CURL_MEMBER(name) decltype(&::name) name = nullptr;
  ZEN_CURL_FUNCTIONS(ZEN_CURL_MEMBER)
#undef ZEN_CURL_MEMBER
  bool loaded = false;
  std::string error;
};

Curl LoadCurl() {
  Curl c;
  void* handle = engine::shared_library::Open(kSoname, &c.error);
  if (!handle) return c;
#define ZEN_CURL_RESOLVE(name) \
  if (!engine::shared_library::Resolve(handle, kSoname, #name, c.name, &c.error)) return c;
  ZEN_CURL_FUNCTIONS(ZEN_CURL_RESOLVE)
#undef ZEN_CURL_RESOLVE
  c.loaded = true;
  return c;
}

/// The library, loaded by the first call from any thread; null (said once as an error line)
/// when it cannot be.
const Curl* Library() {
  static const Curl curl = [] {
    Curl c = LoadCurl();
    if (!c.loaded) engine::log::Error("No web requests: " + c.error);
    return c;
  }();
  return curl.loaded ? &curl : nullptr;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  const Curl* c = Library();
  return c ? c->curl_global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
  const Curl* c = Library();
  return c ? c->curl_easy_init() : nullptr;
}

// The one value after the option has the type that the option's number range gives, the
// same rule the library reads it by. The prototype is curl's own, with the enum as the last
// named parameter, which the library's definition starts its list after too; clang warns
// about that in general, but an enum travels as an int on every ABI we build for.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  const Curl* c = Library();
  if (!c) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode rc;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    rc = c->curl_easy_setopt(handle, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    rc = c->curl_easy_setopt(handle, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    rc = c->curl_easy_setopt(handle, option, va_arg(args, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    rc = c->curl_easy_setopt(handle, option, va_arg(args, curl_off_t));
  } else {
    rc = c->curl_easy_setopt(handle, option, va_arg(args, void*));
  }
  va_end(args);
  return rc;
}

CURLcode curl_easy_perform(CURL* handle) {
  const Curl* c = Library();
  return c ? c->curl_easy_perform(handle) : CURLE_FAILED_INIT;
}

// Every kind of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  const Curl* c = Library();
  if (!c) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);
  va_end(args);
  return c->curl_easy_getinfo(handle, info, out);
}

void curl_easy_cleanup(CURL* handle) {
  if (const Curl* c = Library()) c->curl_easy_cleanup(handle);
}

const char* curl_easy_strerror(CURLcode code) {
  const Curl* c = Library();
  return c ? c->curl_easy_strerror(code) : "libcurl is not available";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  const Curl* c = Library();
  return c ? c->curl_slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (const Curl* c = Library()) c->curl_slist_free_all(list);
}

CURLM* curl_multi_init() {
  const Curl* c = Library();
  return c ? c->curl_multi_init() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  const Curl* c = Library();
  return c ? c->curl_multi_add_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  const Curl* c = Library();
  return c ? c->curl_multi_remove_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  const Curl* c = Library();
  return c ? c->curl_multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs,
                          int* ready) {
  const Curl* c = Library();
  return c ? c->curl_multi_poll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  const Curl* c = Library();
  return c ? c->curl_multi_info_read(multi, left) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  const Curl* c = Library();
  return c ? c->curl_multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  const Curl* c = Library();
  return c ? c->curl_multi_wakeup(multi) : CURLM_BAD_HANDLE;
}

}  // extern "C"
