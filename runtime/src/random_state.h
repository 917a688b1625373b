#pragma once

namespace forms::detail {

// Puts the random number generator back to its fixed start, so that every run of a program that
// never reseeds draws the same sequence. The runtime calls it when a program starts.
void restartRandom();

}  // namespace forms::detail
