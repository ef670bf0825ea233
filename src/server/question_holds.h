#pragma once
// The questions withheld from their sets (quarantined or retired), as the store has them. What
// is held is read again once it is older than the check interval, so that reports and an
// operator's restore made through another process show here within that time.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "server/service_clock.h"
#include "server/store.h"

namespace bv::server {

class QuestionHolds {
 public:
  // Question id -> digest of the version withheld: an edited question is served again.
  using Withheld = std::unordered_map<std::int32_t, std::int64_t>;
  struct View {
    std::shared_ptr<const Withheld> withheld;
    std::uint64_t generation = 0;  // changes whenever the withheld questions do
    bool holds(std::int32_t que_id, std::int64_t digest) const;
  };

  QuestionHolds(Store& store, const Clock& clock, std::int64_t check_s);

  View current();
  // This process changed what is withheld: read it again at the next use.
  void changed();

 private:
  Store& store_;
  const Clock& clock_;
  std::int64_t check_s_;
  std::mutex mutex_;
  View view_;
  std::int64_t read_at_ = 0;
  bool stale_ = true;
};

}  // namespace bv::server
