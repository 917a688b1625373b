#pragma once

#include <cstdint>

namespace forms::detail {

// The runtime calls these when a program starts and when it ends: the count of beeps starts at 0,
// and at the end whatever still sounds stops, so the next run connects to the sound server anew.
void restartSound();
void closeSound();

// How many beeps the program has asked for since it started: every one counts, also one that
// joined a bell still sounding.
std::uint64_t beepsAsked();

} // namespace forms::detail
