#pragma once
// Tells the player, once per run, that progress could not be saved (a full
// disk, a profile that cannot be written): a message over every scene for a
// few seconds, and an error line in the log. The game goes on; what could
// not be stored stays as it was in the profile.
#include <string>

#include "platform/core/engine.h"

namespace sl {

class SaveFailureNotice : public System {
 public:
  static constexpr const char* kMessage =
      "Progress could not be saved.\nFree some disk space to keep your coins and levels.";
  static constexpr const char* kObjectName = "SaveFailureNotice";
  static constexpr const char* kLogLine = "Progress could not be saved; the game goes on without saving";

  explicit SaveFailureNotice(Engine& engine, double showSeconds = 8.0);
  ~SaveFailureNotice() override;
  SaveFailureNotice(const SaveFailureNotice&) = delete;
  SaveFailureNotice& operator=(const SaveFailureNotice&) = delete;

  void endFrame() override;
  // Whether the message was put on the screen in this run.
  bool told() const { return told_; }

 private:
  void build();

  Engine& engine_;
  double showSeconds_;
  std::size_t failuresAtStart_;
  bool told_ = false;
  double shownAt_ = 0;
  Ref<Object> notice_;
};

}  // namespace sl
