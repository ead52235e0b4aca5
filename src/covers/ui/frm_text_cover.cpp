/*
 * Puts the shared text cover picture on screen and sends a typed title to it. The widgets hold no
 * picture of their own: the button passes the title to text_cover_picture(), and the listener
 * registered in the constructor schedules a repaint of picX, which draws that picture afresh. The
 * window may sit in a child frame of the main window, so showing and hiding go through that frame
 * when there is one.
 */
#include "covers/ui/frm_text_cover.h"

#include "covers/text_cover.h"
#include "app/main_window_host.h"
#include "platform/gui/place.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

namespace {

// picX: shows the text cover's picture stretched to its rectangle.
class TextCoverBox : public QWidget {
public:
    // Qt does not erase the background of an opaque widget, so the paint has to cover the whole
    // box.
    explicit TextCoverBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        text_cover_picture().paint(painter, QSizeF(size()));
    }
};

// Becomes null by itself when the window is destroyed, which lets text_cover_window() create a new
// one.
QPointer<frm_text_cover> g_window;

}  // namespace

frm_text_cover::frm_text_cover(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_text_cover"));
    setWindowTitle(QStringLiteral("Text Cover"));
    // At 15 twips to the pixel this is 590 x 420 pixels.
    setFixedSize(twips::to_px_qround(8850), twips::to_px_qround(6300));

    picX = new TextCoverBox(this);
    picX->setObjectName(QStringLiteral("picX"));
    place(picX, 120, 120, text_cover_width, text_cover_height);

    lbl_txtcaption = new QLabel(QStringLiteral("Movie Title:  "), this);
    lbl_txtcaption->setObjectName(QStringLiteral("lbl_txtcaption"));
    lbl_txtcaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lbl_txtcaption, 3120, 6000, 1215, 255);

    txt_caption = new QLineEdit(this);
    txt_caption->setObjectName(QStringLiteral("txt_caption"));
    txt_caption->setMaxLength(max_title_length);
    place(txt_caption, 4440, 6000, 2745, 270);

    cmd_font = new QPushButton(QStringLiteral("Add Text"), this);
    cmd_font->setObjectName(QStringLiteral("cmd_font"));
    place(cmd_font, 7320, 6000, 1335, 255);
    connect(cmd_font, &QPushButton::clicked, this, [this] { cmd_font_Click(); });

    // The listener captures this window and uses picX, so it is set after picX exists and has to
    // be removed before the window goes.
    text_cover_picture().set_listener([this] { picX->update(); });

    // A fixed single border without minimise and maximise buttons.
    m_sub = main_host().add_child_window(
        this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (m_sub) {
        // Closing the frame deletes it together with this widget, its child; hide_window() keeps
        // both.
        m_sub->setAttribute(Qt::WA_DeleteOnClose);
        m_sub->hide();
    }
    // Load. The icon goes on the frame that shows it too.
    setWindowIcon(resource_icon(icon_resource::text_cover));
    if (m_sub)
        m_sub->setWindowIcon(windowIcon());
    form_type = QStringLiteral("text");
}

frm_text_cover::~frm_text_cover()
{
    // The picture outlives the window; a listener left behind would call into a destroyed object.
    text_cover_picture().set_listener({});
}

void frm_text_cover::show_window()
{
    // Without a frame this alone shows the window; with one, the frame must be shown as well.
    show();
    if (!m_sub)
        return;
    m_sub->show();
    main_host().activate_child_window(m_sub);
}

void frm_text_cover::hide_window()
{
    if (m_sub)
        m_sub->hide();
    else
        hide();
}

void frm_text_cover::cmd_font_Click()
{
    // An exception must not escape into Qt's event handling, which called this slot.
    try {
        draw_text_cover_title();
    } catch (const std::exception&) {
    }
}

void frm_text_cover::draw_text_cover_title()
{
    // The box's text colour, which nothing changes: the system's button text.
    text_cover_picture().draw_title(txt_caption->text(), picX->palette().color(QPalette::ButtonText));
}

frm_text_cover* text_cover_window(bool create)
{
    if (!g_window && create)
        g_window = new frm_text_cover();
    return g_window.data();
}
