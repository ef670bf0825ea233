/*
 * Checks the exact text form_urlencode produces: fields joined with "&" in the order given, a
 * space as "+", and other reserved bytes as uppercase percent escapes, in names as well as values.
 * Each table row is run as a test of its own.
 */
#include "platform/http/form.h"

#include <gtest/gtest.h>

#include <cctype>

namespace bv::platform {
namespace {

struct FormCase {
  const char* what;
  FormFields fields;
  std::string encoded;
};

class FormUrlencode : public testing::TestWithParam<FormCase> {};

TEST_P(FormUrlencode, EncodesFieldsInOrder) {
  EXPECT_EQ(form_urlencode(GetParam().fields), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormUrlencode,
    testing::Values(
        FormCase{"no fields", {}, ""},
        FormCase{"order kept, integers as given",
                 {{"user_id", "42"}, {"coin", "-7"}, {"a", ""}},
                 "user_id=42&coin=-7&a="},
        FormCase{"UTF-8 bytes", {{"name", "\xC3\xA9t\xC3\xA9"}}, "name=%C3%A9t%C3%A9"},
        FormCase{"separators inside values", {{"q", "a b&c=d"}}, "q=a+b%26c%3Dd"},
        FormCase{"names are encoded too", {{"a b", "1"}}, "a+b=1"},
        FormCase{"unreserved bytes stay",
                 {{"k", "AZaz09*-._"}}, "k=AZaz09*-._"},
        FormCase{"everything else is uppercase hex",
                 {{"k", "~+/%\n"}}, "k=%7E%2B%2F%25%0A"},
        FormCase{"zero byte", {{"k", std::string("a\0b", 3)}}, "k=a%00b"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, so "UTF-8 bytes" runs as
      // UTF_8_bytes. Two descriptions must not become equal this way, because test names have to
      // be unique.
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace bv::platform
