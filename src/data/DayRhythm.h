// The in-game day rule: which day a level falls on and where its customer stands in that day.
#pragma once

#include <optional>
#include <span>

/// Where one level number falls in the cycle of days that a day rhythm describes.
struct DayPlace {
    int day = 0;             ///< In-game day, counted from 0 over all cycles.
    int dayIndex = 0;        ///< Entry of the rhythm the level falls in (day within the cycle).
    bool firstCustomer = false;  ///< The level's customer is the first of its day.
    bool lastCustomer = false;   ///< The level's customer is the last of its day.
    int customersLeft = 0;   ///< Customers from this one to the end of the day, this one included.
};

/// The day rule shared by the visit builder and the save migration. Entry j of a rhythm is the
/// number of customers on day j of a cycle of days.
class DayRhythm {
public:
    /// The most customers a remote rhythm may give one day (no real day comes near it); a larger
    /// entry would build a queue of that many customers.
    static constexpr int MAX_CUSTOMERS_PER_DAY = 100;
    /// True when the rhythm can be used: at least one entry and a positive sum.
    static bool IsUsable(std::span<const int> rhythm);
    /// Places the level (levels completed so far) in the rhythm; nullopt for an unusable rhythm or
    /// a negative level, so callers never divide by an empty or non-positive cycle.
    static std::optional<DayPlace> Locate(int level, std::span<const int> rhythm);
};
