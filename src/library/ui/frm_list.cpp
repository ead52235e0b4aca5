#include "library/ui/frm_list.h"

#include "app/language.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "covers/print_cover.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_cover.h"
#include "library/ui/short_caption_button.h"
#include "platform/folders.h"
#include "platform/gui/window_icons.h"
#include "platform/gui/place.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/twips.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

struct HistoryKind {
    const char* type;
    const char* caption_key;
};

constexpr HistoryKind k_kinds[] = {
    {"Download", "22309"},
    {"Print", "22301"},
    {"Upload", "22308"},
};

const HistoryKind* kind_named(const QString& type)
{
    for (const HistoryKind& k : k_kinds)
        if (type == QLatin1String(k.type))
            return &k;
    return nullptr;
}

// The file's text as the box shows it: one line per line of the file.
QString shown_text(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString text = read_text_file(path);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// A history's text as the box shows it. The download and upload histories
// end each line with a double quote, the mark their file format has always
// carried (other programs read these files): the user reads the names
// without it. The download history's file keeps a downloaded DVD cover by
// its full path and every other cover by its file name: the box shows each
// by its file name, so that one kind of row reads alike.
QString history_text(const QString& kind, const QString& path)
{
    const QString text = shown_text(path);
    if (kind == QLatin1String("Print"))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('"')))
            line.chop(1);
        if (kind == QLatin1String("Download"))
            line = line.mid(line.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString history_file(const QString& kind)
{
    if (kind == QLatin1String("Download"))
        return folders::app_path() + QStringLiteral("/download.hst");
    if (kind == QLatin1String("Print"))
        return printed_history_path();
    if (kind == QLatin1String("Upload"))
        return folders::app_path() + QStringLiteral("/uploads.hst");
    return {};
}

frm_list::frm_list(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frm_list"));
    setWindowTitle(QStringLiteral("Print History"));
    setWindowIcon(resource_icon(icon_resource::program));
    setFixedSize(twips::to_px_qround(6015), twips::to_px_qround(5835));

    m_txt_readme = new QPlainTextEdit(this);
    m_txt_readme->setObjectName(QStringLiteral("txt_readme"));
    place(m_txt_readme, 120, 120, 5775, 5415);
    m_txt_readme->setReadOnly(true);
    m_txt_readme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txt_readme->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette face = m_txt_readme->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_txt_readme->setPalette(face);

    // The print history's "Clear Print History" is wider than the place.
    m_cmd_clear = new ShortCaptionButton(QStringLiteral("Clear History"), this);
    m_cmd_clear->setObjectName(QStringLiteral("cmd_clear"));
    place(m_cmd_clear, 2760, 5520, 1695, 255);
    m_cmd_clear->setAutoDefault(false);

    m_cmd_close = new QPushButton(QStringLiteral("Close"), this);
    m_cmd_close->setObjectName(QStringLiteral("cmd_close"));
    place(m_cmd_close, 4560, 5520, 1335, 255);
    m_cmd_close->setAutoDefault(false);

    connect(m_cmd_clear, &QPushButton::clicked, this, &frm_list::cmd_clear_Click);
    connect(m_cmd_close, &QPushButton::clicked, this, &frm_list::cmd_close_Click);
}

void frm_list::show_text(const QString& text)
{
    m_txt_readme->setPlainText(text.isEmpty() ? get_text(QStringLiteral("22304")) : text);
}

void frm_list::cmd_clear_Click()
{
    // No question first. The new-covers list has no history to delete.
    const QString path = history_file(history_type);
    if (path.isEmpty())
        return;
    delete_file(path);
    show_text(history_text(history_type, path));
}

void frm_list::cmd_close_Click()
{
    hide();
    if (frm_cover* cover = active_cover)
        cover->setFocus(Qt::OtherFocusReason);
    done(QDialog::Accepted);
}

void frm_list::show_modal()
{
    if (!scripted_dialogs::answer(QStringLiteral("history_viewer"), *this))
        exec();
}

void show_history(const QString& kind)
{
    const HistoryKind* k = kind_named(kind);
    if (!k)
        return;
    frm_list window(main_host().dialog_owner());
    window.history_type = kind;
    window.setWindowTitle(get_text(QString::fromLatin1(k->caption_key)));
    window.cmd_close()->setText(get_text(QStringLiteral("22303")));
    // Only the print history names itself on its Clear button.
    if (kind == QLatin1String("Print"))
        window.cmd_clear()->setText(get_text(QStringLiteral("22302")));
    window.show_text(history_text(kind, history_file(kind)));
    window.show_modal();
}

void show_new_covers()
{
    frm_list window(main_host().dialog_owner());
    window.setWindowTitle(QStringLiteral("New Covers"));
    const QString text = shown_text(folders::app_path() + QStringLiteral("/new_covers.txt"));
    window.show_text(text.isEmpty()
                         ? get_text(QStringLiteral("22305")) + QStringLiteral(", ") + get_text(QStringLiteral("22306"))
                         : text);
    window.show_modal();
}
