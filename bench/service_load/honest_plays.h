#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "load_runner.h"
#include "service/protocol/answer_batch.h"
#include "service_scenarios.h"

namespace bv::load {

struct HonestPlays {
  int connections = 32;
  int accounts_per_connection = 600;
  // A play is completed only once it has lasted this long (the service pays a play of a
  // question set after a second per question by default).
  std::chrono::milliseconds play_time{0};
  bool play_ids = false;  // complete with the question set's play id, or by sub level as before
  // Sent with every completion: how each question of the play went (none: as before).
  std::optional<protocol::AnswerBatch> answers;
};

// Each connection plays for a ring of accounts of its own: an operation completes the play of
// the ring's next account, which has lasted its play time by then, and starts that account's
// next play (a question set): one pair of requests, as the level complete load counts them.
// Accounts log in and start their first plays here, before the load; this returns once the
// first plays have lasted their time.
class HonestPlayLoad {
 public:
  HonestPlayLoad(const std::string& base_url, LevelChoice level, const HonestPlays& plays);
  ~HonestPlayLoad();
  HonestPlayLoad(const HonestPlayLoad&) = delete;
  HonestPlayLoad& operator=(const HonestPlayLoad&) = delete;

  const std::vector<Operation>& operations() const { return operations_; }
  // Operations that had to wait for their play to last its time: the ring was too short for
  // the rate, and the load measured the waiting instead of the service.
  std::size_t waits() const;

  struct Ring;

 private:
  std::vector<std::unique_ptr<Ring>> rings_;
  std::vector<Operation> operations_;
};

// The ids of the questions in the sub level's set, asked with a login of its own.
std::vector<std::int32_t> question_ids(const std::string& base_url, LevelChoice level);

}  // namespace bv::load
