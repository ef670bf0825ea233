#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bv::server {

// A player's account as stored. `completion_pace` paces its paid level completions: the moment
// (Unix milliseconds) by which those paid so far would have been paid one interval apart; 0 for
// a new account.
struct Account {
  std::int32_t user_id = 0;
  std::string device_id;
  std::int64_t coins = 0;
  std::string signup_time;
  std::int64_t completion_pace = 0;
};

// The daily reward of one calendar day: the prize drawn for it and whether it was taken.
struct DailyState {
  std::int64_t day = 0;
  std::int32_t reward_count = 0;
  bool checked_in = false;
};

// The VIP spin: when it is next available and the prize it will give.
struct VipState {
  std::int64_t available_at = 0;
  std::int32_t reward_count = 0;
};

enum class PrizeSource { Daily, Vip };

// A prize the service awarded: what the wheel showed (`reward_count`), what it is (`kind`, a
// protocol::WinItems number, and `amount`), and whether it was claimed.
struct Award {
  std::int64_t award_id = 0;
  PrizeSource source = PrizeSource::Daily;
  std::int32_t reward_count = 0;
  std::int32_t kind = 0;
  std::int32_t amount = 0;
  std::int64_t awarded_at = 0;
  bool claimed = false;
};

// A play: one question set handed out, paid once: when the ledger has its Level entry (or, for
// a play paid before the ledger began, when it was marked paid then).
struct Play {
  std::int64_t play_id = 0;
  std::int32_t sub_level_id = 0;
  std::int64_t started_at = 0;
  bool paid = false;
};

// Every coin movement of an account, and the items bought or claimed with it, is one entry.
// An entry with a key is the answer to an operation the game may send again (a purchase id,
// an award id, a play id): a repeat finds it and answers as the first time.
enum class LedgerKind {
  Opening,   // the balance an account had when the ledger began
  Signup,    // the starting coins
  Purchase,  // coins spent (MINUS), `item` the PurchaseItem bought (0: none), `amount` of it
  Prize,     // a prize claimed, `item` its WinItems kind, `amount` of it, coins if COIN
  Level,     // a level completion paid, `item` the sub level
};

struct LedgerEntry {
  std::int32_t user_id = 0;
  LedgerKind kind = LedgerKind::Opening;
  std::string key;           // empty: an operation without a key (the store gives it one of its own)
  std::int64_t coins = 0;    // the change to the balance
  std::int32_t item = 0;
  std::int32_t amount = 0;
  std::int64_t balance = 0;  // after the entry
  std::int64_t created_at = 0;
};

// A login session kept in the store, found by the hash of its token.
struct StoredSession {
  std::int32_t user_id = 0;
  std::int64_t last_used = 0;
};

// Whether a question is handed out: served, withheld after reports of several accounts, or
// withheld by an operator.
enum class QuestionStatus { Served, Quarantined, Retired };

// What the store knows of one question, for the version of it whose digest it names
// (content_digest of the pack's question): a question whose content changed starts afresh.
struct QuestionState {
  std::int32_t que_id = 0;
  std::int64_t digest = 0;
  std::int64_t reports = 0;  // accounts' reports counted since it was last restored
  QuestionStatus status = QuestionStatus::Served;
  std::int64_t changed_at = 0;
};

// One account's report of one question (of the version the digest names), found by the
// account and its report id, or by the account and the question.
struct QuestionReport {
  std::int32_t user_id = 0;
  std::int32_t que_id = 0;
  std::int64_t digest = 0;
  std::int32_t reason = 0;  // a protocol::ReportReason number
  std::string report_id;
  std::int64_t reported_at = 0;
  bool judged = false;  // an operator restored the question since
};

// How many reports a question has of one reason, for the operators.
struct ReportTally {
  std::int32_t que_id = 0;
  std::int64_t digest = 0;
  std::int32_t reason = 0;
  bool judged = false;
  std::int64_t count = 0;
  std::int64_t last_at = 0;
};

// One question's first answer in a completed play, counted into its measured difficulty.
struct AnswerCount {
  std::int32_t que_id = 0;
  std::int64_t digest = 0;
  bool first_right = false;
  bool bomb = false;
  bool pass = false;
};

// A question's answers so far, of the version the digest names.
struct QuestionCounts {
  std::int32_t que_id = 0;
  std::int64_t digest = 0;
  std::int64_t answers = 0;
  std::int64_t first_right = 0;
  std::int64_t bombs = 0;
  std::int64_t passes = 0;
};

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A play's id: its sub level and its number among the user's plays of that sub level.
std::int64_t play_id_of(std::int32_t sub_level_id, std::int64_t serial);
std::int32_t sub_level_of_play(std::int64_t play_id);

// How the stores write these down: "daily", "vip"; "opening", "signup", "purchase", ...
std::string_view source_name(PrizeSource source);
std::string_view kind_name(LedgerKind kind);
std::string_view status_name(QuestionStatus status);  // "served", "quarantined", "retired"
std::optional<QuestionStatus> status_of(std::string_view name);

// The operations of one transaction. Everything done through one StoreTx commits together
// or not at all.
class StoreTx {
 public:
  virtual ~StoreTx() = default;

  virtual std::optional<Account> find_user(std::int32_t user_id) = 0;
  virtual std::optional<Account> find_device(std::string_view device_id) = 0;
  virtual Account create_user(std::string_view device_id, std::string_view signup_time, std::int64_t coins,
                              std::int64_t now) = 0;
  // Writes the account's coins and completion pace.
  virtual void save_account(const Account& account) = 0;

  // Sub levels the user has completed at least once; mark_completed keeps the first time.
  virtual std::vector<std::int32_t> completed(std::int32_t user_id) = 0;
  virtual void mark_completed(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) = 0;
  // A play starts with each question set handed out; it is unpaid until its completion is
  // accepted. A user has at most one play per sub level: a new set replaces the last one, and
  // has a new id. An id names one play of one user, never used again for another of theirs.
  virtual std::int64_t start_play(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) = 0;
  // The user's play of the sub level; the user's play of that id while it is the sub level's
  // play (nothing once a new set replaced it).
  virtual std::optional<Play> current_play(std::int32_t user_id, std::int32_t sub_level_id) = 0;
  virtual std::optional<Play> find_play(std::int32_t user_id, std::int64_t play_id) = 0;

  virtual std::optional<DailyState> daily(std::int32_t user_id, std::int64_t day) = 0;
  virtual void save_daily(std::int32_t user_id, const DailyState& state) = 0;
  virtual std::optional<VipState> vip(std::int32_t user_id) = 0;
  virtual void save_vip(std::int32_t user_id, const VipState& state) = 0;

  // Prizes the service awarded, each claimed once: owed until mark_claimed, or claimed at once
  // when `award.claimed` is set (a prize the game credits itself). Returns the new award's id;
  // `award.award_id` is not read.
  virtual std::int64_t add_award(std::int32_t user_id, const Award& award, std::int64_t now) = 0;
  virtual std::optional<Award> find_award(std::int32_t user_id, std::int64_t award_id) = 0;
  // The oldest owed coin prize of exactly `coins`, for a PLUS coin update without an award id.
  virtual std::optional<Award> owed_coin_award(std::int32_t user_id, std::int32_t coins) = 0;
  // Owed prizes, oldest first.
  virtual std::vector<Award> owed_awards(std::int32_t user_id) = 0;
  virtual void mark_claimed(std::int64_t award_id, std::int64_t now) = 0;

  // The ledger. add_entry refuses (StoreError) a second entry of the same user, kind and key.
  virtual void add_entry(const LedgerEntry& entry) = 0;
  virtual std::optional<LedgerEntry> find_entry(std::int32_t user_id, LedgerKind kind, std::string_view key) = 0;

  // Sessions kept in the store (when several processes share it), by the hash of the token.
  virtual void add_session(std::string_view token_hash, std::int32_t user_id, std::int64_t now) = 0;
  virtual std::optional<StoredSession> find_session(std::string_view token_hash) = 0;
  virtual void touch_session(std::string_view token_hash, std::int64_t now) = 0;
  // Drops every session last used at or before `expired_at`, and the user's sessions beyond
  // the `keep` used most recently.
  virtual void trim_sessions(std::int32_t user_id, std::int64_t keep, std::int64_t expired_at) = 0;
  // Sessions last used after `expired_at`.
  virtual std::int64_t live_sessions(std::int64_t expired_at) = 0;
  // Drops the `count` sessions unused longest.
  virtual void drop_least_used_sessions(std::int64_t count) = 0;

  // Reports of questions. An account has one report per question: save_report replaces its
  // report of the question (of an earlier version of it). judge_reports marks every report of
  // the question judged (an operator restored it).
  virtual std::optional<QuestionReport> find_report(std::int32_t user_id, std::string_view report_id) = 0;
  virtual std::optional<QuestionReport> report_of(std::int32_t user_id, std::int32_t que_id) = 0;
  virtual void save_report(const QuestionReport& report) = 0;
  virtual void judge_reports(std::int32_t que_id, std::int64_t now) = 0;
  // Every question's reports, counted by version, reason and whether judged.
  virtual std::vector<ReportTally> report_tallies() = 0;
  // A question's state; in a write, reports of one question from several accounts take turns
  // from here on, so none of them is lost.
  virtual std::optional<QuestionState> question_state(std::int32_t que_id) = 0;
  virtual void save_question_state(const QuestionState& state) = 0;
  // The questions not served (quarantined or retired), of whatever version.
  virtual std::vector<QuestionState> withheld_questions() = 0;
  // Counts first answers of a completed play of the user (its questions once each); a count
  // of another version of a question starts afresh.
  virtual void add_answers(std::int32_t user_id, const std::vector<AnswerCount>& answers) = 0;
  // Every question's answers so far, by version.
  virtual std::vector<QuestionCounts> question_counts() = 0;
};

// How much of a store's pool is in use, for the operators' metrics.
struct StoreUse {
  std::size_t connections = 0;  // open now
  std::size_t busy = 0;         // in a transaction now
  std::uint64_t commits = 0;    // write transactions committed (a batch counts once)
  std::uint64_t writes = 0;     // write() calls committed or failed
};

// The service's storage. write() runs `work` as one transaction that no other write of the
// same user interleaves with, so read-modify-write sequences never lose an update; it
// returns once the write is durable. An exception from `work` undoes everything it did and
// propagates. read() gives a consistent snapshot and never waits for a write.
class Store {
 public:
  virtual ~Store() = default;
  virtual void write(const std::function<void(StoreTx&)>& work) = 0;
  virtual void read(const std::function<void(StoreTx&)>& work) = 0;
  [[nodiscard]] virtual StoreUse use() const = 0;
};

}  // namespace bv::server
