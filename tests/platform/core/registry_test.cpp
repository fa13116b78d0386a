/*
 * Checks the path from JSON to live objects: a template is built, its fields are filled, its
 * references and call lists are tied to objects of that copy, and operations are called by name.
 * The fixture stores two templates in the engine's content, a leaf and a wired root that also
 * contains a copy of the leaf. The type registry is global, while the content belongs to each
 * test's Engine.
 */
#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "probe.h"

namespace sl::test {
namespace {

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    journal().clear();
    engine.content().put("t/leaf", Json::parse(R"({"name": "Leaf", "tag": "Coin",
        "components": [{"type": "Probe", "label": "leaf"}]})"));
    // Root's component refers to Arm, Hand and Copy, which the data lists after it, so references
    // can be tied only once the whole tree stands. Their paths start with the root's own name,
    // unlike those given to `root->find`, which start below it.
    engine.content().put("t/wired", Json::parse(R"({
      "name": "Root",
      "components": [{"type": "Wired", "count": 3, "speed": 2, "flag": true, "text": "hi",
        "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": [1, 0, 0], "mode": 1, "numbers": [4, 5],
        "templates": [{"template": "t/leaf"}],
        "target": {"ref": "Root/Arm/Hand"}, "probe": {"ref": "Root/Arm"},
        "list": [{"ref": "Root"}, null, {"ref": "Root/Copy"}],
        "onClick": [{"target": "Root/Arm", "component": "Probe", "method": "Call"},
                    {"target": "Root", "component": "Wired", "method": "Take", "arg": 9}],
        "raised": [{"target": "Root", "component": "Wired", "method": "Name", "arg": "raised"}]}],
      "children": [
        {"name": "Arm", "position": [0, 1, 0], "components": [{"type": "Probe", "label": "arm"}],
         "children": [{"name": "Hand"}]},
        {"template": "t/leaf", "name": "Copy", "position": [5, 0, 0]}]})"));
  }
  Engine engine;
};

TEST_F(Registry, EveryFieldKindIsReadFromDataAndReferencesResolveAfterTheBuild) {
  Object* root = engine.instantiate(TemplateRef("t/wired"));
  ASSERT_NE(root, nullptr);
  auto* w = root->getComponent<Wired>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->count, 3);
  EXPECT_FLOAT_EQ(w->speed, 2.0f);
  EXPECT_TRUE(w->flag);
  EXPECT_EQ(w->text, "hi");
  EXPECT_EQ(w->offset, Vec3(1, 2, 3));
  // The three numbers are Euler angles in degrees: a quarter turn about y carries forward onto +x.
  EXPECT_NEAR((w->turn * Vec3::forward()).x, 1.0f, 1e-5f);
  // The data gives three colour values; alpha comes out as 1.
  EXPECT_EQ(w->tint, Color(1, 0, 0, 1));
  EXPECT_EQ(w->mode, Mode::On);
  EXPECT_EQ(w->numbers, (std::vector<int>{4, 5}));
  ASSERT_EQ(w->templates.size(), 1u);
  EXPECT_EQ(w->templates[0].path, "t/leaf");
  EXPECT_EQ(w->target.get(), root->find("Arm/Hand"));
  // The reference names only the object Arm; the field's type, Ref<Probe>, decides which component
  // is taken from it.
  EXPECT_EQ(w->probe.get(), root->find("Arm")->getComponent<Probe>());
  ASSERT_EQ(w->list.size(), 3u);
  EXPECT_EQ(w->list[0].get(), root);
  // A null entry keeps its place as an empty handle, which is why the list still has three
  // elements.
  EXPECT_FALSE(w->list[1]);
  Object* copy = root->find("Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(w->list[2].get(), copy);
  // The tag comes from the leaf template, while the name and position come from the place that
  // uses it.
  EXPECT_EQ(copy->tag(), "Coin");
  EXPECT_EQ(copy->transform().localPosition(), Vec3(5, 0, 0));

  w->onClick.invoke();
  EXPECT_EQ(root->find("Arm")->getComponent<Probe>()->calls, 1);
  EXPECT_EQ(w->got, 9);
  std::vector<std::string> order;
  // The bound call to Name sets the text to "raised". Had this listener run first, it would have
  // recorded "code:hi".
  w->raised.addListener([&] { order.push_back("code:" + w->text); });
  w->raised.invoke();
  EXPECT_EQ(order, (std::vector<std::string>{"code:raised"})) << "bound listeners run before code ones";
}

TEST_F(Registry, OperationsByNameCheckTheirArgument) {
  Object* root = engine.instantiate(TemplateRef("t/wired"));
  auto* w = root->getComponent<Wired>();
  auto& reg = TypeRegistry::global();
  EXPECT_TRUE(reg.call(*w, "Take", Arg(4)));
  EXPECT_EQ(w->got, 4);
  // A float is accepted for an int parameter only when it is whole: 6.0 becomes 6, while 6.5 is
  // refused and leaves `got` alone.
  EXPECT_TRUE(reg.call(*w, "Take", Arg(6.0f)));
  EXPECT_EQ(w->got, 6);
  EXPECT_FALSE(reg.call(*w, "Take", Arg(6.5f)));
  EXPECT_FALSE(reg.call(*w, "Take", Arg()));
  EXPECT_FALSE(reg.call(*w, "Fly"));
  EXPECT_EQ(w->got, 6);
  Arg parsed;
  EXPECT_TRUE(parseArg("12", ParamKind::Int, parsed));
  EXPECT_EQ(std::get<int>(parsed), 12);
  // The whole string has to be a number, so "12x" is not read as 12. "nan" is refused although
  // common float parsers accept it.
  EXPECT_FALSE(parseArg("12x", ParamKind::Int, parsed));
  EXPECT_FALSE(parseArg("nan", ParamKind::Float, parsed));
}

TEST_F(Registry, FieldsWriteBackToJsonForReading) {
  Object* root = engine.instantiate(TemplateRef("t/wired"));
  auto* w = root->getComponent<Wired>();
  const TypeInfo* t = w->typeInfo();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->field("count")->write(w), 3);
  // A reference is written as the full path from the root object, the same form it was read from.
  EXPECT_EQ(t->field("target")->write(w), Json({{"ref", "Root/Arm/Hand"}}));
  EXPECT_EQ(t->field("numbers")->write(w), Json::array({4, 5}));
}

TEST_F(Registry, TemplateCopiesAreIndependentAndTakeTheirPose) {
  Object* a = engine.instantiate(TemplateRef("t/leaf"), {1, 2, 3}, Quat::euler(0, 90, 0));
  Object* b = engine.instantiate(TemplateRef("t/leaf"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(b->transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(engine.findAllWithTag("Coin").size(), 2u);
  // An unknown template yields null and a log line that names the file looked for.
  EXPECT_EQ(engine.instantiate(TemplateRef("t/none")), nullptr);
  EXPECT_NE(Log::lines().back().text.find("t/none.json: file not found"), std::string::npos);
}

}  // namespace
}  // namespace sl::test
