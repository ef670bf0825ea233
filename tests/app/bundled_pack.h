#pragma once
// Reading the bundled content pack, for tests that play its questions by their answers.
#include <string>

#include <nlohmann/json.hpp>

namespace bv::test {

// The level file of the bundled pack with this level id; empty when none has it.
nlohmann::json pack_level(int id);

// An option of the question that is not its right answer.
std::string wrong_option(const nlohmann::json& question);

}  // namespace bv::test
