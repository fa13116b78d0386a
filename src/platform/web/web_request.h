#pragma once
// Web requests: an HTTP GET whose body arrives as text and bytes, with its
// status, a network-error flag, an HTTP-error flag and an error text. A
// picture fetch also decodes the body into a texture. Requests advance when
// the frame loop polls them (a routine awaiting one polls it once a frame);
// there is no thread. The limits of WebSettings apply to every request.
//
//   Routine Feed::load() {
//     auto req = sl::WebRequest::get(address);
//     co_await sl::waitFor(req);
//     if (req->networkError() || req->httpError()) sl::Log::info(req->error());
//     else use(req->text());
//   }
//
// A request is cancelled when its last owner lets go of it, so a routine
// stopped with its behaviour (deactivated or destroyed) takes its running
// request down with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "platform/render/texture.h"

namespace sl {

// True when the address starts with http:// or https://, in any case.
bool hasWebScheme(std::string_view url);

struct WebRequestOptions {
  // Send "Expect: 100-continue" when the transfer would (false: never).
  bool expectContinue = true;
  // Decode the body into a texture when it has arrived.
  bool decodePicture = false;
};

class WebRequest {
 public:
  // Starts a GET at once. An address that is not http or https fails at
  // once with a network error.
  static std::shared_ptr<WebRequest> get(std::string url, WebRequestOptions options = {});
  // A GET whose body is decoded into a texture when it has arrived.
  static std::shared_ptr<WebRequest> getPicture(std::string url);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Advances every running transfer, then tells whether this one has ended.
  bool done();
  bool finished() const { return finished_; }
  // Stops a running request; it ends with a network error "cancelled".
  void cancel();

  const std::string& url() const { return url_; }
  // The HTTP status of the answer; 0 when none came.
  long status() const { return status_; }
  // No complete HTTP answer: no connection, a timeout, a body over the
  // limit, a refused address, cancelled.
  bool networkError() const { return networkError_; }
  // An answer came with a status of 400 or above.
  bool httpError() const { return status_ >= 400; }
  bool succeeded() const { return finished_ && !networkError_ && !httpError(); }
  // Why the request failed (empty when it succeeded).
  const std::string& error() const { return error_; }

  std::string_view text() const {
    return {reinterpret_cast<const char*>(body_.data()), body_.size()};
  }
  const std::vector<std::uint8_t>& bytes() const { return body_; }
  // Picture fetches: the decoded picture, or nullptr when the body is not a
  // picture (then pictureError() says why).
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::string& pictureError() const { return pictureError_; }

  // How many requests are running in this process.
  static std::size_t running();

 private:
  friend class WebClient;
  struct Transfer;
  WebRequest(std::string url, WebRequestOptions options);
  void start();
  void end(int curlCode);
  void fail(std::string why);

  std::string url_;
  WebRequestOptions options_;
  std::unique_ptr<Transfer> transfer_;
  bool finished_ = false;
  bool networkError_ = false;
  long status_ = 0;
  std::string error_;
  std::vector<std::uint8_t> body_;
  std::shared_ptr<Texture> texture_;
  std::string pictureError_;
};

// Awaits the end of a request (polled once a frame by the frame loop).
RoutineWait waitFor(std::shared_ptr<WebRequest> request);

}  // namespace sl
