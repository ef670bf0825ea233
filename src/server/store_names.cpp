#include "server/store.h"

namespace bv::server {

// A play id is its sub level in the high 32 bits and its serial, the count of the user's plays
// of that sub level, in the low ones: unique per user without a counter of its own to write.
std::int64_t play_id_of(std::int32_t sub_level_id, std::int64_t serial) {
  return static_cast<std::int64_t>(sub_level_id) * (std::int64_t{1} << 32) + serial;
}

std::int32_t sub_level_of_play(std::int64_t play_id) { return static_cast<std::int32_t>(play_id >> 32); }

std::string_view source_name(PrizeSource source) { return source == PrizeSource::Daily ? "daily" : "vip"; }

std::string_view kind_name(LedgerKind kind) {
  switch (kind) {
    case LedgerKind::Opening: return "opening";
    case LedgerKind::Signup: return "signup";
    case LedgerKind::Purchase: return "purchase";
    case LedgerKind::Prize: return "prize";
    case LedgerKind::Level: return "level";
  }
  throw StoreError("storage: unknown ledger kind");
}

std::string_view status_name(QuestionStatus status) {
  switch (status) {
    case QuestionStatus::Served: return "served";
    case QuestionStatus::Quarantined: return "quarantined";
    case QuestionStatus::Retired: return "retired";
  }
  throw StoreError("storage: unknown question status");
}

std::optional<QuestionStatus> status_of(std::string_view name) {
  for (const QuestionStatus s : {QuestionStatus::Served, QuestionStatus::Quarantined, QuestionStatus::Retired}) {
    if (status_name(s) == name) return s;
  }
  return std::nullopt;
}

}  // namespace bv::server
