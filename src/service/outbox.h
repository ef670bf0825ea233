#pragma once
// The operations of the ledger the service has not answered yet, kept in the preference store
// (key "Outbox", one JSON list) so that they survive a kill and are sent again at the next
// start. Each is keyed as the service keys it (a purchase id the game made, a prize's award id,
// the id of the play a level award completes, a question report's id), so sending one again is
// harmless: the service answers a copy with its first answer.
//
// What an answer gives the device (the item bought, a prize's bombs) is credited in the same
// store transaction that takes the operation out (`settle`), so it lands exactly once: a kill
// before the transaction ends leaves both as they were, and a second copy of the game on the
// same store finds the operation settled already.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv::engine {
class Log;
class Prefs;
}  // namespace bv::engine

namespace bv {

struct PendingOperation {
  enum class Kind { Purchase, PrizeClaim, LevelAward, QuestionReport };
  Kind kind = Kind::Purchase;
  // purchase: the purchase id; prize claim: the award id in decimal; level award: the play id
  // in decimal; question report: the report id
  std::string key;
  std::int32_t item = 0;        // purchase: the item (PurchaseItem)
  std::int32_t coin = 0;        // purchase: its price in coins
  std::int32_t amount = 0;      // how many the offer or the prize gives
  std::int32_t prize_kind = 0;  // prize claim: WinItems
  std::int64_t award_id = 0;    // prize claim
  std::int32_t main_level = 0;  // level award: the sub level completed
  std::int32_t sub_level = 0;
  std::int64_t play_id = 0;     // level award
  std::optional<std::string> answers{};  // level award: how the play's questions went (answer_batch_text)
  std::int32_t que_id = 0;      // question report: the question and the reason's number
  std::int32_t reason = 0;

  friend bool operator==(const PendingOperation&, const PendingOperation&) = default;
  [[nodiscard]] bool same_key(const PendingOperation& other) const { return kind == other.kind && key == other.key; }
};

class Outbox {
 public:
  static constexpr std::string_view store_key = "Outbox";
  // Where a stored list that cannot be read is moved to, so nothing stored is overwritten.
  static constexpr std::string_view damaged_key = "Outbox.damaged";

  Outbox(engine::Prefs& store, engine::Log& log) : store_(store), log_(log) {}

  // Oldest first.
  [[nodiscard]] std::vector<PendingOperation> pending();
  [[nodiscard]] bool holds(const PendingOperation& op);
  // Keeps `op` until it is settled; false when an operation of its key is kept already.
  bool add(const PendingOperation& op);
  // Runs `credit` and takes `op` out, in one transaction of the store. Runs nothing and says
  // false when `op` is no longer kept (settled by another copy of the game).
  bool settle(const PendingOperation& op, const std::function<void()>& credit);

 private:
  // Moves a list that cannot be read aside.
  [[nodiscard]] std::vector<PendingOperation> read();
  void write(const std::vector<PendingOperation>& ops);

  engine::Prefs& store_;
  engine::Log& log_;
};

// A new purchase id: "p-" and 32 random hexadecimal digits.
std::string new_purchase_id();

}  // namespace bv
