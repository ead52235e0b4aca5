/*
 * Drives the update wizard: three pages in one fixed window, with the list, the choice and the
 * transfers left to wizard_engine. fetch_update_list comes first, then load_form shows page 1 and
 * polls until the fetch has ended. Next reads the list, fills the choice on page 2 and starts the
 * downloads on page 3. From there the engine reports through callbacks while Timer1 refreshes the
 * picture and speed, until downloads_ended turns Next into Exit. m_page and the caption of Next
 * together decide what a click does.
 */
#include "freshen/ui/frm_wizard.h"

#include "app/site_config.h"
#include "freshen/freshen_registration.h"
#include "freshen/installation.h"
#include "freshen/list_signature.h"
#include "freshen/ui/logo_pictures.h"
#include "freshen/wizard_engine.h"
#include "platform/gui/place.h"
#include "platform/gui/window_icons.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace freshen {

namespace {

QLabel* make_label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so that a name or status containing markup is shown as written.
    label->setTextFormat(Qt::PlainText);
    place(label, left, top, width, height);
    return label;
}

QFont bold_font(double points)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// A page: a frame at the page's place with the logo along its left edge,
// the title and the introductory line.
QFrame* make_page(QWidget* parent, const char* name, QLabel*& logo, const char* logo_name, const char* title_name,
                  const char* intro_name, const QString& intro)
{
    auto* page = new QFrame(parent);
    page->setObjectName(QString::fromLatin1(name));
    // Places are in twips. The page ends at 120 + 4215 = 4335, just above the buttons at 4440.
    place(page, 120, 120, 6975, 4215);
    logo = new QLabel(page);
    logo->setObjectName(QString::fromLatin1(logo_name));
    place(logo, 0, 0, 2295, 4215);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(logo_picture(1));
    QLabel* title = make_label(page, title_name, QStringLiteral("Welcome to Freshen"), 2400, 120, 3015, 375);
    title->setFont(bold_font(9.75));
    QLabel* line = make_label(page, intro_name, intro, 2400, 480, 4575, 495);
    line->setWordWrap(true);
    // Pages start hidden; show_page brings out one of them.
    page->hide();
    return page;
}

QLabel* make_up_to_date(QWidget* page, const char* name)
{
    QLabel* label = make_label(page, name, QStringLiteral("System is up to date."), 2400, 2040, 4575, 855);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(bold_font(13.5));
    label->hide();
    return label;
}

// The window and its controls have fixed places: a text longer than its
// label shows cut with "…" and whole in the label's tooltip, cut again
// when the label's width changes (the status bar lays its panel out when
// it first shows).
class CutToFit : public QObject {
public:
    // The label is the parent, so the helper lives exactly as long as the label whose events it
    // watches.
    explicit CutToFit(QLabel* label) : QObject(label), m_label(label) { label->installEventFilter(this); }

    void show_text(const QString& text)
    {
        // The whole text is kept because the label itself may hold only the cut form; a wider
        // label can then show more of it again.
        m_whole = text;
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::Resize)
            fit();
        // The event is only watched, not consumed, so the label still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        const QString shown =
            m_label->fontMetrics().elidedText(m_whole, Qt::ElideRight, m_label->contentsRect().width());
        // Setting a text can cause a new layout and with it another Resize event; leaving an equal
        // text alone ends that round.
        if (shown != m_label->text())
            m_label->setText(shown);
        // The tooltip is cleared when the text fits, or it would keep an earlier, longer text.
        m_label->setToolTip(shown == m_whole ? QString() : m_whole);
    }

    QLabel* m_label;
    QString m_whole;
};

CutToFit* cut_to_fit(QLabel* label)
{
    auto* cut = label->findChild<CutToFit*>(QString(), Qt::FindDirectChildrenOnly);
    return cut ? cut : new CutToFit(label);
}

void show_cut_to_fit(QLabel* label, const QString& text)
{
    cut_to_fit(label)->show_text(text);
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& text, int left, int width)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // All buttons share one row: 4440 + 375 = 4815, where the status bar begins.
    place(button, left, 4440, width, 375);
    return button;
}

}  // namespace

frm_main::frm_main(QWidget* parent) : QWidget(parent), m_engine(new wizard_engine(this))
{
    setObjectName(QStringLiteral("frm_main"));
    // Runs for the life of the window; refresh_label measures the time between its ticks with it.
    m_clock.start();
    // The design caption, two blanks, major and minor version.
    setWindowTitle(QStringLiteral("Freshen  %1.%2").arg(major).arg(minor));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::to_px_qround(7305), twips::to_px_qround(5190));
    setWindowIcon(resource_icon(icon_resource::program));
    build();

    // Connected after build(), because these callbacks write to widgets that build() creates.
    m_engine->on_status = [this](const QString& text) { set_status(text); };
    m_engine->on_download_started = [this](const QString& app, const QString& pkg, qint64 kb) {
        download_started(app, pkg, kb);
    };
    m_engine->on_progress = [this](qint64 bytes) { show_progress(bytes); };
    m_engine->on_finished = [this](bool relaunch) {
        // Leaving the event loop here skips downloads_ended: the program is about to end, so the
        // last page is not prepared.
        if (relaunch) {
            // The updater puts the new Freshen in place once this one ends.
            QApplication::exit(0);
            return;
        }
        downloads_ended();
    };
}

frm_main::~frm_main()
{
    // The engine's callbacks capture this window, so its work is cancelled before the window's
    // members go, even if closeEvent never ran.
    m_engine->cancel();
}

void frm_main::build()
{
    fra_find =
        make_page(this, "fra_find", pic_logo, "pic_logo", "lbl_welcome", "lbl_installed",
                  QStringLiteral("The following Tessaly products or components are installed on your computer."));
    txt_available = new QTextEdit(fra_find);
    txt_available->setObjectName(QStringLiteral("txt_available"));
    txt_available->setReadOnly(true);
    txt_available->setPlainText(QStringLiteral("List of Tessaly Software Currently Available"));
    place(txt_available, 2400, 1080, 4575, 3135);

    fra_available =
        make_page(this, "fra_available", pic_logo1, "pic_logo1", "lbl_welcome2", "lbl_available",
                  QStringLiteral("The following Tessaly products or components are available for your computer"));
    lbl_updated = make_up_to_date(fra_available, "lbl_updated");
    lst_available = new QTreeWidget(fra_available);
    lst_available->setObjectName(QStringLiteral("lst_available"));
    lst_available->setHeaderLabels({QStringLiteral("Available Updates")});
    lst_available->setRootIsDecorated(false);
    lst_available->header()->resizeSection(0, twips::to_px_qround(4000));
    place(lst_available, 2400, 1080, 4575, 3135);
    // itemChanged also fires when code changes an item, so m_filling tells filling the list from a
    // click by the user. The item carries its row in the update table, which need not be its
    // position in the list.
    connect(lst_available, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_filling)
            on_row_ticked(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
    });

    fra_retrieve =
        make_page(this, "fra_retrieve", pic_logo2, "pic_logo2", "lbl_retrieve", "lbl_download",
                  QStringLiteral("The following Tessaly products or components are available for your computer"));
    lbl_updated2 = make_up_to_date(fra_retrieve, "lbl_updated2");
    fra_download = new QFrame(fra_retrieve);
    fra_download->setObjectName(QStringLiteral("fra_download"));
    place(fra_download, 2040, 1200, 4935, 3015);
    fit_caption(make_label(fra_download, "lbl_program", QStringLiteral("Program:  "), 240, 240, 1335, 255));
    lbl_app = make_label(fra_download, "lbl_app", QString(), 1680, 240, 3135, 255);
    fit_caption(make_label(fra_download, "lbl_file", QStringLiteral("File Downloading:  "), 120, 720, 1560, 255));
    lbl_dfile = make_label(fra_download, "lbl_dfile", QString(), 1680, 720, 3135, 255);
    probbar_single = new QProgressBar(fra_download);
    probbar_single->setObjectName(QStringLiteral("probbar_single"));
    probbar_single->setTextVisible(false);
    place(probbar_single, 240, 1320, 1815, 255);
    lbl_status = make_label(fra_download, "lbl_status", QString(), 2160, 1320, 2655, 255);
    show_cut_to_fit(lbl_status, QStringLiteral("0K"));
    make_label(fra_download, "lbl_overall", QStringLiteral("Overall Progress"), 240, 2040, 2535, 255);
    progbar_total = new QProgressBar(fra_download);
    progbar_total->setObjectName(QStringLiteral("progbar_total"));
    progbar_total->setTextVisible(false);
    place(progbar_total, 240, 2520, 4455, 255);

    cmd_back = make_button(this, "cmd_back", QStringLiteral("Back"), 1800, 1215);
    cmd_next = make_button(this, "cmd_next", QStringLiteral("Next"), 3120, 1215);
    cmd_cancel = make_button(this, "cmd_cancel", QStringLiteral("Cancel"), 4440, 1215);
    cmd_help = make_button(this, "cmd_help", QStringLiteral("Help"), 5760, 1335);
    connect(cmd_back, &QPushButton::clicked, this, [this] { cmd_back_Click(); });
    connect(cmd_next, &QPushButton::clicked, this, [this] { cmd_next_Click(); });
    connect(cmd_cancel, &QPushButton::clicked, this, [this] { cmd_cancel_Click(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // 4815 + 375 = 5190, the height of the window, so the bar sits exactly on the bottom edge.
    place(StatusBar1, 0, 4815, 7305, 375);
    status_panel = new QLabel(StatusBar1);
    status_panel->setObjectName(QStringLiteral("status_panel"));
    status_panel->setTextFormat(Qt::PlainText);
    // As wide as the bar, whatever the length of its text.
    status_panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusBar1->addWidget(status_panel, 1);

    // Both timers are only prepared here. tmr_fetch starts in load_form, Timer1 when the downloads
    // begin.
    tmr_fetch = new QTimer(this);
    tmr_fetch->setInterval(1000);
    connect(tmr_fetch, &QTimer::timeout, this, [this] { tmr_fetch_Timer(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(800);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frm_main::fetch_update_list()
{
    m_engine->fetch_list();
}

void frm_main::show_page(int page)
{
    // Next and Back go by this number, so pages should be switched through this method and not by
    // showing frames directly.
    m_page = page;
    fra_find->setVisible(page == 1);
    fra_available->setVisible(page == 2);
    fra_retrieve->setVisible(page == 3);
    test_mode::log(QStringLiteral("freshen-page"), QString::number(page));
}

void frm_main::load_form(const scan_flags& found)
{
    m_found = found;
    show_page(1);
    cmd_back->setEnabled(false);
    // The fetch must have been started by now: the first tick that finds the engine idle takes it
    // as finished.
    tmr_fetch->start();
    QString products;
    if (found.jacketeer_installed)
        products += QStringLiteral("Jacketeer\r\n");
    if (found.inkwell_installed)
        products += QStringLiteral("Inkwell\r\n");
    if (found.freshen_installed)
        products += QStringLiteral("Freshen\r\n");
    // Appends to the heading that build() put there, so a second call would list the products
    // twice.
    txt_available->setPlainText(txt_available->toPlainText() + QStringLiteral("\r\n\r\n") +
                                installed_product_lines(found));
    // Centred on the screen.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void frm_main::tmr_fetch_Timer()
{
    // Polled once a second, so Next may begin to work up to a second after the transfer has ended.
    if (m_engine->list_busy())
        return;
    // Says only that the fetch is over, not that it succeeded; read_list finds that out when Next
    // is clicked.
    m_list_loaded = true;
    tmr_fetch->stop();
    test_mode::log(QStringLiteral("freshen-list"), QStringLiteral("loaded"));
}

void frm_main::set_status(const QString& text)
{
    // Kept whole beside the panel, which may show a cut text; downloads_ended compares status()
    // with fixed texts and needs the full one.
    m_status = text;
    show_cut_to_fit(status_panel, text);
    test_mode::log(QStringLiteral("status"), text);
}

QString frm_main::status() const
{
    return m_status;
}

void frm_main::cmd_next_Click()
{
    // The caption serves as state: fill_choice_list sets "Exit" when nothing is on offer,
    // downloads_ended when the work is done.
    if (cmd_next->text() == QLatin1String("Exit")) {
        close();
        return;
    }
    if (m_page == 1) {
        // Until the poll has seen the fetch end, a click does nothing and the page stays as it is.
        if (!m_list_loaded)
            return;
        if (!wizard_engine::updates_verifiable()) {
            // Nothing was fetched: say why and where the key goes, and end.
            set_status(list_no_key_status);
            test_mode::log(QStringLiteral("freshen-list"), QStringLiteral("no key"));
            prompter().message(no_key_message(site_config::shared_site_path()), PromptButtons::ok);
            // close() does not leave this method, so the return below is needed to keep read_list
            // from running.
            close();
            return;
        }
        if (!m_engine->read_list()) {
            test_mode::log(QStringLiteral("freshen-list"), QStringLiteral("failed"));
            prompter().message(QStringLiteral("Failed to retrieve list"), PromptButtons::ok);
            // The poll is not started again: this run cannot reach page 2.
            m_list_loaded = false;
            cmd_back->setEnabled(false);
            return;
        }
        // Filled again at each passage from page 1 to page 2, so ticks taken away before going
        // back are set again in the list.
        fill_choice_list();
        show_page(2);
        cmd_back->setEnabled(true);
        return;
    }
    if (m_page == 2) {
        // Picture 1 is already on the page, so the first tick goes on with the second.
        m_image_count = 2;
        m_first_tick = true;
        Timer1->start();
        // No moving between pages while downloads run; Cancel stays as the way to stop them.
        cmd_back->setEnabled(false);
        cmd_next->setEnabled(false);
        show_page(3);
        progbar_total->setValue(0);
        probbar_single->setValue(0);
        // Comes last because the engine's callbacks write to the bars and labels prepared above.
        m_engine->start_downloads();
    }
}

void frm_main::fill_choice_list()
{
    // Setting the check states below fires itemChanged; the flag keeps these changes from reaching
    // the engine as if the user had made them.
    m_filling = true;
    lst_available->clear();
    const std::vector<wizard_engine::offer> offers = m_engine->build_choice_list(m_found);
    for (const wizard_engine::offer& o : offers) {
        auto* item = new QTreeWidgetItem(lst_available, {o.text});
        // The engine knows an offer by this row number, which on_row_ticked hands back to it.
        item->setData(0, Qt::UserRole, o.row);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        test_mode::log(QStringLiteral("freshen-offer"), o.text);
    }
    m_filling = false;
    const bool none = offers.empty();
    lst_available->setVisible(!none);
    lbl_updated->setVisible(none);
    // With nothing to offer, the large label takes the place of the list and the only step left is
    // to exit.
    if (none) {
        cmd_next->setText(QStringLiteral("Exit"));
        cmd_cancel->setEnabled(false);
    } else {
        cmd_next->setText(QStringLiteral("Next"));
        cmd_cancel->setEnabled(true);
    }
}

void frm_main::on_row_ticked(int row, bool on)
{
    m_engine->set_checked(row, on);
}

void frm_main::cmd_back_Click()
{
    if (m_page == 2)
        show_page(1);
    // Page 1 has nothing before it, and page 3 does not allow going back.
    cmd_back->setEnabled(false);
}

void frm_main::cmd_cancel_Click()
{
    // Goes through closeEvent, which stops the transfer and the timers.
    close();
}

void frm_main::closeEvent(QCloseEvent* event)
{
    // Whatever runs, the transfer stops before the program ends.
    m_engine->cancel();
    Timer1->stop();
    tmr_fetch->stop();
    event->accept();
    // Ends the event loop explicitly rather than relying on this being the last open window.
    QApplication::exit(0);
}

void frm_main::update_image()
{
    // The pictures run 2, 3, 4 and on to logo_picture_count, then start again at 4, so the first
    // three are not part of the repeat.
    if (m_image_count > logo_picture_count)
        m_image_count = 4;
    pic_logo2->setPixmap(logo_picture(m_image_count));
    ++m_image_count;
}

void frm_main::Timer1_Timer()
{
    update_image();
    refresh_label();
}

void frm_main::download_started(const QString& app, const QString& pkg, qint64 kb)
{
    // QProgressBar counts in int while sizes are 64-bit, so the value is clamped rather than
    // narrowed blindly.
    progbar_total->setMaximum(static_cast<int>(std::clamp<qint64>(m_engine->total_kb(), 0, INT_MAX)));
    // The maximum is set first, and the value held to it, because QProgressBar ignores a value
    // outside its range.
    progbar_total->setValue(static_cast<int>(std::min<qint64>(m_engine->done_kb(), progbar_total->maximum())));
    show_cut_to_fit(lbl_app, app);
    show_cut_to_fit(lbl_dfile, pkg);
    probbar_single->setMaximum(static_cast<int>(std::clamp<qint64>(kb, 0, INT_MAX)));
    probbar_single->setValue(0);
}

void frm_main::refresh_label()
{
    const qint64 size = m_engine->received_bytes();
    // A monotonic clock: midnight and a changed system clock make no
    // negative speed. The first tick has nothing to measure against.
    const qint64 now = m_clock.elapsed();
    // A tick at 5000 ms after one at 4200 ms gives 800 ms, the time in which the bytes since
    // m_last_size arrived.
    const qint64 elapsed = m_first_tick ? 0 : now - m_last_tick_ms;
    // On the first tick the size is passed as its own predecessor, so nothing seems to have grown;
    // bytes that arrived earlier do not count as speed.
    const QString speed = download_label(size, m_first_tick ? size : m_last_size, elapsed);
    show_cut_to_fit(lbl_status, speed);
    test_mode::log(QStringLiteral("freshen-speed"), speed);
    m_first_tick = false;
    // Stores the time read above, not a fresh one, so the time spent drawing the label falls into
    // the next interval.
    m_last_tick_ms = now;
    m_last_size = size;
    show_progress(size);
}

void frm_main::show_progress(qint64 bytes)
{
    // Whole kilobytes, halves to the even neighbour, within each bar.
    const qint64 single = progress_kb(bytes, probbar_single->maximum());
    // The finished packages plus the part of the current one. With 300 K done, 50 K received and a
    // total of 320 K, the bar stops at 320.
    const qint64 total = std::min<qint64>(m_engine->done_kb() + single, progbar_total->maximum());
    // Both the engine and Timer1 call this, often with no visible change; such calls leave the
    // bars and the log alone.
    if (single == probbar_single->value() && total == progbar_total->value())
        return;
    probbar_single->setValue(static_cast<int>(single));
    progbar_total->setValue(static_cast<int>(total));
    test_mode::log(QStringLiteral("freshen-progress"), QStringLiteral("single %1/%2 total %3/%4")
                                                           .arg(single)
                                                           .arg(probbar_single->maximum())
                                                           .arg(total)
                                                           .arg(progbar_total->maximum()));
}

void frm_main::downloads_ended()
{
    for (QLabel* label : {lbl_app, lbl_dfile, lbl_status})
        show_cut_to_fit(label, QString());
    // Otherwise the next tick would change the picture again and write a speed into the label just
    // cleared.
    Timer1->stop();
    pic_logo2->setPixmap(logo_picture(1));
    probbar_single->setValue(0);
    progbar_total->setValue(static_cast<int>(std::min<qint64>(m_engine->done_kb(), progbar_total->maximum())));
    cmd_next->setText(QStringLiteral("Exit"));
    cmd_next->setEnabled(true);
    cmd_cancel->setEnabled(false);
    // The frame covers the place of lbl_updated2 and was created after it, so it lies on top and
    // must go for that text to be seen.
    fra_download->hide();
    // After a failed row the last page does not say the system is up to
    // date: its large line says what the status bar says.
    if (status() == install_failed_status || status() == install_step_failed_status) {
        // These texts can be longer than the line the label was made for, and it is drawn in a
        // large font.
        lbl_updated2->setWordWrap(true);
        lbl_updated2->setText(status());
    }
    lbl_updated2->show();
}

}  // namespace freshen
