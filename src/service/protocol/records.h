#pragma once

// Every answer record of the service protocol.
#include "service/protocol/coin_records.h"
#include "service/protocol/level_records.h"
#include "service/protocol/manifest_records.h"
#include "service/protocol/prize_claim_records.h"
#include "service/protocol/question_records.h"
#include "service/protocol/report_records.h"
#include "service/protocol/reward_records.h"
#include "service/protocol/user_records.h"
