#pragma once
// JSON records: plain structs whose public fields are filled from a JSON
// object by exact field name. A record type lists its fields once:
//
//   struct PromoLinks {
//     std::string Gameurl1, Gameurl2;
//     static void fields(sl::RecordFields<PromoLinks>& f) {
//       f.field("Gameurl1", &PromoLinks::Gameurl1).field("Gameurl2", &PromoLinks::Gameurl2);
//     }
//   };
//   PromoLinks links;
//   if (auto r = sl::fillRecord(links, body); !r) sl::Log::error(r.error);
//
// fillRecord takes the body text, fillRecordFromJson an already parsed value.
//
// Keys without a matching field are ignored; a missing key (or null) leaves
// its field as it was. A value of the wrong kind leaves its field as it was
// and is named in `skipped`. Text fields also take numbers and true/false,
// as their JSON text. A body that is not a JSON object fills nothing and
// reports an error.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace sl {

using Json = nlohmann::json;

struct RecordResult {
  bool ok = true;                    // false: nothing was filled, see `error`
  std::string error;
  std::vector<std::string> skipped;  // "field: why" for values of the wrong kind
  explicit operator bool() const { return ok; }
};

template <class R> class RecordFields;

template <class R>
concept Record = requires(RecordFields<R>& f) { R::fields(f); };

namespace record_detail {

std::string kindOf(const Json& j);
// Parses text; on failure returns false and says why.
bool parse(std::string_view text, Json& out, std::string& error);

template <class T, class = void> struct Value;

template <> struct Value<std::string> {
  static bool read(std::string& v, const Json& j, std::string& why) {
    if (j.is_string()) v = j.get<std::string>();
    else if (j.is_number() || j.is_boolean()) v = j.dump();
    else return why = "expected a string, got " + kindOf(j), false;
    return true;
  }
  static Json write(const std::string& v) { return v; }
};

template <> struct Value<bool> {
  static bool read(bool& v, const Json& j, std::string& why) {
    if (!j.is_boolean()) return why = "expected true or false, got " + kindOf(j), false;
    v = j.get<bool>();
    return true;
  }
  static Json write(bool v) { return v; }
};

template <class T> struct Value<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool read(T& v, const Json& j, std::string& why) {
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return why = "integer out of range", false;
      v = static_cast<T>(u);
      return true;
    }
    if (j.is_number_integer()) {
      auto i = j.get<std::int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
          return why = "integer out of range", false;
      } else if (i < 0) {
        return why = "integer out of range", false;
      }
      v = static_cast<T>(i);
      return true;
    }
    return why = "expected an integer, got " + kindOf(j), false;
  }
  static Json write(T v) { return v; }
};

template <class T> struct Value<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool read(T& v, const Json& j, std::string& why) {
    if (!j.is_number()) return why = "expected a number, got " + kindOf(j), false;
    v = j.get<T>();
    return true;
  }
  static Json write(T v) { return v; }
};

template <class T> struct Value<std::vector<T>> {
  static bool read(std::vector<T>& v, const Json& j, std::string& why) {
    if (!j.is_array()) return why = "expected an array, got " + kindOf(j), false;
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!Value<T>::read(out[i], j[i], why)) return why = "[" + std::to_string(i) + "] " + why, false;
    v = std::move(out);
    return true;
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Value<T>::write(e));
    return a;
  }
};

}  // namespace record_detail

template <class R>
class RecordFields {
 public:
  struct Field {
    std::string name;
    // Reads the value into the record; false (with why) when it does not fit.
    std::function<bool(R&, const Json&, std::string&)> read;
    std::function<Json(const R&)> write;
  };

  template <class M>
  RecordFields& field(const char* name, M R::*member) {
    fields_.push_back({name,
                       [member](R& r, const Json& j, std::string& why) {
                         return record_detail::Value<M>::read(r.*member, j, why);
                       },
                       [member](const R& r) { return record_detail::Value<M>::write(r.*member); }});
    return *this;
  }
  const std::vector<Field>& list() const { return fields_; }

  static const RecordFields& of() {
    static const RecordFields f = [] {
      RecordFields x;
      R::fields(x);
      return x;
    }();
    return f;
  }

 private:
  std::vector<Field> fields_;
};

template <Record R>
RecordResult fillRecordFromJson(R& record, const Json& j) {
  RecordResult result;
  if (!j.is_object()) {
    result.ok = false;
    result.error = "expected a JSON object, got " + record_detail::kindOf(j);
    return result;
  }
  for (const auto& f : RecordFields<R>::of().list()) {
    auto it = j.find(f.name);
    if (it == j.end() || it->is_null()) continue;
    std::string why;
    if (!f.read(record, *it, why)) result.skipped.push_back(f.name + ": " + why);
  }
  return result;
}

template <Record R>
RecordResult fillRecord(R& record, std::string_view text) {
  Json j;
  RecordResult result;
  if (!record_detail::parse(text, j, result.error)) {
    result.ok = false;
    return result;
  }
  return fillRecordFromJson(record, j);
}

template <Record R>
Json recordToJson(const R& record) {
  Json j = Json::object();
  for (const auto& f : RecordFields<R>::of().list()) j[f.name] = f.write(record);
  return j;
}

// A nested record as a field of another record.
namespace record_detail {
template <class T> struct Value<T, std::enable_if_t<Record<T>>> {
  static bool read(T& v, const Json& j, std::string& why) {
    T copy = v;
    RecordResult r = fillRecordFromJson(copy, j);
    if (!r) return why = r.error, false;
    if (!r.skipped.empty()) return why = r.skipped.front(), false;
    v = std::move(copy);
    return true;
  }
  static Json write(const T& v) { return recordToJson(v); }
};
}  // namespace record_detail

}  // namespace sl
