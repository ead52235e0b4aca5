#pragma once
// The colour chooser. Colours travel as colour values, 0x00BBGGRR (red in
// the low byte), as the editor keeps them.

#include <QString>

#include <cstdint>
#include <optional>

class ColorDialogs {
public:
    virtual ~ColorDialogs() = default;
    // The colour the user chose, starting from initial; nothing when the
    // chooser was cancelled.
    virtual std::optional<std::int32_t> choose_color(std::int32_t initial, const QString& title) = 0;
};

// Answers from the scripted test mode: the next "color: R G B" line (three
// bytes, each held to 0..255) chooses that colour; "color:" with nothing
// after it, anything else, or no line cancels. Logs
// "color-dialog: TITLE | R G B" with the starting colour, and
// "color-chosen: R G B" or "color-chosen: cancel".
class ScriptedColorDialogs : public ColorDialogs {
public:
    std::optional<std::int32_t> choose_color(std::int32_t initial, const QString& title) override;
};

ColorDialogs& color_dialogs();
// nullptr: back to the scripted chooser.
void set_color_dialogs(ColorDialogs* dialogs);
