// Fuzz target: JSON record mapping. Each input is a body as a download
// brings it, filled into a record with a field of every kind the mapping
// knows (text, flag, integers of several widths, floats, lists, a nested
// record). A bad body must come back as an error or skipped fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/record.h"

namespace {

struct Inner {
  std::string id;
  int weight = 0;
  static void fields(sl::RecordFields<Inner>& f) { f.field("id", &Inner::id).field("weight", &Inner::weight); }
};

struct Everything {
  std::string text;
  bool flag = false;
  int count = 0;
  std::uint8_t level = 0;
  std::int64_t big = 0;
  unsigned width = 0;
  float ratio = 0;
  double exact = 0;
  std::vector<std::string> names;
  std::vector<int> values;
  std::vector<std::vector<float>> grid;
  Inner inner;
  std::vector<Inner> items;
  static void fields(sl::RecordFields<Everything>& f) {
    f.field("text", &Everything::text)
        .field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("level", &Everything::level)
        .field("big", &Everything::big)
        .field("width", &Everything::width)
        .field("ratio", &Everything::ratio)
        .field("exact", &Everything::exact)
        .field("names", &Everything::names)
        .field("values", &Everything::values)
        .field("grid", &Everything::grid)
        .field("inner", &Everything::inner)
        .field("items", &Everything::items);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Everything e;
  sl::RecordResult r = sl::fillRecord(e, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r && r.error.empty()) __builtin_trap();  // a refused body says why
  // What was filled writes back and reads again to the same values.
  const sl::Json back = sl::recordToJson(e);
  Everything again;
  if (!sl::fillRecordFromJson(again, back) || sl::recordToJson(again) != back) __builtin_trap();
  return 0;
}
