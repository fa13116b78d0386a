/*
 * Checks how JSON text is written into the fields of a C++ struct and back. Entry and Outer list
 * their JSON names and members in fields(), and the tests fill them from small bodies, then look
 * at the result, its skipped list and the struct itself. A field that is absent or cannot be
 * converted keeps its earlier value, so the tests set values beforehand to see what was left
 * alone.
 */
#include <gtest/gtest.h>

#include "platform/json/record.h"

namespace {

struct Entry {
  std::string BundleId, ShowAdsFlag;
  int count = 0;
  float ratio = 0;
  bool on = false;
  std::vector<std::string> tags;
  static void fields(sl::RecordFields<Entry>& f) {
    f.field("BundleId", &Entry::BundleId)
        .field("ShowAdsFlag", &Entry::ShowAdsFlag)
        .field("count", &Entry::count)
        .field("ratio", &Entry::ratio)
        .field("on", &Entry::on)
        .field("tags", &Entry::tags);
  }
};

struct Outer {
  std::string name;
  Entry inner;
  static void fields(sl::RecordFields<Outer>& f) { f.field("name", &Outer::name).field("inner", &Outer::inner); }
};

}  // namespace

TEST(JsonRecord, FillsByExactNameIgnoringUnknownAndMissing) {
  Entry e;
  e.ShowAdsFlag = "kept";
  auto r = sl::fillRecord(e, R"({"BundleId": "com.x.y", "bundleid": "wrong case", "Extra": [1, 2],
                                 "count": 3, "ratio": 2, "on": true, "tags": ["a", "b"]})");
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.skipped.empty());
  EXPECT_EQ(e.BundleId, "com.x.y");
  EXPECT_EQ(e.ShowAdsFlag, "kept");  // missing: left as it was
  EXPECT_EQ(e.count, 3);
  EXPECT_FLOAT_EQ(e.ratio, 2.0f);
  EXPECT_TRUE(e.on);
  EXPECT_EQ(e.tags, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonRecord, WronglyTypedValuesAreSkippedAndNamed) {
  struct Case {
    const char* body;
    const char* skippedField;  // nullptr: accepted
    std::string bundleAfter;
    int countAfter;
  };
  const Case cases[] = {
      {R"({"BundleId": 12})", nullptr, "12", 7},             // numbers read as their text
      {R"({"BundleId": true})", nullptr, "true", 7},
      {R"({"BundleId": {"a": 1}})", "BundleId", "old", 7},
      {R"({"BundleId": ["x"]})", "BundleId", "old", 7},
      {R"({"BundleId": null})", nullptr, "old", 7},          // null counts as missing
      {R"({"count": "5"})", "count", "old", 7},
      {R"({"count": 2.5})", "count", "old", 7},
      {R"({"count": 99999999999})", "count", "old", 7},
      {R"({"tags": ["a", 3, {}]})", "tags", "old", 7},
      {R"({"on": 1, "count": 4})", "on", "old", 4},
  };
  for (const auto& c : cases) {
    Entry e;
    e.BundleId = "old";
    e.count = 7;
    e.tags = {"t"};
    auto r = sl::fillRecord(e, c.body);
    // A value of the wrong type is not a failure of the whole fill: the result stays true and the
    // field is listed in skipped. In the last case "on" is skipped while count still becomes 4.
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(e.BundleId, c.bundleAfter) << c.body;
    EXPECT_EQ(e.count, c.countAfter) << c.body;
    if (c.skippedField) {
      ASSERT_EQ(r.skipped.size(), 1u) << c.body;
      // rfind with position 0 can match only at the start, so this asks that the message begins
      // with the field's name and a colon.
      EXPECT_EQ(r.skipped[0].rfind(std::string(c.skippedField) + ":", 0), 0u) << r.skipped[0];
      if (std::string(c.skippedField) == "tags") {
        // The list is taken whole or not at all: "a" is a valid tag, but the 3 after it rejects
        // the array and the old tag stays.
        EXPECT_EQ(e.tags, std::vector<std::string>{"t"});
      }
    } else {
      EXPECT_TRUE(r.skipped.empty()) << c.body;
    }
  }
}

TEST(JsonRecord, ABodyThatIsNotAnObjectFillsNothing) {
  for (const char* body : {"[1, 2]", "\"text\"", "42", "null", "", "{\"BundleId\": ", "<html>"}) {
    Entry e;
    e.BundleId = "old";
    auto r = sl::fillRecord(e, body);
    EXPECT_FALSE(r) << body;
    EXPECT_FALSE(r.error.empty()) << body;
    EXPECT_EQ(e.BundleId, "old") << body;
  }
}

TEST(JsonRecord, NestedRecordsAndRoundTrip) {
  Outer o;
  auto r = sl::fillRecord(o, R"({"name": "n", "inner": {"BundleId": "b", "count": 2}})");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(o.inner.BundleId, "b");
  EXPECT_EQ(o.inner.count, 2);
  // A nested record with a bad value is left whole as it was.
  r = sl::fillRecord(o, R"({"inner": {"BundleId": "changed", "count": "x"}})");
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_EQ(o.inner.BundleId, "b");

  Outer back;
  ASSERT_TRUE(sl::fillRecordFromJson(back, sl::recordToJson(o)));
  EXPECT_EQ(back.name, "n");
  EXPECT_EQ(back.inner.count, 2);
}
