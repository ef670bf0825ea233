/*
 * Builds the bulk download list by walking the pack's main levels, sub levels and questions.
 * Pictures go through one helper that drops blanks and repeats, using a separate seen set for each
 * folder, so a picture shared by two main levels is listed under both.
 */
#include "server/resource_manifest.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace bv::server {
namespace {

// Takes the path by value, so the pack's string stays as it is: "a/b.png" becomes "a_b.png".
std::string file_name(std::string path) {
  std::replace(path.begin(), path.end(), '/', '_');
  return path;
}

// Adds a picture unless the folder holds it already.
template <class Folder>
void add(Folder& folder, std::vector<std::string>& addresses, std::unordered_set<std::string>& seen,
         const std::string& picture, const PublicLinks& links) {
  // Address and file name are pushed together, which keeps the two lists matched by index.
  if (picture.empty() || !seen.insert(picture).second) return;
  addresses.push_back(links.picture(picture));
  folder.imageName.push_back(file_name(picture));
}

}  // namespace

ResourceManifest resource_manifest(const ContentPack& pack, const PublicLinks& links) {
  ResourceManifest out;
  out.mainCategory = protocol::MainCategoryEntity{"main_levels", {}, {}};
  out.background = protocol::MainCategoryEntity{"background", {}, {}};
  std::unordered_set<std::string> main_seen;
  for (const ContentMainLevel& main : pack.main_levels()) {
    add(*out.mainCategory, out.mainCategory->path, main_seen, main.image, links);
    const std::string id = std::to_string(main.level_id);
    protocol::DataEntity subs{"sub_levels_" + id, {}, {}};
    protocol::DataEntity questions{"questions_" + id, {}, {}};
    std::unordered_set<std::string> sub_seen;
    std::unordered_set<std::string> question_seen;
    for (const ContentSubLevel& sub : main.sub_levels) {
      add(subs, subs.url, sub_seen, sub.image, links);
      for (const ContentQuestion& q : sub.questions) add(questions, questions.url, question_seen, q.picture, links);
    }
    out.subCategory.push_back(std::move(subs));
    // A main level without question pictures gets no folder here, so positions in openCard and
    // subCategory may differ.
    if (!questions.url.empty()) out.openCard.push_back(std::move(questions));
  }
  return out;
}

}  // namespace bv::server
