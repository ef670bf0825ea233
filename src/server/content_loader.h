#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/content_pack.h"

namespace bv::server {

// One fault of a content pack and where it is: the file below the pack folder and the
// JSON path inside it.
struct ContentProblem {
  std::string file;
  std::string path;
  std::string message;
  std::string text() const;  // "levels/01_actors.json: sub_levels[0].questions[2].correct_ans: ..."
};

struct ContentLoad {
  ContentPack pack;
  std::vector<ContentProblem> problems;  // empty when the pack is sound
};

// Reads pack.json, every level file it lists, and checks the pictures they name (that they
// are files in pictures/ too, unless `picture_files` is false: a pack whose pictures are
// served from elsewhere, checked when that copy was made).
ContentLoad load_content(const std::filesystem::path& pack_dir, bool picture_files = true);

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// load_content, refusing a pack with any problem.
ContentPack load_sound_content(const std::filesystem::path& pack_dir, bool picture_files = true);

}  // namespace bv::server
