#include "profile/data_container.h"

#include <string>

#include "platform/core/log.h"
#include "profile/grants.h"

namespace sl {

bool Data_Container::CoinsAddition(int coins) {
  // Scene data binds this with an amount: a negative one is no reward.
  if (!grants::amountIsValid(coins, "CoinsAddition: amount")) return false;
  if (!grants::storeTogether("CoinsAddition", [coins] {
        grants::addCoins(coins);
        return true;
      }))
    return false;
  Log::info(std::to_string(coins) + " Coins Added");
  return true;
}

void Data_Container::onCreate() {
  if (!instance.claim(this)) return;
  // Marked before its first frame, so it is already kept when a load is
  // asked for in that frame.
  engine().keepAcrossLoads(&object());
}

void Data_Container::describe(TypeBuilder<Data_Container>& t) {
  t.op("CoinsAddition", ParamKind::Int, [](Data_Container&, const Arg& a) { CoinsAddition(std::get<int>(a)); });
  // Class-wide values, readable and writable by name like fields.
  auto& fields = t.info().fields;
  fields.push_back({"Coins",
                    [](Tracked*, const Json& j, LoadContext& ctx) {
                      if (!j.is_number_integer()) ctx.fail("expected an integer");
                      Coins = j.get<int>();
                    },
                    [](const Tracked*) { return Json(Coins.get()); }});
  fields.push_back({"currentRewardedAdId",
                    [](Tracked*, const Json& j, LoadContext& ctx) {
                      if (!j.is_number_integer()) ctx.fail("expected an integer");
                      currentRewardedAdId = j.get<int>();
                    },
                    [](const Tracked*) { return Json(currentRewardedAdId); }});
}

}  // namespace sl
