#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bv::server {

// A player's account as stored.
struct Account {
  std::int32_t user_id = 0;
  std::string device_id;
  std::int64_t coins = 0;
  std::string signup_time;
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

// What finishing a play found: the play paid now, one paid before, or no play at all.
enum class PlayEnd { PaidNow, PaidBefore, NoPlay };

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operations of one transaction. Everything done through one StoreTx commits together
// or not at all.
class StoreTx {
 public:
  virtual ~StoreTx() = default;

  virtual std::optional<Account> find_user(std::int32_t user_id) = 0;
  virtual std::optional<Account> find_device(std::string_view device_id) = 0;
  virtual Account create_user(std::string_view device_id, std::string_view signup_time, std::int64_t coins,
                              std::int64_t now) = 0;
  virtual void set_coins(std::int32_t user_id, std::int64_t coins) = 0;

  // Sub levels the user has completed at least once.
  virtual std::vector<std::int32_t> completed(std::int32_t user_id) = 0;
  virtual void mark_completed(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) = 0;
  // A play starts with each question set handed out; it is unpaid until its completion is
  // accepted. A user has at most one play per sub level: a new set replaces the last one.
  virtual void start_play(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) = 0;
  // Marks the sub level's play paid, unless it was paid before or there is none.
  virtual PlayEnd finish_play(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) = 0;

  virtual std::optional<DailyState> daily(std::int32_t user_id, std::int64_t day) = 0;
  virtual void save_daily(std::int32_t user_id, const DailyState& state) = 0;
  virtual std::optional<VipState> vip(std::int32_t user_id) = 0;
  virtual void save_vip(std::int32_t user_id, const VipState& state) = 0;

  // Coin prizes the service awarded, claimable once each by a PLUS coin update.
  virtual void add_prize(std::int32_t user_id, PrizeSource source, std::int32_t coins, std::int64_t now) = 0;
  // Claims the oldest unclaimed prize of exactly `coins`; false when there is none.
  virtual bool claim_prize(std::int32_t user_id, std::int32_t coins, std::int64_t now) = 0;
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
