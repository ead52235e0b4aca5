#pragma once
// Comparing version texts of dotted parts ("3.6.4").

#include <QString>

#include <optional>

// True when second is a newer version than first; false when the two texts
// are equal or first is newer. The parts (the text up to the next ".") are
// compared from the left; an empty part, and a part missing at the end,
// counts as "0", so "1.0" and "1.0.0" are the same version and an empty text
// is version "0". At each pair: second's part has more characters: newer;
// else the larger number wins; equal: the next pair. Both used up: false.
//
// std::nullopt when the comparison reaches a part that is not a number (only
// the digits 0-9 count). Callers decide what a failed comparison means: the
// installation check counts it as "older" (the set-up runs), Varevu's version
// gate lets it pass.
std::optional<bool> is_newer_version(const QString& first, const QString& second);
