// The image editor's panes of the main window: the tool bar on the left
// with the fourteen tool buttons, their hover timer, the colour boxes'
// panel and its separator strips, and the colour pane on the right. The
// editor gives the buttons their pictures and their clicks, and fills the
// panels; the main window shows the panes with image-tool mode and places
// them (lay_out_client).

#include "mainwindow/frm_main.h"

#include "platform/gui/look_button.h"

#include <QTimer>

#include <array>

namespace {

// Tooltips by tool id.
constexpr std::array<const char*, 14> k_tool_tips = {
    "Cursor/Move Tool", "Pen Tool",      "Magnifying Tool", "Floodfill Tool",  "Gradient Tool",
    "Select Area Tool", "Airbrush Tool", "Crop Tool",       "Eyedropper Tool", "Rectangle Tool",
    "Circle Tool (E)",  "UnknownTool",   "Text Tool",       "Eraser Tool"};

// The two columns of seven rows, top row first: left tool, right tool.
constexpr std::array<std::array<int, 2>, 7> k_tool_rows = {
    {{5, 0}, {7, 13}, {6, 1}, {4, 3}, {9, 12}, {10, 2}, {11, 8}}};

// Pixels: buttons of 420 twips, the columns' left edges, the strips.
constexpr int k_button = 28;
constexpr int k_column_left[2] = {4, 4 + k_button};
constexpr int k_strip_height = 6;

}  // namespace

void frm_main::build_editor_panes(QWidget* parent)
{
    m_LeftBar = new QWidget(parent);
    m_LeftBar->setObjectName("LeftBar");
    m_LeftBar->setAutoFillBackground(true);
    m_LeftBar->hide();

    // A strip above the first row, one between the second and third rows,
    // one between the sixth and seventh.
    int y = 0;
    auto add_strip = [this, &y] {
        auto* strip = new QWidget(m_LeftBar);
        strip->setObjectName("SplitH");
        strip->setProperty("index", static_cast<int>(m_SplitH.size()));
        strip->setGeometry(2, y, k_column_left[1] + k_button - 2, k_strip_height);
        auto* line = new EtchedLine(Qt::Horizontal, strip);
        line->setGeometry(0, 2, strip->width(), 2);
        m_SplitH << strip;
        y += k_strip_height;
    };
    m_Cmd.resize(static_cast<int>(k_tool_tips.size()));
    for (int row = 0; row < static_cast<int>(k_tool_rows.size()); ++row) {
        if (row == 0 || row == 2 || row == 6)
            add_strip();
        for (int column = 0; column < 2; ++column) {
            const int id = k_tool_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            auto* button = new LookButton(m_LeftBar);
            button->setObjectName("Cmd");
            button->setProperty("index", id);
            button->setToolTip(QString::fromLatin1(k_tool_tips[static_cast<std::size_t>(id)]));
            button->setGeometry(k_column_left[column], y, k_button, k_button);
            m_Cmd[id] = button;
        }
        y += k_button;
    }
    // The colour boxes' panel below the last row, an etched line across its
    // top; the colour controls come with the colour pane.
    m_ColorsBg = new QWidget(m_LeftBar);
    m_ColorsBg->setObjectName("ColorsBg");
    m_ColorsBg->setGeometry(2, y + 4, k_column_left[1] + k_button - 2, 96);
    auto* colors_line = new EtchedLine(Qt::Horizontal, m_ColorsBg);
    colors_line->setObjectName("ColorsBgLine");
    colors_line->setGeometry(0, 0, m_ColorsBg->width(), 2);

    m_CmdTimer = new QTimer(m_LeftBar);
    m_CmdTimer->setObjectName("CmdTimer");
    m_CmdTimer->setInterval(50);

    m_RightBar = new QWidget(parent);
    m_RightBar->setObjectName("RightBar");
    m_RightBar->setAutoFillBackground(true);
    m_RightBar->hide();
}

LookButton* frm_main::Cmd(int index) const
{
    return index >= 0 && index < m_Cmd.size() ? m_Cmd[index] : nullptr;
}

QWidget* frm_main::SplitH(int index) const
{
    return index >= 0 && index < m_SplitH.size() ? m_SplitH[index] : nullptr;
}
