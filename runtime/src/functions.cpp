#include "forms/functions.h"

#include "run.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace forms {

namespace {

using Type = Variant::Type;

// Bytes 10xxxxxx continue a UTF-8 code point; every other byte starts one.
bool continuesCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// splitmix64's finaliser: spreads clock readings that differ in a few low bits over the whole state.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

namespace detail {

void RandomGenerator::restart() {
    state_ = fixedSeed;
    taken_ = 0;
}

void RandomGenerator::reseed(std::uint64_t clockTicks) {
    ++reseeds_;
    state_ = mix(clockTicks + reseeds_ * 0x9E3779B97F4A7C15ULL);
    taken_ = 0;
}

} // namespace detail

Variant numberText(const Variant& x) {
    const Variant number = x.isEmpty() ? Variant::integer(0) : x.type() == Type::Text ? x.toDouble() : x;
    const std::string digits = number.toText();
    return Variant::text(number.toNumber() < 0 ? digits : " " + digits); // negative zero shows " 0"
}

Variant textValue(const Variant& s) {
    // Whatever a user typed has a text value; one beyond a Double still lies beyond every range a
    // program tests it against.
    const double value = detail::leadingNumber(s.toText()).value;
    return Variant::doubleValue(std::isinf(value) ? std::copysign(std::numeric_limits<double>::max(), value) : value);
}

Variant lastChars(const Variant& s, const Variant& n) {
    const std::int32_t count = n.longNumber();
    if (count < 0) {
        throw Error::invalidArgument("count of last characters", count, 0, std::numeric_limits<std::int32_t>::max());
    }
    const std::string text = s.toText();
    std::size_t start = text.size();
    for (std::int32_t taken = 0; taken < count && start > 0;) {
        --start;
        if (!continuesCodePoint(text[start])) {
            ++taken;
        }
    }
    return Variant::text(text.substr(start));
}

Variant paletteColor(const Variant& n) {
    const int number = detail::wholeWithin(n, 0, 15, "palette colour");
    // The greys break the bit rule: 7 is light grey and 8, which the rule would make black, dark grey.
    if (number == 7) {
        return Variant::longValue(0x00C0C0C0);
    }
    if (number == 8) {
        return Variant::longValue(0x00808080);
    }
    const Color level = (number & 8) != 0 ? 0xFF : 0x80;
    const Color red = (number & 4) != 0 ? level : 0;
    const Color green = (number & 2) != 0 ? level : 0;
    const Color blue = (number & 1) != 0 ? level : 0;
    return Variant::longValue(red | green << 8 | blue << 16);
}

Variant nextRandom() { return detail::Fitting::number(Type::Single, detail::currentRun().random.next()); }

CountedLoop::CountedLoop(const Variant& first, const Variant& last, const Variant& step)
    : counter_(detail::numericOperand(first)), last_(detail::numericOperand(last)), step_(detail::numericOperand(step)),
      up_(step_ > Variant::integer(0)) {
    if (step_ == Variant::integer(0)) {
        throw Error::invalidArgument("counted loop's step", 0);
    }
}

void reseedRandom() {
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    detail::currentRun().random.reseed(ticks);
}

} // namespace forms
