#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A creature's uploaded parameters, and what the upgrade screen charges for changing them.
namespace zentrox::services {

/// The five parameters of a unit, each from 10 to 99; its level is 1 and the points above 10, up to 99.
inline constexpr int kUnitParams = 5;
inline constexpr int32_t kLowestParam = 10;
inline constexpr int32_t kHighestParam = 99;
inline constexpr int32_t kHighestUnitLevel = 99;
/// The souls that one SP stands for when a raise is paid in SP.
inline constexpr float kSoulsPerSp = 100;
/// The most that a unit's record takes when written as `UnitStatusText` writes it.
inline constexpr size_t kMostUnitStatusBytes = 64;

/// A unit's record as the game uploads it: {"_params":[five values],"_ver":version}.
struct UnitStatus {
    std::array<int32_t, kUnitParams> params{kLowestParam, kLowestParam, kLowestParam, kLowestParam, kLowestParam};
    int32_t version = 0;

    int32_t Sum() const;
    int32_t Level() const;
    bool operator==(const UnitStatus&) const = default;
};

/// The record, or none when the text is not one that play can give (a value or the level out of range).
std::optional<UnitStatus> ParseUnitStatus(std::string_view text);
/// The record in the form the game reads, and no longer than `kMostUnitStatusBytes`.
std::string UnitStatusText(const UnitStatus& status);

/// The souls of one point bought at unit level `level`.
int32_t PointSouls(int32_t level);
/// What a raise from `from` to `to` costs in SP: its points priced from the stored level up, in souls, then in SP
/// rounded up; 0 for a change that raises nothing overall (a lowering refunds souls, never SP).
int32_t UpgradeSp(const UnitStatus& from, const UnitStatus& to);

}  // namespace zentrox::services
