#pragma once
// A painting context for engine tests without windows: the working colours
// as set, the Edit menu's Undo and Redo states, the crop question answered
// from a queue (No when empty) and counted, a view scrolled and sized as
// set, and what the engine asked of the window recorded.

#include "editor/paint_engine.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <utility>

struct RecordingPaintContext final : paint::PaintContext {
    std::int32_t fore = 0x00000000;
    std::int32_t back = 0x00FFFFFF;
    QList<std::int32_t> taken_colors;
    QString angle_text;
    bool angle_centred = true;
    bool undo_enabled = false;
    bool redo_enabled = true;
    QList<bool> crop_answers;
    int crop_questions = 0;
    QPoint scrolled;
    QSize shown{800, 600};
    QList<std::pair<double, double>> realigns;
    int repaints = 0;
    QString font_name = QStringLiteral("Sans");
    int text_boxes = 0;

    std::int32_t foreground() const override { return fore; }
    std::int32_t background() const override { return back; }
    void take_color(std::int32_t value) override { taken_colors.append(value); }
    void set_angle_readout(const QString& text, bool centred) override
    {
        angle_text = text;
        angle_centred = centred;
    }
    void set_undo_enabled(bool on) override { undo_enabled = on; }
    void set_redo_enabled(bool on) override { redo_enabled = on; }
    bool confirm_crop() override
    {
        ++crop_questions;
        return crop_answers.isEmpty() ? false : crop_answers.takeFirst();
    }
    QPoint scroll() const override { return scrolled; }
    QSize visible() const override { return shown; }
    void realign(double fx, double fy) override { realigns.append({fx, fy}); }
    void repaint() override { ++repaints; }
    QString text_font_name() const override { return font_name; }
    void show_text_box(QPointF, const QFont&, std::int32_t, std::int32_t) override { ++text_boxes; }
};
