#pragma once

#include <cstdint>

namespace forms::detail {

// The runtime's pseudo-random generator. Each run of a program has its own; a test that needs to
// know the sequence runs one of its own, so that the program's is neither reseeded nor advanced by it.
class RandomGenerator {
public:
    // Single precision, in [0, 1). A 64-bit linear congruential generator (Knuth's constants):
    // small, full period, and its high bits, the ones taken, are its best. 24 of them fill a
    // float's mantissa, so the quotient is exact and stays below 1.
    float next() {
        ++taken_;
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(state_ >> 40) / 16777216.0f;
    }
    // Back to the fixed start, where every new generator stands: the sequence that a program that
    // never reseeds draws.
    void restart();
    // From a reading of the clock; two reseeds within one tick of it still start different sequences.
    void reseed(std::uint64_t clockTicks);
    // How many numbers it has given since it was last restarted or reseeded.
    std::uint64_t taken() const { return taken_; }

private:
    static constexpr std::uint64_t fixedSeed = 0x853C49E6748FEA9BULL;
    std::uint64_t state_ = fixedSeed;
    std::uint64_t taken_ = 0;
    std::uint64_t reseeds_ = 0;
};

} // namespace forms::detail
