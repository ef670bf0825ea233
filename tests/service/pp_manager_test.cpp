// The answer cache on the real preference store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs.h"
#include "engine/scene.h"
#include "service/pp_manager.h"

namespace bv {
namespace {

// A scene with a "PPManager" node over a store in a fresh temporary file (or with none).
class CacheScene {
 public:
  explicit CacheScene(const std::filesystem::path& file, bool with_manager = true)
      : prefs_(std::make_shared<engine::Prefs>(file.string(), log_)),
        scene_(log_, [](std::string_view) { return engine::Texture{}; }) {
    // The store is registered before the manager's node joins the scene, so it is there at
    // whatever point the manager looks for it.
    scene_.services().put<engine::Prefs>(prefs_);
    if (with_manager) add_manager();
  }
  // Can be called again on the same scene: a further call adds a second node of the same name with
  // its own manager, which FirstManagerWins relies on.
  void add_manager() {
    auto node = engine::Node::make("PPManager");
    node->add_controller(std::make_unique<PPManager>());
    scene_.root().add(node);
  }
  engine::Prefs& prefs() { return *prefs_; }
  engine::Scene& scene() { return scene_; }

 private:
  // Declared first because both the store and the scene are constructed with it; members are
  // destroyed in reverse order, so the log also outlives them.
  engine::Log log_;
  std::shared_ptr<engine::Prefs> prefs_;
  engine::Scene scene_;
};

class AnswerCache : public testing::Test {
 protected:
  // The directory carries the name of the running test, so tests of this fixture do not see each
  // other's stores.
  std::filesystem::path dir_ = std::filesystem::path(testing::TempDir()) /
                               ("pp_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    // Clears what an aborted earlier run may have left, since its TearDown would not have run. A
    // leftover store would break the checks for a fresh installation.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path file() const { return dir_ / "prefs.db"; }
};

TEST_F(AnswerCache, KeysAndAbsence) {
  CacheScene cache(file());
  engine::Scene& scene = cache.scene();
  // The two kinds of read report absence differently: the main level list gives the empty text,
  // while sub levels and pictures give nullopt.
  EXPECT_EQ(PPManager::API_DATA_MainLevel(scene), "") << "a fresh installation reads the empty text";
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(scene, 3), std::nullopt);
  EXPECT_EQ(PPManager::Get_API_DATA_ImageData(scene, "Mainanimals"), std::nullopt);

  struct Write {
    const char* what;
    std::function<void()> write;
    std::string key;
    std::string value;
  };
  const Write writes[] = {
      {"main level list", [&] { PPManager::API_DATA_MainLevel(scene, R"({"success":1})"); }, "MainLevelData", R"({"success":1})"},
      {"empty sub level answer", [&] { PPManager::Set_API_DATA_SubLevel(scene, 3, ""); }, "SubLevelData3", ""},
      {"main level 1", [&] { PPManager::Set_API_DATA_SubLevel(scene, 1, "one"); }, "SubLevelData1", "one"},
      {"main level 12, no leading zero", [&] { PPManager::Set_API_DATA_SubLevel(scene, 12, "twelve"); }, "SubLevelData12", "twelve"},
      {"main level 0", [&] { PPManager::Set_API_DATA_SubLevel(scene, 0, "zero"); }, "SubLevelData0", "zero"},
      {"negative id", [&] { PPManager::Set_API_DATA_SubLevel(scene, -4, "minus"); }, "SubLevelData-4", "minus"},
      {"unparsable text kept as is", [&] { PPManager::Set_API_DATA_SubLevel(scene, 5, "<html>"); }, "SubLevelData5", "<html>"},
      {"picture", [&] { PPManager::Set_API_DATA_ImageData(scene, "Subcats", "iVBORw0KGgo="); }, "ImageDataSubcats", "iVBORw0KGgo="},
  };
  // Each value is read back from the store under its literal key, not through the manager's
  // getters, so a key misspelt the same way in setter and getter would still be noticed. The rows
  // share one store and use different keys, which lets the getters below read them again.
  for (const auto& w : writes) {
    w.write();
    EXPECT_EQ(cache.prefs().find_string(w.key), w.value) << w.what;
  }
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(scene, 3), "") << "stored empty text is not absent";
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(scene, 12), "twelve");
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(scene, 1), "one");
  EXPECT_EQ(PPManager::Get_API_DATA_ImageData(scene, "Subcats"), "iVBORw0KGgo=");
  EXPECT_EQ(PPManager::API_DATA_MainLevel(scene), R"({"success":1})");
}

TEST_F(AnswerCache, WritesSurviveReopeningTheStore) {
  {
    // The inner scope destroys the first scene and its store before the same file is opened again,
    // so the later reads have to come from disk.
    CacheScene cache(file());
    PPManager::API_DATA_MainLevel(cache.scene(), "list");
    PPManager::Set_API_DATA_SubLevel(cache.scene(), 7, "subs of 7");
  }
  CacheScene again(file());
  EXPECT_EQ(PPManager::API_DATA_MainLevel(again.scene()), "list");
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(again.scene(), 7), "subs of 7");
}

TEST_F(AnswerCache, DeleteAllKeyRemovesCountersToo) {
  CacheScene cache(file());
  engine::Scene& scene = cache.scene();
  // Written straight to the store and not through the manager, to show that deletion covers the
  // whole store and not just the cached answers.
  cache.prefs().set_int("COIN", 250);
  PPManager::API_DATA_MainLevel(scene, "list");
  PPManager::DeleteAllKey(scene);
  EXPECT_FALSE(cache.prefs().has_key("COIN"));
  EXPECT_EQ(PPManager::API_DATA_MainLevel(scene), "");
}

TEST_F(AnswerCache, FirstManagerWins) {
  CacheScene cache(file());
  engine::Prefs* store = PPManager::Store(cache.scene());
  ASSERT_EQ(store, &cache.prefs());
  {
    // The second scene lives only in this block; creating and destroying it must leave the first
    // scene's store in place, as the check after it confirms.
    CacheScene other(dir_ / "other.db");
    EXPECT_NE(PPManager::Store(other.scene()), store) << "each scene has its own";
  }
  cache.add_manager();
  EXPECT_EQ(PPManager::Store(cache.scene()), store);
}

TEST_F(AnswerCache, WithoutAManagerReadsAreEmptyAndWritesDropped) {
  // The store is still registered as a service here. That Store() is null all the same shows that
  // access depends on the manager, and the last check can look into the store directly to see that
  // nothing was written.
  CacheScene bare(file(), false);
  engine::Scene& scene = bare.scene();
  ASSERT_EQ(PPManager::Store(scene), nullptr);
  PPManager::API_DATA_MainLevel(scene, "lost");
  EXPECT_EQ(PPManager::API_DATA_MainLevel(scene), "");
  EXPECT_EQ(PPManager::Get_API_DATA_SubLevel(scene, 1), std::nullopt);
  EXPECT_FALSE(bare.prefs().has_key("MainLevelData"));
}

}  // namespace
}  // namespace bv
