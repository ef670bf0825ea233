#pragma once
// A stand-in game service on loopback for the level lists: scripted answers per endpoint (the
// last one repeats), pictures for every name, and the order of every request it received with
// its form. An answer or a picture can be held back, and a picture given a size of its own, so
// a test can tell which one landed where.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "http/loopback_server.h"

namespace bv::test {

struct Received {
  std::string path;  // "main_levels", "sub_levels", ...
  std::string form;
};

class ListService {
 public:
  ListService();

  // Answers of /api/<endpoint> in order; the last one repeats. Unset endpoints answer "{}".
  void answer(const std::string& endpoint, std::vector<std::string> answers);
  // The first answer of /api/<endpoint> waits `delay` before it goes out.
  void hold_first(const std::string& endpoint, std::chrono::milliseconds delay);
  // The picture <name> is `size` pixels square (64 otherwise) and waits `delay`.
  void picture_of(const std::string& name, int size, std::chrono::milliseconds delay);
  [[nodiscard]] std::string api_link() const { return server_.url("/api/"); }
  [[nodiscard]] std::string picture(const std::string& name) const { return server_.url("/pictures/" + name + ".png"); }
  [[nodiscard]] std::vector<Received> received() const;
  [[nodiscard]] int count(const std::string& endpoint) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::string>> answers_;
  std::map<std::string, std::size_t> next_;
  std::map<std::string, std::chrono::milliseconds> held_first_;
  struct Picture {
    int size;
    std::chrono::milliseconds delay;
  };
  std::map<std::string, Picture> pictures_;
  std::vector<Received> received_;
  LoopbackServer server_;
};

// A list answer of levels named `names`, with pictures from `service`.
std::string main_levels(const ListService& service, const std::vector<std::string>& names, int success = 1);
// A sub level answer: names with their locks.
std::string sub_levels(const ListService& service, const std::vector<std::pair<std::string, int>>& levels, int first_id = 101);

}  // namespace bv::test
