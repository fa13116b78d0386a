/*
 * Makes the promotion behaviours known to the global type registry under fixed names, together
 * with the notification types they use.
 */
#include "promotion/promotion_types.h"

#include "platform/notify/notification_scheduler.h"
#include "promotion/custom_native_ad_auto_loader.h"
#include "promotion/custom_native_advance_ad_auto_loader.h"
#include "promotion/daily_retention_caller.h"
#include "promotion/json_parsing.h"
#include "promotion/notification_instance.h"
#include "promotion/notification_manager.h"
#include "promotion/promo_manager.h"
#include "promotion/rate_us_pannel_handler.h"
#include "promotion/store_buttons.h"

namespace promotion {

void registerPromotionTypes() {
  // NotificationManager looks for a NotificationScheduler on its object, so the notification types
  // are registered along with these.
  sl::registerNotifyTypes();
  auto& r = sl::TypeRegistry::global();
  // The two store button handlers pass these same strings as component names when they add
  // themselves to a button's clicks, so the names must stay in step with store_buttons.cpp.
  r.add<MoreGamesButtonHandler>("MoreGamesButtonHandler");
  r.add<RateUsButtonHandler>("RateUsButtonHandler");
  r.add<RateUsPannelHandler>("RateUsPannelHandler");
  r.add<NotificationManager>("NotificationManager");
  r.add<DailyRetentionCaller>("DailyRetentionCaller");
  r.add<NotificationInstance>("NotificationInstance");
  r.add<JsonParsing>("JsonParsing");
  r.add<CustomNativeAdvanceAdAutoLoader>("CustomNativeAdvanceAdAutoLoader");
  r.add<CustomNativeAdAutoLoader>("CustomNativeAdAutoLoader");
  r.add<PromoManager>("PromoManager");
  r.add<ShowNativePromo>("ShowNativePromo");
}

}  // namespace promotion
