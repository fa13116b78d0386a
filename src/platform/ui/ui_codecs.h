/*
 * Reads and writes the text alignment and fill method fields of scene data. A string goes through
 * the name parser and an integer is range checked and cast, while writing produces the name, so a
 * value loaded as a number is saved as text.
 */
#pragma once
// How UI enumerations are written in scene data: by name ("MiddleCenter",
// "Horizontal") or by number.
#include <string>

#include "platform/core/type_registry.h"
#include "platform/ui/fill.h"
#include "platform/ui/text_layout.h"

namespace sl::ui {
bool parseFillMethod(std::string_view name, FillMethod& out);
const char* fillMethodName(FillMethod m);
}  // namespace sl::ui

namespace sl {

template <>
struct FieldCodec<ui::TextAlign, void> {
  static void read(ui::TextAlign& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
      if (!ui::parseTextAlign(j.get<std::string>(), v))
        ctx.fail("unknown alignment \"" + j.get<std::string>() + "\" (UpperLeft ... LowerRight)");
      return;
    }
    // The integer test comes first so that get<int>() is not tried on other kinds of value. The
    // bound follows the enum's order, 0 UpperLeft to 8 LowerRight, and must grow with it.
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 8)
      ctx.fail("expected an alignment name or 0..8");
    v = static_cast<ui::TextAlign>(j.get<int>());
  }
  static Json write(const ui::TextAlign& v) { return ui::textAlignName(v); }
};

template <>
struct FieldCodec<ui::FillMethod, void> {
  static void read(ui::FillMethod& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
      if (!ui::parseFillMethod(j.get<std::string>(), v))
        ctx.fail("unknown fill method \"" + j.get<std::string>() + "\" (None, Horizontal, Vertical, Radial)");
      return;
    }
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 3)
      ctx.fail("expected a fill method name or 0..3");
    v = static_cast<ui::FillMethod>(j.get<int>());
  }
  static Json write(const ui::FillMethod& v) { return ui::fillMethodName(v); }
};

}  // namespace sl
