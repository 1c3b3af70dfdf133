#pragma once
#include <cstddef>

// What each recording writer (history records, log lines) keeps in memory at
// most while its files take no writes, a full disk say, so that a long
// outage cannot take the station's memory with it.
constexpr std::size_t WaitingBytesBound = std::size_t(256) << 20;
