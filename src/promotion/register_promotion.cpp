#include "promotion/promotion_types.h"

#include "platform/core/type_registry.h"
#include "promotion/custom_native_advance_ad_auto_loader.h"
#include "promotion/json_parsing.h"
#include "promotion/promo_manager.h"

namespace promotion {

void registerPromotionTypes() {
  auto& r = sl::TypeRegistry::global();
  r.add<JsonParsing>("JsonParsing");
  r.add<CustomNativeAdvanceAdAutoLoader>("CustomNativeAdvanceAdAutoLoader");
  r.add<PromoManager>("PromoManager");
  r.add<ShowNativePromo>("ShowNativePromo");
}

}  // namespace promotion
