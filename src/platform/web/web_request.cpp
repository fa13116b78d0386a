/*
 * Runs one HTTP GET for each WebRequest on the shared curl multi handle. start() checks the
 * address, sets up an easy handle inside a Transfer and adds it to WebClient. While the client
 * polls, the callbacks collect the body and status line; end() then turns curl's result into a
 * status, body, error text and, when asked for, a texture. Early refusals and cancel() finish
 * through fail() instead. transfer_ is set only while the request runs.
 */
#include "platform/web/web_request.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/syslib/libraries.h"
#include "platform/web/web_client.h"
#include "platform/web/web_settings.h"

namespace sl {

// Holds what curl writes to during the transfer. It lives on the heap, so the addresses given to
// curl stay good when start() moves its pointer into transfer_.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  std::size_t limit = 0;
  std::vector<std::uint8_t> body;
  bool overLimit = false;
  std::string statusLine;
  long connectTimeoutMs = 0, totalTimeoutMs = 0;
  // The easy handle must leave the multi handle before its cleanup. The header list goes last
  // because curl keeps a pointer to it, not a copy.
  ~Transfer() {
    if (easy) {
      WebClient::shared().remove(easy);
      curl_easy_cleanup(easy);
    }
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

// A template because Transfer is private to WebRequest and a free function cannot name it; start()
// supplies the type.
template <class T>
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<T*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so the body never grows past the limit: with a limit of 100 and 90
  // bytes held, 10 more fit but 11 end the transfer.
  if (t->body.size() + n > t->limit) {
    t->overLimit = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

// Called for each header line, also those of redirects, so a later status line replaces an earlier
// one and the final answer's remains. Returning less than n would make curl abort.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  const std::size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    *static_cast<std::string*>(user) = std::string(line);
  }
  return n;
}

}  // namespace

// Eight characters are enough for the longer prefix. Only this lowercased copy is compared; the
// address itself keeps its case.
bool hasWebScheme(std::string_view url) {
  std::string head(url.substr(0, 8));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return head.starts_with("http://") || head.starts_with("https://");
}

WebRequest::WebRequest(std::string url, WebRequestOptions options) : url_(std::move(url)), options_(options) {}

WebRequest::~WebRequest() { transfer_.reset(); }

std::shared_ptr<WebRequest> WebRequest::get(std::string url, WebRequestOptions options) {
  // make_shared cannot reach the private constructor.
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), options));
  r->start();
  return r;
}

std::shared_ptr<WebRequest> WebRequest::getPicture(std::string url) {
  WebRequestOptions o;
  o.decodePicture = true;
  return get(std::move(url), o);
}

std::size_t WebRequest::running() { return WebClient::shared().running(); }

// Finishes a request without a curl result. status_ stays 0, so httpError() is false and only
// networkError() reports the failure.
void WebRequest::fail(std::string why) {
  finished_ = true;
  networkError_ = true;
  error_ = std::move(why);
  if (options_.decodePicture) pictureError_ = "no picture: " + error_;
}

void WebRequest::start() {
  if (url_.empty()) return fail("no address to download from");
  if (!hasWebScheme(url_)) return fail("not a web address (http or https): " + url_);
  // libcurl is opened with the first download; without it nothing downloads.
  if (std::string why; !curlLibrary().available(why)) return fail("the web layer could not start: " + why);
  auto t = std::make_unique<Transfer>();
  const WebSettings& s = WebSettings::current();
  t->limit = s.maxBodyBytes;
  t->connectTimeoutMs = s.connectTimeoutMs;
  t->totalTimeoutMs = s.totalTimeoutMs;
  t->easy = curl_easy_init();
  if (!t->easy) return fail("the web layer could not start a request");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody<Transfer>);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t->statusLine);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->totalTimeoutMs);
  // Stops early when the server announces a larger size; onBody() catches bodies whose size is not
  // announced.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
  // Only web addresses, also after a redirect; a few redirects are followed.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // The machine's own services are never reached through a proxy.
  curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (!options_.expectContinue) {
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  }
  // transfer_ must be set before the handle joins the multi handle, since end() does nothing
  // without it. The client keeps a plain pointer to this request, which the Transfer's destructor
  // makes harmless by removing the handle.
  transfer_ = std::move(t);
  WebClient::shared().add(*this, e);
}

// Called by WebClient::poll() with curl's result code. Whatever is needed later is copied out
// first, because the reset frees the easy handle and the error buffer.
void WebRequest::end(int code) {
  if (!transfer_) return;
  CURL* e = transfer_->easy;
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  double connectSeconds = 0;
  curl_easy_getinfo(e, CURLINFO_CONNECT_TIME, &connectSeconds);
  const std::string detail = transfer_->errorBuffer[0] ? transfer_->errorBuffer : curl_easy_strerror(static_cast<CURLcode>(code));
  const long connectMs = transfer_->connectTimeoutMs, totalMs = transfer_->totalTimeoutMs;
  const std::size_t limit = transfer_->limit;
  const bool overLimit = transfer_->overLimit;
  body_ = std::move(transfer_->body);
  const std::string statusLine = std::move(transfer_->statusLine);
  transfer_.reset();  // out of the multi handle, freed
  finished_ = true;

  switch (static_cast<CURLcode>(code)) {
    case CURLE_OK:
      status_ = status;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      networkError_ = true;
      // A connect time of 0 means no connection was made, so the message names the connect limit;
      // otherwise the total limit ran out.
      error_ = connectSeconds <= 0 ? "no connection within " + std::to_string(connectMs) + " ms: " + url_
                                   : "no complete answer within " + std::to_string(totalMs) + " ms: " + url_;
      break;
    case CURLE_FILESIZE_EXCEEDED:
      networkError_ = true;
      error_ = "body larger than " + std::to_string(limit) + " bytes: " + url_;
      break;
    case CURLE_WRITE_ERROR:
      networkError_ = true;
      // onBody() refusing data also arrives as a write error; overLimit tells that case from other
      // write failures.
      error_ = overLimit ? "body larger than " + std::to_string(limit) + " bytes: " + url_ : detail + ": " + url_;
      break;
    default:
      networkError_ = true;
      error_ = detail + ": " + url_;
      break;
  }
  // A partial body is dropped, but the body of an HTTP error stays readable through text().
  if (networkError_) {
    body_.clear();
  } else if (httpError()) {
    std::string reason = statusLine;
    // "HTTP/1.1 500 Internal Server Error" -> "HTTP 500 Internal Server Error"
    if (auto sp = reason.find(' '); sp != std::string::npos) reason = "HTTP " + reason.substr(sp + 1);
    else reason = "HTTP " + std::to_string(status_);
    error_ = reason + ": " + url_;
  }
  if (options_.decodePicture) {
    if (networkError_ || httpError()) {
      pictureError_ = "no picture: " + error_;
    } else {
      std::string why;
      // A body that does not decode sets only pictureError_, so succeeded() can be true while
      // texture_ is null.
      texture_ = Texture::fromBytes(body_.data(), body_.size(), TextureOptions::screen(), &why);
      if (!texture_) pictureError_ = "not a picture (" + why + "): " + url_;
    }
  }
}

void WebRequest::cancel() {
  if (finished_) return;
  // Taking the handle out of the multi handle first means no later poll can end this request.
  transfer_.reset();
  body_.clear();
  fail("cancelled: " + url_);
}

bool WebRequest::done() {
  if (!finished_) WebClient::shared().poll();
  return finished_;
}

RoutineWait waitFor(std::shared_ptr<WebRequest> request) {
  // The condition shares ownership, so the request lives at least as long as the condition does. A
  // null request counts as done.
  return waitUntil([r = std::move(request)] { return !r || r->done(); });
}

}  // namespace sl
