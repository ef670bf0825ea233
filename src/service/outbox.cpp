/*
 * Stores the unanswered operations as one JSON list under a single preference key and reads that
 * list afresh on each call, holding no copy in memory. Adding and settling each run read, change
 * and write inside one store transaction, while the queries only read, though any read may move a
 * damaged list aside. Operations are matched by kind and key alone, so a difference in the other
 * fields does not make a second entry.
 */
#include "service/outbox.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"

namespace bv {

namespace {

using nlohmann::json;

using Kind = PendingOperation::Kind;

// A new Kind needs a row here: without one, kind_name stores it as "purchase" and it comes back as
// a purchase.
constexpr std::pair<Kind, const char*> kKindNames[] = {
    {Kind::Purchase, "purchase"},
    {Kind::PrizeClaim, "prize_claim"},
    {Kind::LevelAward, "level_award"},
    {Kind::QuestionReport, "question_report"}};

const char* kind_name(Kind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "purchase";
}

Kind kind_named(const std::string& name) {
  for (const auto& [k, known] : kKindNames)
    if (name == known) return k;
  // Caught per entry in Outbox::read, so an unknown kind costs only its own entry and not the
  // list.
  throw std::invalid_argument("unknown kind \"" + name + "\"");
}

json to_json(const PendingOperation& op) {
  json out = {{"kind", kind_name(op.kind)}, {"key", op.key},       {"item", op.item},         {"coin", op.coin},
              {"amount", op.amount},        {"prize_kind", op.prize_kind}, {"award_id", op.award_id},
              {"main_level", op.main_level}, {"sub_level", op.sub_level}, {"play_id", op.play_id}};
  // Written only when set, so that absent answers and an empty answer text remain different after
  // reading back.
  if (op.answers) out["answers"] = *op.answers;
  if (op.kind == Kind::QuestionReport) {
    out["que_id"] = op.que_id;
    out["reason"] = op.reason;
  }
  return out;
}

// Throws json::exception for an entry that is not one.
PendingOperation from_json(const json& j) {
  PendingOperation op;
  op.kind = kind_named(j.at("kind").get<std::string>());
  op.key = j.at("key").get<std::string>();
  // Only kind and key are required. The fields read with a default may be missing, but one that is
  // present with an unusable type still throws and the entry is left out.
  op.item = j.value("item", 0);
  op.coin = j.value("coin", 0);
  op.amount = j.value("amount", 0);
  op.prize_kind = j.value("prize_kind", 0);
  op.award_id = j.value("award_id", std::int64_t{0});
  op.main_level = j.value("main_level", 0);
  op.sub_level = j.value("sub_level", 0);
  op.play_id = j.value("play_id", std::int64_t{0});
  // Kept by this version on; an older entry has none.
  if (j.contains("answers")) op.answers = j.at("answers").get<std::string>();
  op.que_id = j.value("que_id", 0);
  op.reason = j.value("reason", 0);
  return op;
}

}  // namespace

std::vector<PendingOperation> Outbox::read() {
  const std::optional<std::string> text = store_.find_string(store_key);
  if (!text) return {};
  std::vector<PendingOperation> ops;
  try {
    const json list = json::parse(*text);
    if (!list.is_array()) throw std::invalid_argument("not a list");
    for (const json& entry : list) {
      try {
        ops.push_back(from_json(entry));
      } catch (const std::exception& e) {
        log_.error(std::string("Outbox : an entry that is not an operation is left out (") + e.what() + "): " + entry.dump());
      }
    }
  } catch (const std::exception& e) {
    // Kept aside for whoever looks into it; the game goes on with an empty outbox.
    log_.error(std::string("Outbox : the stored list cannot be read (") + e.what() + "); moved to " +
               std::string(damaged_key));
    // Copied before the original is deleted, so a stop between the two steps leaves the text under
    // at least one key.
    store_.set_string(damaged_key, *text);
    store_.delete_key(store_key);
    return {};
  }
  return ops;
}

void Outbox::write(const std::vector<PendingOperation>& ops) {
  // A missing key and an empty list mean the same to read, so nothing is stored for an empty
  // outbox.
  if (ops.empty()) {
    store_.delete_key(store_key);
    return;
  }
  json list = json::array();
  for (const auto& op : ops) list.push_back(to_json(op));
  store_.set_string(store_key, list.dump());
}

std::vector<PendingOperation> Outbox::pending() { return read(); }

bool Outbox::holds(const PendingOperation& op) {
  const auto ops = read();
  return std::any_of(ops.begin(), ops.end(), [&](const PendingOperation& o) { return o.same_key(op); });
}

bool Outbox::add(const PendingOperation& op) {
  bool added = false;
  store_.atomically([&] {
    auto ops = read();
    // Checked inside the transaction, together with the write it guards. The operation kept first
    // stays as it is, and the early return leaves `added` false.
    if (std::any_of(ops.begin(), ops.end(), [&](const PendingOperation& o) { return o.same_key(op); })) return;
    ops.push_back(op);
    write(ops);
    added = true;
  });
  return added;
}

bool Outbox::settle(const PendingOperation& op, const std::function<void()>& credit) {
  bool settled = false;
  store_.atomically([&] {
    auto ops = read();
    const auto it = std::find_if(ops.begin(), ops.end(), [&](const PendingOperation& o) { return o.same_key(op); });
    if (it == ops.end()) return;
    ops.erase(it);
    // Runs before the list is written, so if it throws, the write is never reached. It must not
    // add to or settle in this outbox: the write below would replace that change with the list
    // read earlier.
    if (credit) credit();
    write(ops);
    settled = true;
  });
  return settled;
}

std::string new_purchase_id() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device());
  std::string id = "p-";
  for (int half = 0; half < 2; ++half) {
    std::uint64_t word = bits();
    // Sixteen digits of four bits use up one 64-bit word, lowest bits first: a word ending in 0x3a
    // begins with "a3". Two words make the 32 digits.
    for (int i = 0; i < 16; ++i, word >>= 4) id += kHex[word & 0xf];
  }
  return id;
}

}  // namespace bv
