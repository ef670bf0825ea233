/*
 * Listens for the banner's height from creation on and sets the node's lower offset from it: 150
 * gives 160.
 */
#include "ads/ads_safe_area.h"

#include "ads/ads_manager.h"
#include "engine/node.h"

namespace bv {

void AdsSafeArea::on_create() {
  banner_ = AdsManager::AdBannerSafeArea(scene()).attach([this](float height) { AdBannerSafeArea(height); });
}

void AdsSafeArea::AdBannerSafeArea(float height) { node().rect.offset_min = {0, height + 10}; }

}  // namespace bv
