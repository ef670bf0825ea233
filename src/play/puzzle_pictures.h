#pragma once
// The puzzles' pictures, shipped among the game's assets and read by the mode from the data
// folder's "QuizGame" folder. A picture missing there is copied in (written under a temporary
// name and renamed, so no half-written file ever carries its name); a file already there is
// left alone.
#include <filesystem>
#include <vector>

#include "engine/log.h"
#include "play/alphabate_entity.h"

namespace bv {

// Copies <from>/<IMGName>.png to <to>/<IMGName>.png for every puzzle whose picture `to` lacks;
// each picture that cannot be copied is logged, and the rest are copied all the same. Gives the
// number copied.
std::size_t copy_missing_pictures(const std::filesystem::path& from, const std::filesystem::path& to,
                                  const std::vector<AlphabateEntity>& puzzles, engine::Log& log);

}  // namespace bv
