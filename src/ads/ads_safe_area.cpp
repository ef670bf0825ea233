#include "ads/ads_safe_area.h"

#include "ads/ads_manager.h"
#include "engine/node.h"

namespace bv {

void AdsSafeArea::on_create() {
  AdsManager::AdBannerSafeArea().attach({this, 1}, [this](float height) { AdBannerSafeArea(height); });
}

// Detached when destroyed, so a later banner never reaches a node that is gone.
AdsSafeArea::~AdsSafeArea() { AdsManager::AdBannerSafeArea().detach_owner(this); }

void AdsSafeArea::AdBannerSafeArea(float height) { node().rect.offset_min = {0, height + 10}; }

}  // namespace bv
