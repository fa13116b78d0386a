#pragma once
// LevelRecordsPanel: on the level-complete panel, the run's stars, its time
// and air time beside the level's best, the targets of the stars and a
// "NEW RECORD" badge when the run beat a stored record. It shows what the
// level's first win stored (LevelController::wonRecords); a panel shown
// without a win shows no stars and no lines.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class LevelRecordsPanel : public sl::Behaviour {
 public:
  std::vector<sl::Ref<sl::Object>> stars;  // the three lit stars, in order
  sl::Ref<sl::ui::Text> timeText;          // "TIME 42.10 s   BEST 40.00 s"
  sl::Ref<sl::ui::Text> airText;           // "AIR 3.47 s   BEST 5.20 s"
  sl::Ref<sl::ui::Text> targetsText;       // what the second and third star ask
  sl::Ref<sl::Object> newRecord;           // the badge

  void onEnable() override;
  static void describe(sl::TypeBuilder<LevelRecordsPanel>& t);
};

namespace play {
// Seconds with two decimals and the unit: "42.10 s".
std::string secondsText(float s);
}  // namespace play
