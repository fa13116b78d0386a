#include "platform/web/web_client.h"

#include <curl/curl.h>

#include "platform/syslib/libraries.h"
#include "platform/web/web_request.h"

namespace sl {

WebClient& WebClient::shared() {
  static WebClient client;
  return client;
}

std::unique_ptr<BackgroundOpen> WebClient::openLibraryEarly() {
  return std::make_unique<BackgroundOpen>(curlLibrary());
}

WebClient::WebClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

WebClient::~WebClient() {
  // Requests still alive at exit have been cancelled by their owners or are
  // leaked with the process; the handle goes either way.
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebClient::add(WebRequest& r, void* easy) {
  curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_PRIVATE, &r);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  ++running_;
}

void WebClient::remove(void* easy) {
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  if (running_ > 0) --running_;
}

void WebClient::poll() {
  if (running_ == 0 || polling_) return;
  polling_ = true;
  auto* m = static_cast<CURLM*>(multi_);
  int still = 0;
  curl_multi_perform(m, &still);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* p = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&p));
    // end() removes the handle from the multi and frees it.
    if (p) static_cast<WebRequest*>(p)->end(static_cast<int>(msg->data.result));
  }
  polling_ = false;
}

}  // namespace sl
