/*
 * Turns a vehicle template into three bar values in two steps: handlingOf collects the numbers
 * from the template's components, then barsFor scales each against a fixed range. A number found
 * neither in the template nor in a default-built component makes handlingOf fail as a whole, so
 * bars are not computed from a partial set.
 */
#include "menus/vehicle_stats.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace menus {

namespace {

// Where `v` lies between `empty` (bar empty) and `full` (bar full); either
// end may be the larger.
float share(float v, float empty, float full) {
  // A NaN would pass through clamp unchanged, and equal ends would divide by zero; both give an
  // empty bar instead.
  if (!std::isfinite(v) || full == empty) return 0;
  // When `empty` is the larger end, both differences change sign together: 0.08 between 0.14 and
  // 0.05 is -0.06 / -0.09, about 0.67.
  return std::clamp((v - empty) / (full - empty), 0.0f, 1.0f);
}

// Returns the first component of that type. The pointer leads into `object` and must not outlive
// it.
const sl::Json* componentOf(const sl::Json& object, const char* type) {
  auto it = object.find("components");
  if (it == object.end() || !it->is_array()) return nullptr;
  for (const sl::Json& c : *it)
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  return nullptr;
}

// A number field of a template's component, or the component's initial value.
class Fields {
 public:
  Fields(const sl::Json& data, const char* type) : data_(data) {
    if (const sl::TypeInfo* info = sl::TypeRegistry::global().find(type)) {
      info_ = info;
      if (info->createComponent) defaults_ = info->createComponent();
    }
  }
  bool number(const char* name, float& out) const {
    auto it = data_.find(name);
    // A value that is not a number is treated like a missing one and falls through to the
    // component's initial value.
    if (it != data_.end() && it->is_number()) {
      out = it->get<float>();
      return true;
    }
    const sl::FieldInfo* f = info_ ? info_->field(name) : nullptr;
    if (!f || !defaults_ || !f->write) return false;
    sl::Json v = f->write(defaults_.get());
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
  }

 private:
  const sl::Json& data_;
  const sl::TypeInfo* info_ = nullptr;
  std::unique_ptr<sl::Component> defaults_;
};

}  // namespace

VehicleBars barsFor(const VehicleHandling& h) {
  VehicleBars b;
  b.speed = share(h.maxSpeed, 100, 150);
  // Metres per second squared the engine gives the chassis on flat ground.
  const float push = h.mass > 0 ? kDrivenWheels * h.engineForce / h.mass : 0;
  // A force of 3000 on a mass of 1000 gives 2 * 3000 / 1000 = 6, half of the range from 3 to 9. A
  // mass of zero or less counts as no push and leaves the bar empty.
  b.acceleration = share(push, 3, 9);
  b.handling = (share(h.highSpeedSteerAngle, 5, 13) + share(h.frictionSlip, 7, 13) +
                share(h.gripRelaxation, 0.14f, 0.05f)) / 3;
  return b;
}

std::optional<VehicleHandling> handlingOf(const sl::Json& tpl, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<VehicleHandling> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!tpl.is_object()) return fail("not an object");
  const sl::Json* body = componentOf(tpl, "RigidBody");
  const sl::Json* car = componentOf(tpl, "VehicleController");
  if (!body) return fail("no RigidBody");
  if (!car) return fail("no VehicleController");
  VehicleHandling h;
  Fields b(*body, "RigidBody"), c(*car, "VehicleController");
  struct Want {
    const Fields& from;
    const char* name;
    float* into;
  };
  // The first field without a value ends the loop, and its name goes into the error.
  for (const Want& w : {Want{b, "mass", &h.mass}, Want{c, "engineForce", &h.engineForce},
                        Want{c, "maxSpeed", &h.maxSpeed}, Want{c, "frictionSlip", &h.frictionSlip},
                        Want{c, "gripRelaxation", &h.gripRelaxation},
                        Want{c, "highSpeedSteerAngle", &h.highSpeedSteerAngle}})
    if (!w.from.number(w.name, *w.into)) return fail(std::string("no value for ") + w.name);
  return h;
}

}  // namespace menus
