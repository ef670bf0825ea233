#pragma once
// The key of one question report: "rq-<que_id>-" and 16 hex digits drawn from `random`. The
// question is part of it, so a key drawn twice (a restarted game with the same seed) names the
// same question and the service takes it as a repeat instead of refusing it.
#include <cstdint>
#include <random>

#include "service/protocol/operation_key.h"

namespace bv {

protocol::OperationKey new_report_id(std::int32_t que_id, std::mt19937_64& random);

}  // namespace bv
