/*
 * Supplies the non-template helpers behind the record templates: wording for a JSON value's kind
 * in error messages, and parsing that reports failure by return value instead of throwing.
 */
#include "platform/json/record.h"

namespace sl::record_detail {

std::string kindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "something else";
  }
}

bool parse(std::string_view text, Json& out, std::string& error) {
  out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, bad text yields a discarded value, so `out` is overwritten even on
  // failure.
  if (out.is_discarded()) {
    error = "not valid JSON";
    if (text.empty()) error += " (empty body)";
    return false;
  }
  return true;
}

}  // namespace sl::record_detail
