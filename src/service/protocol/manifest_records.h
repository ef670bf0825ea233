#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bv::protocol {

// A folder of pictures: path[i] is stored under imageName[i].
struct MainCategoryEntity {
  std::string folderName;
  std::vector<std::string> path;
  std::vector<std::string> imageName;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("folderName", self.folderName);
    visit("path", self.path);
    visit("imageName", self.imageName);
  }
};

// Same as MainCategoryEntity with the addresses under "url".
struct DataEntity {
  std::string folderName;
  std::vector<std::string> url;
  std::vector<std::string> imageName;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("folderName", self.folderName);
    visit("url", self.url);
    visit("imageName", self.imageName);
  }
};

// The resource manifest of picture folders to fetch ahead of play.
template <class A>
struct WrapperEntity {
  std::optional<A> mainCategory;
  std::optional<A> background;
  std::vector<DataEntity> subCategory;
  std::vector<DataEntity> openCard;
  std::vector<DataEntity> cardObject;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("mainCategory", self.mainCategory);
    visit("background", self.background);
    visit("subCategory", self.subCategory);
    visit("openCard", self.openCard);
    visit("cardObject", self.cardObject);
  }
};

}  // namespace bv::protocol
