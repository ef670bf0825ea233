#pragma once
// What the game asks of the second ad network's SDK: placements that can be ready, shown and
// finished. Its callbacks come on the frame thread.
#include <memory>
#include <string>

namespace bv::platform::orvane_ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// The four callbacks, in the SDK's slot order.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnOrvaneAdsReady(const std::string& placementId) = 0;
  virtual void OnOrvaneAdsDidError(const std::string& message) = 0;
  virtual void OnOrvaneAdsDidStart(const std::string& placementId) = 0;
  virtual void OnOrvaneAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class Ads {
 public:
  virtual ~Ads() = default;
  // A listener that is gone is skipped.
  virtual void add_listener(std::weak_ptr<Listener> listener) = 0;
  virtual void initialize(const std::string& game_id, bool test_mode) = 0;
  [[nodiscard]] virtual bool is_ready(const std::string& placement_id) const = 0;
  virtual void show(const std::string& placement_id) = 0;
};

// The name of a result, for logs: "Failed", "Skipped", "Finished".
const char* name_of(ShowResult result);

}  // namespace bv::platform::orvane_ads
