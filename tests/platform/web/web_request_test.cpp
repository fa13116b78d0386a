// Web requests against real servers on 127.0.0.1: text and bytes, status and
// error flags, the limits of the settings, picture decoding, the awaitable
// and cancellation with the owning routine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/render/image.h"
#include "platform/web/web_request.h"
#include "platform/web/web_settings.h"
#include "support/local_server.h"

namespace sl::test {
namespace {

using namespace std::chrono_literals;

// Polls a request as the frame loop would, with a bound so a fault in the
// layer fails the test instead of hanging it.
bool finish(WebRequest& r, std::chrono::milliseconds bound = 5s) {
  // The steady clock cannot be set back or forward, so the bound holds even if the system time
  // changes.
  auto until = std::chrono::steady_clock::now() + bound;
  while (!r.done()) {
    // On a timeout the request is left as it is and the caller's assertion reports the failure.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The green channel rises by 10 per column, so columns differ. The cast wraps from x = 26 on (260
// becomes 4), which the small pictures used here do not reach.
std::string pngOf(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, {255, static_cast<std::uint8_t>(x * 10), 0, 255});
  auto bytes = encodePng(img);
  return {bytes.begin(), bytes.end()};
}

// The settings are shared by the whole process, so each test saves them first and puts them back
// afterwards, whatever limits it has set.
class Web : public ::testing::Test {
 protected:
  void SetUp() override { saved = WebSettings::current(); }
  void TearDown() override { WebSettings::set(saved); }
  WebSettings saved;
  LocalServer server;
};

TEST_F(Web, BodyArrivesAsTextAndBytesWithItsStatus) {
  // The length is given because the text holds a zero byte: 8 characters, the zero and 4 more make
  // 13. Without it the string would end after the brace.
  const std::string body("{\"a\": 1}\0tail", 13);
  server.serve("/doc.json", body);
  auto r = WebRequest::get(server.url("/doc.json"));
  ASSERT_TRUE(finish(*r));
  EXPECT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_FALSE(r->networkError());
  EXPECT_FALSE(r->httpError());
  EXPECT_EQ(r->text(), body);
  EXPECT_EQ(r->bytes().size(), 13u);
  EXPECT_TRUE(r->error().empty());
  // The request is still held here, so the count covers requests under way and not those merely
  // alive.
  EXPECT_EQ(WebRequest::running(), 0u);
}

TEST_F(Web, ExpectContinueHeaderIsLeftOutWhenAsked) {
  // The handler runs on the server's side while the test waits on its own thread, hence the
  // atomic.
  std::atomic<int> withExpect{0};
  server.server.Get("/h", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.has_header("Expect")) ++withExpect;
    res.set_content("ok", "text/plain");
  });
  WebRequestOptions o;
  o.expectContinue = false;
  auto r = WebRequest::get(server.url("/h"), o);
  ASSERT_TRUE(finish(*r));
  EXPECT_TRUE(r->succeeded());
  EXPECT_EQ(withExpect, 0);
}

TEST_F(Web, FailuresCarryTheirFlagAndAClearText) {
  server.serve("/broken", "server fault", "text/plain", 500);
  server.serve("/missing", "nothing", "text/plain", 404);
  server.serve("/big", std::string(2000, 'x'), "text/plain");
  // A body sent without a length, so only the running count can stop it.
  server.server.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
    // Ten chunks of 500 bytes against a limit of 1000: the third chunk takes the count to 1500 and
    // must end the request.
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      std::string chunk(500, 'y');
      for (int i = 0; i < 10; ++i) sink.write(chunk.data(), chunk.size());
      sink.done();
      return true;
    });
  });
  SilentServer silent;
  WebSettings s;
  // A short limit, so the server that does not answer costs the test 400 ms and not the default
  // wait.
  s.totalTimeoutMs = 400;
  s.maxBodyBytes = 1000;
  WebSettings::set(s);

  // The text is a fragment to look for in the error message. Status 0 goes with each network
  // error, even for the oversized bodies, where a server did answer.
  struct Case { std::string url; bool network; long status; std::string text; };
  const Case cases[] = {
      {server.url("/broken"), false, 500, "HTTP 500 Internal Server Error"},
      {server.url("/missing"), false, 404, "HTTP 404 Not Found"},
      {refusedUrl("/x"), true, 0, "127.0.0.1"},
      {silent.url("/never"), true, 0, "no complete answer within 400 ms"},
      {server.url("/big"), true, 0, "body larger than 1000 bytes"},
      {server.url("/stream"), true, 0, "body larger than 1000 bytes"},
      {"ftp://127.0.0.1/file", true, 0, "not a web address"},
      {"", true, 0, "no address"},
  };
  for (const Case& c : cases) {
    auto r = WebRequest::get(c.url);
    ASSERT_TRUE(finish(*r)) << c.url;
    EXPECT_FALSE(r->succeeded()) << c.url;
    EXPECT_EQ(r->networkError(), c.network) << c.url;
    // An HTTP error is an answer with status 400 or above, so in this table the two flags exclude
    // each other.
    EXPECT_EQ(r->httpError(), c.status >= 400) << c.url;
    EXPECT_EQ(r->status(), c.status) << c.url;
    EXPECT_NE(r->error().find(c.text), std::string::npos) << c.url << ": " << r->error();
    // A body that was cut off must not be handed out in part.
    if (c.network) { EXPECT_TRUE(r->bytes().empty()) << c.url; }
  }
  EXPECT_EQ(WebRequest::running(), 0u);
}

TEST_F(Web, PictureFetchDecodesOrSaysWhyNot) {
  server.serve("/icon.png", pngOf(6, 4), "image/png");
  server.serve("/fake.png", "<html>not a picture</html>", "image/png");
  auto good = WebRequest::getPicture(server.url("/icon.png"));
  auto bad = WebRequest::getPicture(server.url("/fake.png"));
  auto gone = WebRequest::getPicture(refusedUrl("/icon.png"));
  ASSERT_TRUE(finish(*good) && finish(*bad) && finish(*gone));
  ASSERT_TRUE(good->texture());
  EXPECT_EQ(good->texture()->width(), 6);
  EXPECT_EQ(good->texture()->height(), 4);
  // Download and decoding are judged separately: the request succeeds, there is no texture, and
  // the reason is in the picture error.
  EXPECT_TRUE(bad->succeeded()) << "the download itself worked";
  EXPECT_FALSE(bad->texture());
  EXPECT_NE(bad->pictureError().find("not a picture"), std::string::npos) << bad->pictureError();
  EXPECT_FALSE(gone->texture());
  // A picture that could not be fetched at all reports a picture error as well, so a caller can
  // rely on that one text.
  EXPECT_FALSE(gone->pictureError().empty());
}

// A behaviour whose routine awaits a request, to see the frame loop drive it
// and the request go when the routine stops.
class Fetcher : public Behaviour {
 public:
  std::string url;
  // Watches the request without keeping it alive; it expires once the routine has let go.
  std::weak_ptr<WebRequest> watched;
  std::string got;
  bool ended = false;
  // The shared pointer lives in the coroutine's frame, so the routine owns the request: finishing
  // or being stopped releases it.
  Routine fetch() {
    auto r = WebRequest::get(url);
    watched = r;
    co_await waitFor(r);
    got = std::string(r->text());
    ended = true;
  }
  // Starting on the first frame gives the test time to set the address after adding the component.
  void onFirstFrame() override { startRoutine(fetch()); }
};

TEST_F(Web, RoutineAwaitsTheRequestOnTheFrameLoop) {
  server.serve("/a", "hello");
  Engine engine;
  auto* f = engine.createObject("F")->addComponent<Fetcher>();
  f->url = server.url("/a");
  // At least 1 ms per round gives the server some 2 s to answer; after that the loop gives up and
  // the check below fails.
  for (int i = 0; i < 2000 && !f->ended; ++i) {
    engine.runFrames(1);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(f->ended);
  EXPECT_EQ(f->got, "hello");
  EXPECT_TRUE(f->watched.expired()) << "the request goes with the finished routine";
}

TEST_F(Web, RequestsOfADestroyedOrDeactivatedBehaviourAreCancelled) {
  std::atomic<bool> release{false};
  server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    // Holds the answer back until the test releases it, but for a bounded number of naps, so a
    // failing test does not block the server for good.
    for (int i = 0; i < 3000 && !release; ++i) std::this_thread::sleep_for(1ms);
    res.set_content("late", "text/plain");
  });
  Engine engine;
  for (bool destroy : {true, false}) {
    Object* o = engine.createObject("F");
    auto* f = o->addComponent<Fetcher>();
    f->url = server.url("/slow");
    // The first frame starts the routine and with it the request, which must still be waiting for
    // its answer when the object is stopped.
    engine.runFrames(3);
    ASSERT_FALSE(f->watched.expired());
    EXPECT_EQ(WebRequest::running(), 1u);
    if (destroy) engine.destroy(o);
    else o->setActive(false);
    // One frame is the time allowed for the cancellation to take effect.
    engine.runFrames(1);
    EXPECT_EQ(WebRequest::running(), 0u) << (destroy ? "destroyed" : "deactivated");
    // After a destroy the component is gone and must not be touched. A deactivated one still
    // exists and can show that its routine stopped without reaching the end.
    if (!destroy) {
      EXPECT_FALSE(f->ended);
      EXPECT_TRUE(f->watched.expired());
    }
  }
  release = true;
}

TEST_F(Web, SettingsFileSetsTheLimitsAndABrokenOneKeepsThem) {
  // The process id keeps test runs that go on at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("web_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "settings");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before it is loaded.
  auto write = [&](const std::string& text) { std::ofstream(dir / "settings" / "web.json") << text; };
  // Starts from the defaults, so the values checked below must have come from the file.
  WebSettings::set({});
  write(R"({"connectTimeoutMs": 1500, "totalTimeoutMs": 9000, "maxBodyBytes": 65536})");
  EXPECT_TRUE(WebSettings::load(dir));
  EXPECT_EQ(WebSettings::current().connectTimeoutMs, 1500);
  EXPECT_EQ(WebSettings::current().totalTimeoutMs, 9000);
  EXPECT_EQ(WebSettings::current().maxBodyBytes, 65536u);
  // The wrong top-level type, a negative number, text where a number belongs and JSON that breaks
  // off. Each must be refused without changing the limits loaded before.
  for (const char* bad : {"[1]", R"({"totalTimeoutMs": -1})", R"({"maxBodyBytes": "big"})", "{"}) {
    write(bad);
    EXPECT_FALSE(WebSettings::load(dir)) << bad;
    EXPECT_EQ(WebSettings::current().totalTimeoutMs, 9000) << bad;
  }
  std::filesystem::remove_all(dir);
  // A missing file counts as success, unlike a broken one.
  EXPECT_TRUE(WebSettings::load(dir)) << "no file: the limits stay";
  EXPECT_EQ(WebSettings::current().maxBodyBytes, 65536u);
}

}  // namespace
}  // namespace sl::test
