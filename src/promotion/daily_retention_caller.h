#pragma once
// DailyRetentionCaller: kept across scene loads, one per run. Before its
// first frame it schedules the three reminders for a player who stays away
// (2, 12 and 23 hours from now), once the notification manager has set up.
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class DailyRetentionCaller : public sl::Behaviour {
 public:
  static inline sl::Claimed<DailyRetentionCaller> instance;

  struct Reminder {
    int delaySeconds;
    const char* title;
    int number;
    const char* ending;
    int id;
  };
  static constexpr Reminder kReminders[] = {
      {7200, "We miss you!", 2, " hours", 2},
      {43200, "We miss you!", 12, " hours", 3},
      {82800, "Your Ruzedi Need you!", 1, " day", 4},
  };

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(sl::TypeBuilder<DailyRetentionCaller>& t) {}
};
