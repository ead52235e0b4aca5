/*
 * Keeps one process-wide, unowned pointer to the colour chooser in use and supplies a scripted
 * one, which reads its answers from the test mode, while that pointer is null.
 */
#include "platform/color_dialogs.h"

#include "platform/test_mode.h"

#include <QStringList>

#include <algorithm>

namespace {

ColorDialogs* g_color_dialogs = nullptr;

QString rgb_text(std::int32_t value)
{
    // Red comes from the low byte: 0x00FF8000 gives "0 128 255".
    return QStringLiteral("%1 %2 %3").arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF);
}

}  // namespace

std::optional<std::int32_t> ScriptedColorDialogs::choose_color(std::int32_t initial, const QString& title)
{
    test_mode::log(QStringLiteral("color-dialog"), title + QStringLiteral(" | ") + rgb_text(initial));
    const QString answer = test_mode::next_answer(QStringLiteral("color")).value_or(QString()).trimmed();
    const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::optional<std::int32_t> chosen;
    if (words.size() == 3) {
        std::int32_t value = 0;
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const int byte = words.at(i).toInt(&ok);
            all = all && ok;
            // Clamped before the shift, so a number cannot spill into its neighbour's byte: "300 0
            // 16" gives 0x001000FF.
            value |= std::clamp(byte, 0, 255) << (8 * i);
        }
        // toInt gives 0 for a word that is no number; unchecked, "red 0 0" would choose black.
        if (all)
            chosen = value;
    }
    test_mode::log(QStringLiteral("color-chosen"), chosen ? rgb_text(*chosen) : QStringLiteral("cancel"));
    return chosen;
}

ColorDialogs& color_dialogs()
{
    static ScriptedColorDialogs fallback;
    return g_color_dialogs ? *g_color_dialogs : fallback;
}

void set_color_dialogs(ColorDialogs* dialogs)
{
    g_color_dialogs = dialogs;
}
