/*
 * Loads scene documents, mostly built as JSON values in memory, and checks the resulting nodes,
 * the fields bound into controllers and the error texts. LoaderFixture supplies a scene and a
 * registry that knows the Screen controller, and screen_with wraps a set of fields in a small
 * document with nodes for them to refer to. A load either fills the scene or throws a SceneError
 * whose text is compared with a table. The tests that make copies of templates first hand the
 * loader to the scene as its instantiator.
 */
#include "engine/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scene_fixture.h"

using namespace bv::engine;
using nlohmann::json;

namespace {
// Declares a required reference, an optional one, a list and a number, so that leaving out or
// misspelling an entry can be tested for different kinds of field.
struct Screen : Controller {
  NodeRef play;
  NodeRef help;  // may be left out
  std::vector<NodeRef> marks;
  int num = 0;
  bool created_with_fields = false;
  void bind(Fields& f) override {
    // Has::button makes the load fail when the node named has no button, which is how 'q1' is
    // refused in the table of bad entries.
    f.ref("play", play, Has::button);
    f.optional_ref("help", help);
    // A list is required even when it has nothing in it: a document without "marks" fails, so
    // tests that need no marks pass an empty array.
    f.refs("marks", marks);
    f.number("num", num);
  }
  // Looks at play at the moment on_create runs. Were the fields bound later, the reference would
  // still be expired here and the flag would stay false.
  void on_create() override { created_with_fields = !play.expired(); }
};

// Registers Screen under the type name that the documents use; a type that is not in the registry
// stops the load.
struct LoaderFixture : bv::test::SceneFixture {
  ControllerRegistry registry;
  LoaderFixture() { registry.add<Screen>("Screen"); }
  std::string error_of(const json& doc) {
    SceneLoader loader(scene, registry, nullptr);
    try {
      loader.load(doc, "scene.json");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }
};

// Puts a Screen on UI/title above two children: playbtn, which has a button, and q1, which has
// none. In nlohmann's braces a list of pairs that start with a string becomes an object and other
// lists become arrays, so an empty object has to be written as json::object().
json screen_with(json fields) {
  return json{{"nodes",
               {{{"name", "UI"},
                 {"children",
                  {{{"name", "title"},
                    {"controllers", {{{"type", "Screen"}, {"fields", fields}}}},
                    {"children", {{{"name", "playbtn"}, {"button", json::object()}}, {{"name", "q1"}}}}}}}}}}};
}
}  // namespace

TEST(SceneLoader, BindsFieldsBeforeControllersStart) {
  LoaderFixture f;
  SceneLoader loader(f.scene, f.registry, nullptr);
  // The marks are given once by bare name and once by a path from the root with a leading slash;
  // both forms must resolve. "help" is left out on purpose.
  loader.load(screen_with({{"play", "playbtn"}, {"marks", {"q1", "/UI/title/playbtn"}}, {"num", 3}}), "scene.json");
  auto* screen = f.scene.find("UI/title")->get<Screen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->created_with_fields);
  EXPECT_TRUE(screen->help.expired()) << "an optional reference left out stays empty";
  EXPECT_THROW((void)*screen->help, SceneError) << "and using it is a fault, not a crash";
  EXPECT_EQ(screen->marks.size(), 2u);
  EXPECT_EQ(screen->num, 3);
  // An empty "button" object in the document is enough to give the node a button.
  EXPECT_TRUE(f.scene.find("UI/title/playbtn")->button.has_value());
}

TEST(SceneLoader, AFileIsReadWholeAndOneThatCannotBeReadOrParsedSaysWhich) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bv-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Makes the parent directory as well. A directory with a .json name is there to be found but
  // cannot be read as a file, unlike missing.json, which is not there at all.
  fs::create_directories(dir / "a folder.json");
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before its path is handed back to be loaded.
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  // Bigger than a stream's buffer, so that a file read in pieces would be seen whole or not at all.
  const std::string long_name(20000, 'n');
  const std::string good = write("good.json", json{{"nodes", {{{"name", "UI"}, {"children", {{{"name", long_name}}}}}}}}.dump());
  {
    bv::test::SceneFixture f;
    ControllerRegistry none;
    // The registry may be empty because this document names no controllers.
    load_scene(f.scene, none, nullptr, good);
    EXPECT_NE(f.scene.find("UI/" + long_name), nullptr);
  }
  struct Case {
    std::string path;
    std::string expected;
  };
  // Each expected text is what must follow the path of the file in the message.
  const Case cases[] = {
      {(dir / "missing.json").string(), ": cannot read the scene file"},
      {(dir / "a folder.json").string(), ": cannot read the scene file"},
      {write("cut.json", R"({"nodes": [{"name": "UI")"), ": not valid JSON"},
      {write("empty.json", ""), ": not valid JSON"},
  };
  for (const auto& c : cases) {
    bv::test::SceneFixture f;
    ControllerRegistry none;
    std::string message;
    try {
      load_scene(f.scene, none, nullptr, c.path);
    } catch (const SceneError& e) {
      message = e.what();
    }
    // rfind with position 0 matches only at the start, so the message has to begin with the path
    // and may go on after the expected text. If nothing is thrown, the message stays empty and the
    // check fails.
    EXPECT_EQ(message.rfind(c.path + c.expected, 0), 0u) << "got: " << message;
  }
  fs::remove_all(dir);
}

TEST(SceneLoader, BadEntriesStopTheLoadNamingFileAndEntry) {
  LoaderFixture f;
  struct Case {
    json doc;
    std::string expected;
  };
  // Satisfies the required list, so that a row fails on its own entry and not on missing marks.
  const json marks = json::array();
  // The expected text is searched for anywhere in the message. The first two rows spell out the
  // whole chain of file, node, controller and field; the others give just the part that differs.
  const Case cases[] = {
      {screen_with({{"play", "missing"}, {"marks", marks}}), "scene.json: node 'UI/title' controller 'Screen' field 'play': no node 'missing'"},
      {screen_with({{"marks", marks}}), "scene.json: node 'UI/title' controller 'Screen' field 'play': missing"},
      {screen_with({{"play", "q1"}, {"marks", marks}}), "field 'play': node 'q1' has no button"},
      {screen_with({{"play", "playbtn"}}), "field 'marks': missing"},
      {screen_with({{"play", "playbtn"}, {"marks", marks}, {"num", "three"}}), "field 'num': expected a whole number"},
      {screen_with({{"play", "playbtn"}, {"marks", marks}, {"nmu", 1}}), "field 'nmu': the controller has no such field"},
      {json{{"nodes", {{{"name", "UI"}, {"controllers", {{{"type", "Nope"}}}}}}}}, "node 'UI'.controllers: unknown controller 'Nope'"},
      {json{{"nodes", {{{"name", "UI"}, {"pos", {1}}}}}}, "node 'UI'.pos: expected [x, y]"},
      {json{{"nodes", {{{"name", "UI"}, {"image", {{"color", "#12"}}}}}}}, "node 'UI'.image.color"},
      {json{{"nodes", {{{"name", "UI"}, {"colour", 1}}}}}, "node 'UI'.colour: unknown entry"},
      {json{{"nodes", {{{"name", "UI"}, {"scroll", {{"step", 40}}}}}}}, "node 'UI'.scroll.step: unknown entry"},
      {json{{"nodes", {{{"name", "UI"}, {"scroll", {{"wheel_step", "far"}}}}}}}, "node 'UI'.scroll.wheel_step: expected a number"},
      {json{{"nodes", {{{"name", "UI"}, {"scroll", true}}}}}, "node 'UI'.scroll: expected an object"},
      {json{{"nodes", {{{"name", "UI"}, {"upright", 1}}}}}, "node 'UI'.upright: expected true or false"},
      {json{{"nodes", {{{"name", "UI"}, {"text", {{"outline", "thick"}}}}}}}, "node 'UI'.text.outline: expected a number"},
  };
  for (const auto& c : cases) {
    // A new scene per row keeps nodes of one document from being found by the references of the
    // next.
    bv::test::SceneFixture fresh;
    SceneLoader loader(fresh.scene, f.registry, nullptr);
    std::string message;
    try {
      loader.load(c.doc, "scene.json");
    } catch (const SceneError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.expected), std::string::npos) << "got: " << message;
  }
}

TEST(SceneLoader, ScrollViewsTakeTheirWheelStep) {
  LoaderFixture f;
  SceneLoader loader(f.scene, f.registry, nullptr);
  loader.load(json{{"nodes", {{{"name", "plain"}, {"scroll", json::object()}}, {{"name", "slow"}, {"scroll", {{"wheel_step", 40}}}}}}},
              "scene.json");
  ASSERT_TRUE(f.scene.find("plain")->scroll.has_value());
  // Compared with a default Scroll and not with a number, so the default can change without
  // breaking this test.
  EXPECT_EQ(f.scene.find("plain")->scroll->wheel_step, Scroll{}.wheel_step);
  EXPECT_EQ(f.scene.find("slow")->scroll->wheel_step, 40);
  EXPECT_EQ(f.scene.find("slow")->scroll->offset, 0);
}

TEST(SceneLoader, TemplatesStayHiddenAndCloneIntoActiveCopies) {
  LoaderFixture f;
  SceneLoader loader(f.scene, f.registry, nullptr);
  // The lambda holds the loader by reference, so copies may be made only while the loader is
  // alive.
  f.scene.set_instantiator([&](const Node& t) { return loader.instantiate(t); });
  loader.load(json{{"nodes",
                    {{{"name", "list"}},
                     {{"name", "tile"},
                      {"template", true},
                      {"controllers", {{{"type", "Screen"}, {"fields", {{"play", "label"}, {"marks", json::array()}}}}}},
                      {"children", {{{"name", "label"}, {"text", {{"text", "?"}}}, {"button", json::object()}}}}}}}},
              "scene.json");
  Node* tmpl = f.scene.find("tile");
  ASSERT_NE(tmpl, nullptr);
  // The template can still be found by name although it is hidden.
  EXPECT_FALSE(tmpl->visible());
  Node& list = *f.scene.find("list");
  Node& copy = f.scene.instantiate(*tmpl, list);
  EXPECT_TRUE(copy.visible());
  ASSERT_NE(copy.get<Screen>(), nullptr);
  // The reference has to lead to the label inside the copy. Bound to the template's own label, the
  // copy would drive a hidden node.
  EXPECT_EQ(copy.get<Screen>()->play.lock().get(), copy.find("label"));
  copy.destroy();
  // The count is taken a frame after destroy, so the test does not depend on the node leaving the
  // list at once.
  f.frames(1);
  EXPECT_EQ(list.child_count(), 0u);
}

TEST(SceneLoader, ACopyMadeIntoALaidOutListTakesItsPlaceAtOnce) {
  LoaderFixture f;
  SceneLoader loader(f.scene, f.registry, nullptr);
  f.scene.set_instantiator([&](const Node& t) { return loader.instantiate(t); });
  loader.load(json{{"nodes",
                    {{{"name", "list"}, {"size", {200, 400}}, {"layout", {{"kind", "vertical"}, {"spacing", 10}}}},
                     {{"name", "tile"}, {"template", true}, {"size", {200, 100}}}}}},
              "scene.json");
  Node& list = *f.scene.find("list");
  // Lays out the list while it is still empty, so the copies join a list whose layout has already
  // run.
  f.frames(1);
  Node& first = f.scene.instantiate(*f.scene.find("tile"), list);
  Node& second = f.scene.instantiate(*f.scene.find("tile"), list);
  // Between frames, where taps are handled, the second tile already lies below the first.
  EXPECT_FLOAT_EQ(first.rect.offset_max.y - second.rect.offset_max.y, 110.0f);
}
