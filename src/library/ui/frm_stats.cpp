/*
 * Shows a read-only modal dialog of usage counters. The table k_labels drives it: the constructor
 * makes one label per row, set_form_language gives each its caption, and show_total_stats appends
 * the figures from total_stats and settings. Labels are found again by object name through
 * label(), so the names in the table and in the list of values must agree. The figures are read
 * once, at construction, and do not change while the window is open.
 */
#include "library/ui/frm_stats.h"

#include "app/language.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_cover.h"
#include "platform/gui/place.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

struct StatsLabel {
    // name becomes the label's object name, by which label() finds it; key selects its caption in
    // the language texts.
    const char* name;
    const char* key;
    int left;
    int top;
    int width;
};

// Design places, in twips; every label is 255 high.
constexpr StatsLabel k_labels[] = {
    {"lbl_coverupdate", "23302", 360, 240, 3975}, {"lbl_downs", "23303", 360, 840, 1815},
    {"lbl_downf", "23304", 360, 1200, 1815},      {"lbl_printed", "23305", 360, 1560, 1815},
    {"lbl_abuse", "23306", 360, 1920, 1815},      {"lbl_run", "23307", 360, 2400, 3975},
    {"lbl_lists", "23308", 2520, 840, 1815},      {"lbl_listf", "23309", 2520, 1200, 1815},
    {"lbl_uploads", "23311", 2520, 1560, 1815},   {"lbl_uploadf", "23310", 2520, 1920, 1815},
};

}  // namespace

frm_stats::frm_stats(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frm_stats"));
    setWindowIcon(resource_icon(icon_resource::program));
    setFixedSize(twips::to_px_qround(4680), twips::to_px_qround(3195));

    // The frame of four lines around the counters.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame_lines"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    place(frame, 120, 720, 4440, 2040);

    for (const StatsLabel& p : k_labels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(p.name));
        place(label, p.left, p.top, p.width, 255);
        // The QByteArray makes this compare the characters; two plain const char* would compare
        // addresses.
        if (QByteArray(p.name) == "lbl_coverupdate")
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    m_cmd_close = new QPushButton(this);
    m_cmd_close->setObjectName(QStringLiteral("cmd_close"));
    place(m_cmd_close, 3240, 2880, 1335, 255);
    m_cmd_close->setAutoDefault(false);
    connect(m_cmd_close, &QPushButton::clicked, this, &frm_stats::cmd_close_Click);

    // The order matters: captions are set whole, then values are appended. Setting the language
    // again would drop the values, and showing the totals twice would append them twice.
    set_form_language();
    show_total_stats();
}

QLabel* frm_stats::label(const char* name) const
{
    // Gives null for a name no child label bears. The callers here use the result unchecked, so
    // they must pass names from k_labels, after the constructor's loop has run.
    return findChild<QLabel*>(QString::fromLatin1(name));
}

void frm_stats::set_form_language()
{
    setWindowTitle(get_text(QStringLiteral("23301")));
    for (const StatsLabel& p : k_labels)
        label(p.name)->setText(get_text(QString::fromLatin1(p.key)));
    m_cmd_close->setText(get_text(QStringLiteral("23312")));
}

void frm_stats::show_total_stats()
{
    // Matched by name, so the order here is free. A row of k_labels left out keeps its bare
    // caption.
    const std::pair<const char*, QString> values[] = {
        {"lbl_coverupdate", settings.Last_Update},
        {"lbl_downs", QString::number(total_stats.Downloads)},
        {"lbl_downf", QString::number(total_stats.Downloads_Failed)},
        {"lbl_lists", QString::number(total_stats.ListUpdate)},
        {"lbl_listf", QString::number(total_stats.ListUpdate_Failed)},
        {"lbl_uploads", QString::number(total_stats.Uploads)},
        {"lbl_uploadf", QString::number(total_stats.Uploads_Failed)},
        {"lbl_printed", QString::number(total_stats.Sent_To_Printer)},
        {"lbl_run", QString::number(settings.Times_Run)},
    };
    for (const auto& [name, value] : values) {
        QLabel* l = label(name);
        // Builds on the caption already there: "Downloads" with 12 becomes "Downloads:  12".
        l->setText(l->text() + QStringLiteral(":  ") + value);
    }
}

QString frm_stats::shown_state() const
{
    QStringList texts;
    for (const StatsLabel& p : k_labels)
        texts << label(p.name)->text();
    return windowTitle() + QStringLiteral(" | ") + texts.join(QStringLiteral(" | "));
}

void frm_stats::cmd_close_Click()
{
    // Hidden before the focus moves to the cover window, if there is one; done() then ends the
    // exec() in show_modal.
    hide();
    if (frm_cover* cover = active_cover)
        cover->setFocus(Qt::OtherFocusReason);
    done(QDialog::Accepted);
}

void frm_stats::show_modal()
{
    if (!scripted_dialogs::answer(QStringLiteral("usage_stats"), *this))
        exec();
}

void show_usage_stats()
{
    // The constructor already fills in texts and figures, so no loading call is needed before
    // show_modal.
    frm_stats window(main_host().dialog_owner());
    window.show_modal();
}
