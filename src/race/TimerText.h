#pragma once
// The level timer's arithmetic: whole seconds rounded half to even, and the "mm:ss" text.

#include <string>

namespace race {

/// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
int RoundHalfEven(double seconds);

/// Two-digit minutes (wrapping after 59), a colon and two-digit seconds of a time span.
std::string FormatMinutesSeconds(int seconds);

}  // namespace race
