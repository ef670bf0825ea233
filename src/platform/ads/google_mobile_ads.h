#pragma once
// What the game asks of the Google mobile ads SDK. A phone build puts the real SDK behind this;
// the desktop has a simulated network (ads/simulated/). Events may be raised on a thread of the
// SDK's own: whoever receives them hands them to the frame thread.
#include <functional>
#include <memory>
#include <string>

namespace bv::platform::google_ads {

// Every load sends an empty request: no keywords, no test devices, no extras.
struct AdRequest {};

struct AdSize {
  int width = 320;
  int height = 50;
};
inline constexpr AdSize kStandardBanner{320, 50};

enum class AdPosition { Bottom };

// The events of a banner view and of an interstitial.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leaving_application;
};

// The events of the shared rewarded video.
struct RewardedEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void(double amount, const std::string& type)> rewarded;
  std::function<void()> closed;
  std::function<void()> leaving_application;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
  [[nodiscard]] virtual float height_in_pixels() const = 0;
};

class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void load(const AdRequest& request) = 0;
  [[nodiscard]] virtual bool is_loaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // The one set of handlers of the shared object; a later call replaces it.
  virtual void set_events(RewardedEvents events) = 0;
  virtual void load(const AdRequest& request, const std::string& ad_unit_id) = 0;
  [[nodiscard]] virtual bool is_loaded() const = 0;
  virtual void show() = 0;
};

class MobileAds {
 public:
  virtual ~MobileAds() = default;
  virtual void initialize(std::function<void()> done) = 0;
  [[nodiscard]] virtual std::unique_ptr<BannerView> create_banner(const std::string& ad_unit_id, AdSize size,
                                                                  AdPosition position, AdEvents events) = 0;
  [[nodiscard]] virtual std::unique_ptr<Interstitial> create_interstitial(const std::string& ad_unit_id, AdEvents events) = 0;
  // The SDK's single shared rewarded-video object.
  [[nodiscard]] virtual RewardedVideo& rewarded_video() = 0;
};

}  // namespace bv::platform::google_ads
