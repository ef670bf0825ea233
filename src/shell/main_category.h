#pragma once
// The content categories the main level list builds one tile for each.
#include "shell/enum_names.h"

namespace bv {

enum class MainCategory {
  Actors, Animals, Arts, Birds, EnglishLogic, Flowers, Food, Fruits, Generalknowledge, Grography,
  History, IndiaDiscovery, Logo, Movies, Plants, Science, SocietyCulture, Sports, Vegetables, WorldDiscovery,
};

template <>
struct EnumNames<MainCategory> {
  static constexpr std::array<std::string_view, 20> names{
      "Actors", "Animals", "Arts", "Birds", "EnglishLogic", "Flowers", "Food", "Fruits", "Generalknowledge", "Grography",
      "History", "IndiaDiscovery", "Logo", "Movies", "Plants", "Science", "SocietyCulture", "Sports", "Vegetables",
      "WorldDiscovery"};
};

}  // namespace bv
