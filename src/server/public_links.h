#pragma once

#include <string>
#include <string_view>

namespace bv::server {

// Absolute addresses the service hands out, built from its public address.
class PublicLinks {
 public:
  // `base` is an address such as "http://127.0.0.1:8080/"; a missing final "/" is added.
  explicit PublicLinks(std::string base);

  const std::string& base() const { return base_; }
  // The address of a pack picture (a safe relative path below pictures/), percent-encoded.
  std::string picture(std::string_view path) const;

 private:
  std::string base_;
};

}  // namespace bv::server
