#pragma once
// A colour chooser for the image window tests: it hands out the colours
// queued in answers, in order (an empty entry, or none left, cancels), and
// keeps the colour each call started from.

#include "platform/color_dialogs.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QueuedColors final : public ColorDialogs {
public:
    std::optional<std::int32_t> choose_color(std::int32_t initial, const QString& /*title*/) override
    {
        initials.push_back(initial);
        if (answers.empty())
            return std::nullopt;
        const std::optional<std::int32_t> a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<std::optional<std::int32_t>> answers;
    std::vector<std::int32_t> initials;
};
