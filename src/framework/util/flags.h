#pragma once

#include <cstdint>

namespace zentrox {

/// A word of 32 flags, addressed by mask or by bit number. Bit numbers wrap around at 32.
class Flags {
public:
    static constexpr int maxEnum = 32;

    static constexpr bool CheckEnum(int32_t word, int bit) { return (word & Mask(bit)) != 0; }
    static constexpr void SetEnumIn(int32_t& word, int bit) { word |= Mask(bit); }
    static constexpr void ClearEnumIn(int32_t& word, int bit) { word &= ~Mask(bit); }

    constexpr int32_t val() const { return m; }
    constexpr void SetVal(int32_t word) { m = word; }
    constexpr void Init(int32_t word) { m = word; }

    constexpr bool operator[](int bit) const { return CheckEnum(bit); }
    constexpr bool CheckEnum(int bit) const { return CheckEnum(m, bit); }
    constexpr void SetEnum(int bit, bool on = true) { Set(Mask(bit), on); }
    constexpr void ClearEnum(int bit) { Clear(Mask(bit)); }

    /// Whether any bit of the mask is set. The word has no bits above 31, even when its top bit is set.
    constexpr bool Is(int64_t mask) const { return (static_cast<uint32_t>(m) & mask) != 0; }
    constexpr bool CheckBits(int32_t mask) const { return Is(mask); }

    constexpr void Set(int32_t mask, bool on = true) { m = on ? m | mask : m & ~mask; }
    constexpr void Clear(int32_t mask = ~0) { m &= ~mask; }
    constexpr void Inv(int32_t mask) { m ^= mask; }

private:
    static constexpr int32_t Mask(int bit) { return static_cast<int32_t>(1u << (bit & (maxEnum - 1))); }

    int32_t m = 0;
};

}  // namespace zentrox
