#pragma once
// The foreground and background colours as the editor's commands read them
// (New Image fills a custom picture with one of them). The colour pane hands
// over its own reader; until it does, black and white.

#include <QColor>

#include <functional>

struct WorkingColors {
    QColor foreground = Qt::black;
    QColor background = Qt::white;
};

WorkingColors working_colors();

// Installs the reader of the colour pane; an empty function goes back to
// black and white.
void set_working_colors_reader(std::function<WorkingColors()> reader);
