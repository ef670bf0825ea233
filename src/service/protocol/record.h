#pragma once

#include <string_view>

namespace bv::protocol {

// A record lists its wire keys once, in a static each_field(self, visit) that calls
// visit(key, member) for every field; decoding, encoding and form building all walk it.
struct FieldProbe {
  template <class F>
  void operator()(std::string_view, F&) const {}
};

template <class T>
concept Record = requires(T& record, FieldProbe probe) { T::each_field(record, probe); };

}  // namespace bv::protocol
