#pragma once
// A small scene for the promotion behaviours: an engine, the types
// registered, a real HTTP server on 127.0.0.1 whose address is the services
// base, a port that records opened addresses and answers reachability and
// the identifier as the test says, and frame stepping that waits for
// downloads with a bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/ui/graphic.h"
#include "platform/web/web_settings.h"
#include "promotion/platform_port.h"
#include "platform/web/web_request.h"
#include <atomic>
#include <chrono>
#include <thread>
#include "support/local_server.h"

namespace promotion::test {

class RecordingPort : public Platform {
 public:
  bool online = true;
  std::string identifier = "com.stuntline.game";
  std::string base;
  std::vector<std::string> opened;
  bool openAddress(const std::string& a) override { opened.push_back(a); return true; }
  std::string applicationIdentifier() override { return identifier; }
  bool internetReachable() override { return online; }
  std::string servicesAddress(const std::string& path) override {
    if (path.empty() || path.starts_with("http")) return path;
    return base + "/" + path;
  }
};

class PromotionScene : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps frames of 1/60 s; real time is let pass so the server can answer.
  void frames(int n);
  // Steps frames until no request is running (at most a few seconds).
  void settle();
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  bool logged(const std::string& line) const;
  int loggedCount(const std::string& line) const;
  // Some line of the log holds `part`.
  bool mentions(const std::string& part) const;

  sl::ui::Image* image(const std::string& name, sl::Object* parent = nullptr);
  // Serves a PNG of w x h at path.
  void servePng(const std::string& path, int w = 8, int h = 8);

  sl::Engine engine;
  sl::test::LocalServer server;
  RecordingPort port;
  sl::WebSettings savedWeb;
};

std::string pngBytes(int w, int h);

}  // namespace promotion::test
