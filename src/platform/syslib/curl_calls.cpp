// libcurl's entry points (see shared_library.h): downloads on the multi
// interface.
#include <curl/curl.h>

#include <cstdarg>

#include "platform/syslib/libraries.h"

// The library is looked up on the first call and the reference kept; C++ runs a static local's
// initialiser once even with several threads.
sl::SharedLibrary& sl::curlLibrary() {
  static SharedLibrary& lib = SharedLibrary::named(SL_CURL_SONAME);
  return lib;
}

namespace {
sl::SharedLibrary& curl() { return sl::curlLibrary(); }

// An option's value, read as the type its number says (as libcurl reads it).
template <class Handle, class Option, class Fn>
CURLcode forwardOption(Fn real, Handle* h, Option option, va_list ap) {
  // libcurl numbers its options in blocks of 10000 by value type: CURLOPT_TIMEOUT is 13 and read
  // as long, CURLOPT_URL is 10002 and read as a pointer, CURLOPT_MAX_RECV_SPEED_LARGE is 30146 and
  // read as curl_off_t. Callers must pass exactly that type, so 1L rather than 1, because va_arg
  // with a mismatched type is undefined.
  const long n = static_cast<long>(option);
  if (n < CURLOPTTYPE_OBJECTPOINT) return static_cast<CURLcode>(real(h, option, va_arg(ap, long)));
  if (n >= CURLOPTTYPE_OFF_T && n < CURLOPTTYPE_BLOB) return static_cast<CURLcode>(real(h, option, va_arg(ap, curl_off_t)));
  // Objects, function pointers and blobs are all passed as pointers.
  return static_cast<CURLcode>(real(h, option, va_arg(ap, void*)));
}
}  // namespace

// These functions have fixed parameters, so each line gives them twice: typed, then as bare
// arguments. The brackets keep a list with commas one macro argument.
SL_FORWARD(curl(), CURLcode, curl_global_init, (long flags), (flags))
SL_FORWARD(curl(), CURL*, curl_easy_init, (void), ())
SL_FORWARD(curl(), void, curl_easy_cleanup, (CURL * h), (h))
SL_FORWARD(curl(), const char*, curl_easy_strerror, (CURLcode code), (code))
SL_FORWARD(curl(), CURLM*, curl_multi_init, (void), ())
SL_FORWARD(curl(), CURLMcode, curl_multi_cleanup, (CURLM * m), (m))
SL_FORWARD(curl(), CURLMcode, curl_multi_add_handle, (CURLM * m, CURL* h), (m, h))
SL_FORWARD(curl(), CURLMcode, curl_multi_remove_handle, (CURLM * m, CURL* h), (m, h))
SL_FORWARD(curl(), CURLMcode, curl_multi_perform, (CURLM * m, int* running), (m, running))
SL_FORWARD(curl(), CURLMsg*, curl_multi_info_read, (CURLM * m, int* left), (m, left))
SL_FORWARD(curl(), curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text))
SL_FORWARD(curl(), void, curl_slist_free_all, (curl_slist * list), (list))

extern "C" CURLcode curl_easy_setopt(CURL* h, CURLoption option, ...) {
  static const auto real = reinterpret_cast<decltype(&::curl_easy_setopt)>(curl().symbol("curl_easy_setopt"));
  va_list ap;
  va_start(ap, option);
  // The result is held so that va_end can run before the return; after forwardOption has read from
  // ap, closing it is all that may be done with it.
  const CURLcode r = forwardOption(real, h, option, ap);
  va_end(ap);
  return r;
}

extern "C" CURLcode curl_easy_getinfo(CURL* h, CURLINFO info, ...) {
  static const auto real = reinterpret_cast<decltype(&::curl_easy_getinfo)>(curl().symbol("curl_easy_getinfo"));
  // Every piece of information is written through a pointer.
  va_list ap;
  va_start(ap, info);
  void* out = va_arg(ap, void*);
  // The pointer is already taken out, so the list can be closed before the call.
  va_end(ap);
  return real(h, info, out);
}
