#pragma once
#include "vantor/transfer/exchange_timers.h"

// The retry timers of the RDM search and their interval.
namespace rdm_timers {
inline constexpr ExchangeTimer Count = ExchangeTimer(70);
inline constexpr ExchangeTimer Uid = ExchangeTimer(71);
inline constexpr ExchangeTimer Model = ExchangeTimer(73);
inline constexpr ExchangeTimer Information = ExchangeTimer(74);
inline constexpr int kRetryMs = 2000;
}  // namespace rdm_timers
