#include "mainwindow/frm_splash.h"

#include "mainwindow/frm_main.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>


namespace {

// Sizes in twips, shown at whole screen pixels.
constexpr int k_size = twips::to_px_truncated(7500);  // 500 x 500
const QRect k_status_rect(twips::to_px_truncated(360), twips::to_px_truncated(5160), twips::to_px_truncated(4815),
                          twips::to_px_truncated(255));  // 24, 344; 321 x 17

// The splash's place on a screen with that work area: half its width minus
// half the splash's, and the same for the height.
QPoint centred_on(const QRect& work_area)
{
    return {work_area.left() + work_area.width() / 2 - k_size / 2,
            work_area.top() + work_area.height() / 2 - k_size / 2};
}

}  // namespace

// A frameless tool window of the main window: kept in front of it and out of
// the task bar, yet in the window manager's normal layer, so that the
// language chooser of a first start comes up in front of it (some window
// managers keep windows of the splash type above everything).
frm_splash::frm_splash(QWidget* main) : QWidget(main, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("frm_splash");
    setFixedSize(k_size, k_size);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    m_lblStatus = new QLabel(QStringLiteral("Loading..."), this);
    m_lblStatus->setObjectName("lblStatus");
    m_lblStatus->setTextFormat(Qt::PlainText);
    m_lblStatus->setGeometry(k_status_rect);
    m_lblStatus->setAutoFillBackground(true);
    QPalette lp = m_lblStatus->palette();
    lp.setColor(QPalette::Window, Qt::white);
    lp.setColor(QPalette::WindowText, Qt::black);
    m_lblStatus->setPalette(lp);
    hide();
}

void frm_splash::Load()
{
    // The main window opens maximised, so the centre of the main window is
    // the centre of the screen's work area. The splash goes there directly:
    // placed inside the main window it would follow the window manager,
    // which maximises the window only some time after it is shown (and not
    // at all when there is none).
    QWidget* main = parentWidget();
    if (const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen())
        move(centred_on(screen->availableGeometry()));
    show();
    raise();
    // A test's picture of the screen with the splash on it.
    scripted_dialogs::answer(QStringLiteral("splash"), *this);
    if (main_window)
        main_window->form_setup();
}

void frm_splash::set_status(const QString& text)
{
    m_lblStatus->setText(text);
}

QString frm_splash::status() const
{
    return m_lblStatus->text();
}

void frm_splash::paintEvent(QPaintEvent*)
{
    // The splash picture: a disc case in front of a soft gradient.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(0x1d, 0x3b, 0x5a));
    bg.setColorAt(1, QColor(0x0b, 0x16, 0x24));
    p.fillRect(rect(), bg);

    const QRectF cover_rect(150, 40, 200, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(cover_rect.translated(8, 8), 6, 6);
    QLinearGradient cover(cover_rect.topLeft(), cover_rect.bottomRight());
    cover.setColorAt(0, QColor(0xf2, 0xa1, 0x3b));
    cover.setColorAt(1, QColor(0xc4, 0x3d, 0x2f));
    p.setBrush(cover);
    p.drawRoundedRect(cover_rect, 6, 6);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(cover_rect.center(), 68, 68);
    p.setBrush(QColor(0xc4, 0x3d, 0x2f));
    p.drawEllipse(cover_rect.center(), 12, 12);

    QFont title = font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 262, width(), 56), Qt::AlignCenter, QStringLiteral("Jacketeer"));
    QFont small = font();
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(QColor(0xc8, 0xd4, 0xe0));
    p.drawText(QRect(0, 380, width(), 20), Qt::AlignCenter, QStringLiteral("Covers for discs and tapes"));
}

void frm_splash::mousePressEvent(QMouseEvent*)
{
    // While the start-up runs the main window takes no input; afterwards the
    // splash is hidden. A click on a shown splash closes it.
    hide();
}
