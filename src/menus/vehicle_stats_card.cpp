#include "menus/vehicle_stats_card.h"

#include "platform/core/content.h"
#include "platform/core/log.h"

namespace menus {

void VehicleStatsCard::onFirstFrame() {
  bars_.clear();
  for (const sl::TemplateRef& t : vehicleTemplates) {
    VehicleBars b;
    std::string why;
    try {
      if (auto h = handlingOf(sl::Engine::current().content().json(t.path), &why)) b = barsFor(*h);
      else sl::Log::error("VehicleStatsCard: " + t.path + ": " + why);
    } catch (const std::exception& e) {
      sl::Log::error("VehicleStatsCard: " + t.path + ": " + e.what());
    }
    bars_.push_back(b);
  }
  shown_ = -1;
  onFrame();
}

void VehicleStatsCard::onFrame() {
  VehicleSelection* s = showroom.get();
  const int v = s ? s->vehiclenum : 0;
  if (v != shown_) show(v);
}

VehicleBars VehicleStatsCard::barsOf(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < bars_.size() ? bars_[static_cast<std::size_t>(i)] : VehicleBars{};
}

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
