#pragma once

// Every answer record of the service protocol.
#include "service/protocol/coin_records.hpp"
#include "service/protocol/level_records.hpp"
#include "service/protocol/manifest_records.hpp"
#include "service/protocol/question_records.hpp"
#include "service/protocol/reward_records.hpp"
#include "service/protocol/user_records.hpp"
