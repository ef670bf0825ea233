#include "server/store.h"

namespace bv::server {

std::string_view source_name(PrizeSource source) { return source == PrizeSource::Daily ? "daily" : "vip"; }

std::string_view kind_name(LedgerKind kind) {
  switch (kind) {
    case LedgerKind::Opening: return "opening";
    case LedgerKind::Signup: return "signup";
    case LedgerKind::Purchase: return "purchase";
    case LedgerKind::Prize: return "prize";
    case LedgerKind::Level: return "level";
  }
  throw StoreError("storage: unknown ledger kind");
}

}  // namespace bv::server
