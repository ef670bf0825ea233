#pragma once
// Names of an enumeration's members in the order of their values. An enumeration opts in by
// specialising EnumNames with a `names` array.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

template <class T>
struct EnumNames;

template <class T>
std::vector<std::string> enum_name_list() {
  const auto& names = EnumNames<T>::names;
  return {names.begin(), names.end()};
}

}  // namespace bv
