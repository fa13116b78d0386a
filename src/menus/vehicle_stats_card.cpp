/*
 * Polls the showroom's vehiclenum each frame and redraws the card only when it differs from
 * shown_. The bars come from a cache with one entry per vehicle, which barsOf fills through
 * handlingOf and barsFor. A template that fails is cached too, as empty bars, so later visits
 * neither read it nor log it again.
 */
#include "menus/vehicle_stats_card.h"

#include "platform/core/content.h"
#include "platform/core/log.h"

namespace menus {

void VehicleStatsCard::onFirstFrame() {
  // A vehicle's bars are worked out when it is first shown: reading a
  // template is the costly part, and most visits show one or two vehicles.
  bars_.assign(vehicleTemplates.size(), std::nullopt);
  // -1 stands for nothing drawn yet, so the call below draws the card at once; without a showroom
  // it draws vehicle 0.
  shown_ = -1;
  onFrame();
}

void VehicleStatsCard::onFrame() {
  VehicleSelection* s = showroom.get();
  const int v = s ? s->vehiclenum : 0;
  if (v != shown_) show(v);
}

VehicleBars VehicleStatsCard::barsOf(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= vehicleTemplates.size()) return VehicleBars{};
  const auto at = static_cast<std::size_t>(i);
  // barsOf is public and can be called before onFirstFrame has sized the cache. Growing it keeps
  // the entries already worked out.
  if (bars_.size() < vehicleTemplates.size()) bars_.resize(vehicleTemplates.size());
  if (!bars_[at]) {
    VehicleBars b;
    const std::string& path = vehicleTemplates[at].path;
    std::string why;
    // An exception from loading or reading the template ends here, so the frame goes on and b
    // keeps its zeros.
    try {
      if (auto h = handlingOf(sl::Engine::current().content().json(path), &why)) b = barsFor(*h);
      else sl::Log::error("VehicleStatsCard: " + path + ": " + why);
    } catch (const std::exception& e) {
      sl::Log::error("VehicleStatsCard: " + path + ": " + e.what());
    }
    bars_[at] = b;
  }
  return *bars_[at];
}

// A number outside the lists gives an empty name and empty bars, so nothing of the previous
// vehicle stays on the card.
void VehicleStatsCard::show(int v) {
  shown_ = v;
  if (sl::ui::Text* t = nameText.get())
    t->setText(v >= 0 && static_cast<std::size_t>(v) < vehicleNames.size() ? vehicleNames[static_cast<std::size_t>(v)]
                                                                           : std::string());
  const VehicleBars b = barsOf(v);
  if (sl::ui::Image* i = speedBar.get()) i->setFillAmount(b.speed);
  if (sl::ui::Image* i = accelerationBar.get()) i->setFillAmount(b.acceleration);
  if (sl::ui::Image* i = handlingBar.get()) i->setFillAmount(b.handling);
}

void VehicleStatsCard::describe(sl::TypeBuilder<VehicleStatsCard>& t) {
  t.field("showroom", &VehicleStatsCard::showroom)
      .field("vehicleTemplates", &VehicleStatsCard::vehicleTemplates)
      .field("vehicleNames", &VehicleStatsCard::vehicleNames)
      .field("nameText", &VehicleStatsCard::nameText)
      .field("speedBar", &VehicleStatsCard::speedBar)
      .field("accelerationBar", &VehicleStatsCard::accelerationBar)
      .field("handlingBar", &VehicleStatsCard::handlingBar);
}

}  // namespace menus
