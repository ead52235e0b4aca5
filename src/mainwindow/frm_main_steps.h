#pragma once
// Helpers that the main window's files share: the guarded step and the
// registry numbers of the window's placement and pane sizes. Twips and
// pixels convert through platform/twips.h.

#include "app/guarded.h"

#include <QString>

#include <exception>
#include <optional>

// A registry number: a single-precision number as the user's locale writes
// it, with no group separators.
QString registry_number_text(double value);

// A registry number of the current user read back: nothing stored counts as
// 0, a text that is no number gives std::nullopt, and so does one that is
// infinite or larger than a 32-bit number.
std::optional<double> read_registry_number(const QString& key, const QString& name);
