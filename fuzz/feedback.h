#pragma once
// libFuzzer is guided by the coverage of code built for it, but the image
// and sound decoders are the system's libraries, invisible to it. These
// marks turn the shape of each result (format, sizes, colour format,
// orientation, error, how far the decoder read) into features of their own,
// so that an input reaching a new kind of outcome is kept in the corpus and
// mutated further instead of being dropped as "nothing new".

#include <bit>
#include <cstdint>

namespace zd::fuzz {

// libFuzzer reads every counter in this section as a coverage feature.
[[gnu::used, gnu::section("__libfuzzer_extra_counters")]] static std::uint8_t counters[1 << 14];

// Counts the value of one property (`what` tells the properties apart).
inline void mark(std::uint32_t what, std::uint64_t value)
{
    std::uint64_t h = (std::uint64_t(what) << 40) ^ value;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    ++counters[h % sizeof counters];
}

// A size class: 0 for nothing, then one class per power of two.
inline std::uint64_t sizeClass(std::int64_t v) { return v <= 0 ? 0 : std::bit_width(std::uint64_t(v)); }

}  // namespace zd::fuzz
