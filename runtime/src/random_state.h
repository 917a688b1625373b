#pragma once

#include <cstdint>

namespace forms::detail {

// Puts the random number generator back to its fixed start, so that every run of a program that
// never reseeds draws the same sequence. The runtime calls it when a program starts.
void restartRandom();

// How many numbers the generator has given since it was last restarted or reseeded; tests tell by it
// how far a program has drawn without taking a number themselves.
std::uint64_t randomNumbersTaken();

}  // namespace forms::detail
