#pragma once
// VehicleStatsCard: the showroom's card for the vehicle on show, its name
// and three bars (speed, acceleration, handling) computed from the handling
// values of its template. It follows the showroom's vehicle number, so
// stepping, selecting and the first frame all show the right vehicle.
#include <optional>
#include <string>
#include <vector>

#include "menus/vehicle_selection.h"
#include "menus/vehicle_stats.h"
#include "platform/core/engine.h"
#include "platform/core/template_ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

namespace menus {

class VehicleStatsCard : public sl::Behaviour {
 public:
  sl::Ref<VehicleSelection> showroom;
  // Entry i is vehicle i, the same index as the showroom's models.
  std::vector<sl::TemplateRef> vehicleTemplates;
  std::vector<std::string> vehicleNames;
  sl::Ref<sl::ui::Text> nameText;
  // Images whose fill amount shows the bar (0..1).
  sl::Ref<sl::ui::Image> speedBar;
  sl::Ref<sl::ui::Image> accelerationBar;
  sl::Ref<sl::ui::Image> handlingBar;

  void onFirstFrame() override;
  void onFrame() override;

  // The bars of vehicle i (all empty for a vehicle whose template could not
  // be read, or outside the list). Worked out on the first ask and kept.
  VehicleBars barsOf(int i) const;
  int shownVehicle() const { return shown_; }

  static void describe(sl::TypeBuilder<VehicleStatsCard>& t);

 private:
  void show(int v);
  mutable std::vector<std::optional<VehicleBars>> bars_;  // per vehicle, once worked out
  int shown_ = -1;
};

}  // namespace menus
