/*
 * Checks how settings from JSON files are overlaid, first by a second file and then by environment
 * entries, and how bad input surfaces as SettingsError. JSON passes through the write helper into
 * the temp directory and is loaded from there, so the names given to the helper turn up in the
 * error texts that the tests search. Merges are applied in call order, and a later one wins.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/settings/settings.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

fs::path write(const std::string& name, const std::string& text) {
  const fs::path p = fs::temp_directory_path() / ("bv-settings-" + name + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes the text before
  // the path is handed back. A repeated name replaces the earlier text.
  std::ofstream(p) << text;
  return p;
}

TEST(Settings, FileThenEnvironmentOverrideKeepingTypes) {
  auto s = platform::Settings::load(
      write("base", R"({"APILink":"","http.stall_timeout_s":60,"keep":"me","ads.one":[],"ads.two":["x"]})"));
  s.merge_file(write("extra", R"({"http.stall_timeout_s":2.5,"new":true})"));
  // A key is matched in upper case with its dots as underscores, behind the prefix:
  // http.stall_timeout_s becomes BRAINVALE_HTTP_STALL_TIMEOUT_S.
  std::string a = "BRAINVALE_APILINK=http://x/api/", b = "BRAINVALE_HTTP_STALL_TIMEOUT_S=7", c = "OTHER=1";
  std::string d = "BRAINVALE_ADS_ONE=solo", e = R"(BRAINVALE_ADS_TWO=["p","q"])";
  char* env[] = {a.data(), b.data(), c.data(), d.data(), e.data(), nullptr};
  s.merge_environment(env);
  EXPECT_EQ(s.get_string_list("ads.one"), std::vector<std::string>{"solo"}) << "a bare text is a list of one";
  EXPECT_EQ(s.get_string_list("ads.two"), (std::vector<std::string>{"p", "q"}));
  EXPECT_TRUE(s.get_string_list("missing list").empty());
  // ads.one was a list before its bare text arrived and stays one; keep is text from the file, so
  // reading it as a list throws.
  EXPECT_THROW((void)s.get_string_list("keep"), platform::SettingsError);
  EXPECT_EQ(s.get_string("APILink"), "http://x/api/");
  // The value went from 60 to 2.5 to 7, and the environment's text still reads as a number.
  EXPECT_DOUBLE_EQ(s.get_double("http.stall_timeout_s"), 7);
  EXPECT_EQ(s.get_string("keep"), "me");
  EXPECT_TRUE(s.get_bool("new"));
  EXPECT_EQ(s.get_int("missing", 42), 42);
}

TEST(Settings, BadFilesAreRefusedWithTheirName) {
  // One truncated document, then two valid ones whose top level is not an object.
  for (const char* text : {"{", "[1,2]", "\"text\""}) {
    const fs::path p = write("bad", text);
    try {
      (void)platform::Settings::load(p);
      ADD_FAILURE() << text;
    } catch (const platform::SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos);
    }
  }
  EXPECT_THROW((void)platform::Settings::load("/nonexistent/settings.json"), platform::SettingsError);
}

TEST(Settings, WrongTypeNamesTheKeyAndWhereItCameFrom) {
  auto s = platform::Settings::load(write("typed", R"({"http.stall_timeout_s":"soon","APILink":3})"));
  try {
    (void)s.get_double("http.stall_timeout_s", 60);
    ADD_FAILURE();
  } catch (const platform::SettingsError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("bv-settings-typed.json"), std::string::npos) << m;
    EXPECT_NE(m.find("\"http.stall_timeout_s\" must be a number"), std::string::npos) << m;
  }
  EXPECT_THROW((void)s.get_string("APILink"), platform::SettingsError);
  // The fallback serves absent keys; the mistyped one above threw although it had the same
  // fallback.
  EXPECT_DOUBLE_EQ(s.get_double("absent", 60), 60);
}

}  // namespace
}  // namespace bv::test
