/*
 * Gives a show result as fixed text; a value outside the enumerators gives "Unknown".
 */
#include "platform/ads/orvane_ads.h"

namespace bv::platform::orvane_ads {

const char* name_of(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Unknown";
}

}  // namespace bv::platform::orvane_ads
