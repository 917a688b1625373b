#pragma once

#include <cstdint>

namespace forms::detail {

// The runtime's pseudo-random generator. The program has one; a test that needs to know the
// sequence runs one of its own, so that the program's is neither reseeded nor advanced by it.
class RandomGenerator {
public:
    // Single precision, in [0, 1).
    float next();
    // Back to the fixed start, so that every run of a program that never reseeds draws the same
    // sequence.
    void restart();
    void reseed(std::uint64_t seed);
    // How many numbers it has given since it was last restarted or reseeded.
    std::uint64_t taken() const { return taken_; }

private:
    static constexpr std::uint64_t fixedSeed = 0x853C49E6748FEA9BULL;
    std::uint64_t state_ = fixedSeed;
    std::uint64_t taken_ = 0;
};

// The program's generator, restarted when a program starts.
RandomGenerator& programRandom();

} // namespace forms::detail
