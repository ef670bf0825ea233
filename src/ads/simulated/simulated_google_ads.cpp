/*
 * Plays interstitials and rewarded videos on the shared house ad card and banners on the shared
 * strip. Each ad owns a slot: a load fills it after the network's latency, a successful show
 * empties it, and the caller must load again before the next show. Handlers are handed to the
 * event thread instead of being called inside load or show. The ads share ownership of the network
 * and the event thread, so both last as long as an ad needs them.
 */
#include "ads/simulated/simulated_google_ads.h"

#include "engine/node.h"

namespace bv::ads {

namespace google = platform::google_ads;

namespace {

// What every simulated Google ad holds: its network, the thread it raises events on, its slot.
struct GoogleAd {
  std::shared_ptr<SimulatedNetwork> network;
  std::shared_ptr<EventThread> events;
  std::shared_ptr<AdSlot> slot = std::make_shared<AdSlot>();

  GoogleAd(std::shared_ptr<SimulatedNetwork> n, std::shared_ptr<EventThread> e) : network(std::move(n)), events(std::move(e)) {}
  GoogleAd(GoogleAd&&) = default;
  GoogleAd& operator=(GoogleAd&&) = default;
  // A move leaves the source's slot null, so the check lets a moved-from temporary die without
  // touching the slot its new owner uses. For the real owner, clearing alive makes a load still
  // pending end without a callback.
  ~GoogleAd() {
    if (slot) slot->alive = false;
  }

  // Loads the slot; raises `loaded` or `failed_to_load` on the event thread.
  template <class Events>
  void load(const SimulatedKind& kind, const Events& handlers) {
    // The callback holds its own copies of the slot, thread and handlers and never this, because
    // the ad may be gone when it runs. A load therefore reports to the handlers that were set when
    // it began.
    network->load(slot, kind, [slot = slot, events = events, loaded = handlers.loaded, failed = handlers.failed_to_load](bool filled) {
      if (filled) {
        slot->loaded = true;
        events->raise(loaded);
      } else if (failed) {
        // The wrapper calls failed itself, and calling an empty std::function throws, hence the
        // test before it is queued.
        events->raise([failed] { failed("No fill"); });
      }
    });
  }

  // A loaded ad while the card is free; a show that fails to start drops the ad.
  [[nodiscard]] bool ready(const SimulatedKind& kind) const {
    // Not a pure query, although const: each call on a loaded ad with a free card draws
    // fails_to_show again. With 0.25, a draw of 0.1 clears loaded, and the ad stays unready until
    // the next load.
    if (!slot->loaded || network->free_card() == nullptr) return false;
    if (network->chance(kind.fails_to_show)) slot->loaded = false;
    return slot->loaded;
  }
};

class SimulatedInterstitial : public google::Interstitial {
 public:
  SimulatedInterstitial(GoogleAd ad, google::AdEvents events) : ad_(std::move(ad)), events_(std::move(events)) {}

  void load(const google::AdRequest&) override { ad_.load(ad_.network->settings().interstitial, events_); }
  [[nodiscard]] bool is_loaded() const override { return ad_.ready(ad_.network->settings().interstitial); }
  void show() override {
    HouseAdCard* card = ad_.network->free_card();
    if (!ad_.slot->loaded || card == nullptr) return;
    const SimulatedKind& kind = ad_.network->settings().interstitial;
    HouseAdPlan plan;
    plan.network = ad_.network->name();
    plan.close_delay_s = kind.close_delay_s;
    plan.on_closed = [events = ad_.events, closed = events_.closed] { events->raise(closed); };
    // The slot is emptied only once the card has accepted the plan, so a refused show keeps the ad
    // and raises nothing.
    if (!card->Show(std::move(plan))) return;
    ad_.slot->loaded = false;
    ad_.events->raise(events_.opening);
  }
  void destroy() override { ad_.slot->loaded = false; }

 private:
  GoogleAd ad_;
  google::AdEvents events_;
};

class SimulatedRewardedVideo : public google::RewardedVideo {
 public:
  explicit SimulatedRewardedVideo(GoogleAd ad) : ad_(std::move(ad)) {}

  // Set the events before load and show: both copy the handlers they need, so a later change does
  // not reach a load or a card already under way.
  void set_events(google::RewardedEvents events) override { events_ = std::move(events); }
  void load(const google::AdRequest&, const std::string&) override { ad_.load(ad_.network->settings().rewarded, events_); }
  [[nodiscard]] bool is_loaded() const override { return ad_.ready(ad_.network->settings().rewarded); }
  void show() override {
    HouseAdCard* card = ad_.network->free_card();
    if (!ad_.slot->loaded || card == nullptr) return;
    const SimulatedKind& kind = ad_.network->settings().rewarded;
    const auto events = ad_.events;
    HouseAdPlan plan;
    plan.network = ad_.network->name();
    plan.rewarded = true;
    plan.close_delay_s = kind.close_delay_s;
    plan.length_s = kind.length_s;
    // The reward is a fixed 1.0 "coins", raised when the countdown ends and separately from
    // closed. The handler is tested first because the inner lambda calls it directly.
    plan.on_reward = [events, rewarded = events_.rewarded] {
      if (rewarded) events->raise([rewarded] { rewarded(1.0, "coins"); });
    };
    plan.on_closed = [events, closed = events_.closed] { events->raise(closed); };
    if (!card->Show(std::move(plan))) return;
    ad_.slot->loaded = false;
    events->raise(events_.opening);
    events->raise(events_.started);
  }

 private:
  GoogleAd ad_;
  google::RewardedEvents events_;
};

class SimulatedBannerView : public google::BannerView {
 public:
  SimulatedBannerView(GoogleAd ad, google::AdEvents events) : ad_(std::move(ad)), events_(std::move(events)) {}
  ~SimulatedBannerView() override { hide(); }

  void load(const google::AdRequest&) override { ad_.load(ad_.network->settings().banner, events_); }
  void show() override {
    // Needs a filled slot that has not been destroyed. The card plays no part here, so a banner
    // can show while a full-screen ad is up.
    if (auto strip = ad_.network->banner().lock(); strip && ad_.slot->alive && ad_.slot->loaded) strip->show();
  }
  void hide() override {
    if (auto strip = ad_.network->banner().lock()) strip->hide();
  }
  // Final for this view: with alive cleared, a pending or later load never reports and show does
  // nothing.
  void destroy() override {
    hide();
    ad_.slot->alive = false;
  }
  [[nodiscard]] float height_in_pixels() const override {
    auto strip = ad_.network->banner().lock();
    return strip ? strip->rect.size_delta().y : 0.0f;
  }

 private:
  GoogleAd ad_;
  google::AdEvents events_;
};

}  // namespace

SimulatedGoogleAds::SimulatedGoogleAds(SimulatedNetwork network)
    : network_(std::make_shared<SimulatedNetwork>(std::move(network))), events_(std::make_shared<EventThread>()) {
  // The one rewarded video lives as long as this object and is handed out by reference, unlike
  // banners and interstitials, which the caller owns.
  rewarded_ = std::make_unique<SimulatedRewardedVideo>(GoogleAd{network_, events_});
}

SimulatedGoogleAds::~SimulatedGoogleAds() = default;

void SimulatedGoogleAds::initialize(std::function<void()> done) { events_->raise(std::move(done)); }

std::unique_ptr<google::BannerView> SimulatedGoogleAds::create_banner(const std::string&, google::AdSize, google::AdPosition,
                                                                      google::AdEvents events) {
  return std::make_unique<SimulatedBannerView>(GoogleAd{network_, events_}, std::move(events));
}

std::unique_ptr<google::Interstitial> SimulatedGoogleAds::create_interstitial(const std::string&, google::AdEvents events) {
  return std::make_unique<SimulatedInterstitial>(GoogleAd{network_, events_}, std::move(events));
}

google::RewardedVideo& SimulatedGoogleAds::rewarded_video() { return *rewarded_; }

}  // namespace bv::ads
