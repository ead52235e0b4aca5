/*
 * Runs one title search from a small modal dialog and then closes it. show_search builds the
 * window, calls Form_Load for texts, place and choices, and only then show_modal. cmd_search_Click
 * picks the steps from settings.Downloads and the search mode: titles in memory first, then, on a
 * miss, a browser page or a background request. The free functions turn typed text into checked
 * addresses, where an empty result means nothing is opened or sent. The type chosen in the box
 * lives in settings.Search_Type, which the search steps read back, and every way of closing goes
 * through save_place.
 */
#include "library/ui/frm_search.h"

#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/site_config.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_cover.h"
#include "library/cover_list.h"
#include "library/library_provider.h"
#include "library/ui/in_quotes.h"
#include "net/async_get.h"
#include "net/url_path.h"
#include "platform/gui/place.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"
#include "platform/window_place.h"
#include "platform/url_opener.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// These exact texts serve three ends: they are shown in the type box, stored in
// settings.Search_Type and compared, case included, in zizaruri_group and search_dvdcoverart. A
// changed spelling must change in all of them.
const QStringList k_search_types = {
    QStringLiteral("DVD Covers"),  QStringLiteral("VHS Covers"), QStringLiteral("PSX Covers"),
    QStringLiteral("PSX2 Covers"), QStringLiteral("VCD Covers"), QStringLiteral("XBOX Covers"),
};

// A site address without its trailing "/", so that a path can follow.
QString site_base(QString site)
{
    // A loop, so that several slashes go too: "site//" becomes "site". The callers append paths
    // that begin with "/".
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

// The address as QUrl checks and spells it; empty when it is no address.
QString checked(const QString& address)
{
    // Strict mode refuses malformed text, such as a stray "%", which the default tolerant mode
    // would repair. Callers must therefore test the result for empty before using it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

// A saved place in twips; none when missing or no number.
std::optional<int> placement_value(const QString& name)
{
    QVariant value;
    if (reg_read_value(HKEY_CURRENT_USER, reg_keys::search, name, value) != RegRead::found)
        return std::nullopt;
    bool ok = false;
    // Going through text accepts a value stored as a string as well as one stored as a number.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<int>(std::nearbyint(number));
}

// Gives the keyboard back to the current cover window; does nothing when active_cover is null.
void focus_cover()
{
    if (frm_cover* cover = active_cover)
        cover->setFocus(Qt::OtherFocusReason);
}

}  // namespace

int search_mode_step(const QString& mode)
{
    // The index is compared with literal numbers in cmd_search_Click, so reordering k_search_modes
    // changes what each mode does. "JK w/ request" gives 3; an empty or unknown text gives 1, the
    // place of the default mode.
    const qsizetype step = k_search_modes.indexOf(mode);
    return step >= 0 ? static_cast<int>(step) : static_cast<int>(k_search_modes.indexOf(k_default_search_mode));
}

QString zizaruri_group(const QString& search_type)
{
    static const std::pair<const char*, const char*> groups[] = {
        {"DVD Covers", "dvd"},   {"VHS Covers", "vhs"}, {"PSX Covers", "psx2"},
        {"PSX2 Covers", "psx2"}, {"VCD Covers", "vcd"}, {"XBOX Covers", "xbox"},
    };
    for (const auto& [type, group] : groups)
        if (search_type == QLatin1String(type))
            return QString::fromLatin1(group);
    return QStringLiteral("dvd");
}

QString zizaruri_address(const QString& site, const QString& group, const QString& text)
{
    // Group and text are encoded one by one, so an "&" or "=" typed by the user stays part of the
    // terms and does not begin another parameter.
    return checked(site_base(site) + QStringLiteral("/search.php?group=") + net::percent_encoded(group) +
                   QStringLiteral("&terms=") + net::percent_encoded(text));
}

QString dvdcoverart_address(const QString& site, const QString& text)
{
    // Blanks are left out of the encoding and turned into "+" afterwards. A typed "+" is "%2B" by
    // then, so the two stay distinct: "A + B" becomes "A+%2B+B".
    QString keywords = QString::fromLatin1(QUrl::toPercentEncoding(text, " "));
    keywords.replace(QLatin1Char(' '), QLatin1Char('+'));
    return checked(site_base(site) + QStringLiteral("/dvdcoverart/search.php?dowhat=search&keywords=") + keywords +
                   QStringLiteral("&mod=and&iso=all"));
}

QString cover_request_address(const QString& site, const QString& text)
{
    QString title = text;
    // These replacements must come before the encoding, which would hide the characters they look
    // for. "Tom & Jerry (Movie)" becomes "Tom and Jerry Movie", while "A&B" becomes "AandB", as no
    // blanks are added.
    title.remove(QLatin1Char('('));
    title.remove(QLatin1Char(')'));
    title.replace(QLatin1Char('&'), QStringLiteral("and"));
    return checked(site_base(site) + QStringLiteral("/modules.php?name=Covers_Needed&op=submit&dvdtitle=") +
                   net::percent_encoded(title));
}

QString search_count_caption(int total, int found)
{
    return QString::number(total) + QStringLiteral(" Total Covers's     ") + QString::number(found) +
           QStringLiteral("  Search results found");
}

void send_cover_request(const QString& address)
{
    // Each request is its own, so a second search does not cut the first
    // short; the object goes when its answer (never read) is in. The
    // application object owns it meanwhile: at the program's end its
    // destructor stops the transfer.
    auto* get = new net::AsyncGet(qint64(64) << 10, QCoreApplication::instance());
    // Connected before start, so an early finish is not missed. deleteLater waits for the event
    // loop, because the object is still emitting its signal when this runs.
    QObject::connect(get, &net::AsyncGet::finished, get, &QObject::deleteLater);
    get->start(address);
}

// ---- The window ----

frm_search::frm_search(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frm_search"));
    setWindowIcon(resource_icon(icon_resource::program));
    setFixedSize(twips::to_px_qround(4200), twips::to_px_qround(2040));

    // Created before the controls it surrounds: later siblings stack above earlier ones, so the
    // labels and inputs are drawn over the frame.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    place(frame, 120, 480, 3960, 1080);

    m_lbl_mode = new QLabel(this);
    m_lbl_mode->setObjectName(QStringLiteral("lbl_mode"));
    place(m_lbl_mode, 120, 120, 3855, 375);

    m_lbl_type = new QLabel(this);
    m_lbl_type->setObjectName(QStringLiteral("lbl_type"));
    m_lbl_type->setAlignment(Qt::AlignRight | Qt::AlignTop);
    place(m_lbl_type, 360, 675, 1095, 375);

    m_cmb_search_type = new QComboBox(this);
    m_cmb_search_type->setObjectName(QStringLiteral("cmb_search_type"));
    place(m_cmb_search_type, 1560, 600, 2415, 315);

    m_lbl_string = new QLabel(this);
    m_lbl_string->setObjectName(QStringLiteral("lbl_string"));
    m_lbl_string->setAlignment(Qt::AlignRight | Qt::AlignTop);
    place(m_lbl_string, 240, 1200, 1215, 255);

    m_txt_search = new QLineEdit(this);
    m_txt_search->setObjectName(QStringLiteral("txt_search"));
    place(m_txt_search, 1560, 1080, 2415, 375);

    m_cmd_close = new QPushButton(this);
    m_cmd_close->setObjectName(QStringLiteral("cmd_close"));
    // Neither button takes Enter by itself. Enter in the text field already starts a search
    // through returnPressed, and an auto-default button would be clicked by the same key press.
    m_cmd_close->setAutoDefault(false);
    place(m_cmd_close, 1800, 1680, 975, 255);

    m_cmd_search = new QPushButton(this);
    m_cmd_search->setObjectName(QStringLiteral("cmd_search"));
    m_cmd_search->setAutoDefault(false);
    place(m_cmd_search, 2880, 1680, 1095, 255);

    connect(m_cmd_search, &QPushButton::clicked, this, &frm_search::cmd_search_Click);
    connect(m_cmd_close, &QPushButton::clicked, this, &frm_search::cmd_close_Click);
    connect(m_txt_search, &QLineEdit::returnPressed, this, &frm_search::cmd_search_Click);
    // The type is stored as soon as the selection changes, not when a search starts, so it stays
    // chosen even if the window is then closed without searching.
    connect(m_cmb_search_type, &QComboBox::currentTextChanged, this,
            [](const QString& type) { settings.Search_Type = type; });
}

// The constructor does not call this; it has to run once before the window is shown. A second call
// would add the types to the box again.
void frm_search::Form_Load()
{
    setWindowTitle(get_text("23201"));
    m_lbl_type->setText(get_text("23203") + QStringLiteral(":  "));
    m_lbl_string->setText(get_text("23204") + QStringLiteral(":  "));
    m_cmd_close->setText(get_text("23205"));
    m_cmd_search->setText(get_text("23201"));

    const std::optional<int> top = placement_value(QStringLiteral("frm_top"));
    const std::optional<int> left = placement_value(QStringLiteral("frm_left"));
    // Each coordinate stands alone: when only one was stored, the other keeps the window's present
    // position. At 15 twips to the pixel a stored 1500 becomes 100.
    if (top || left) {
        const QPoint wanted(left ? twips::to_px_qround(*left) : x(), top ? twips::to_px_qround(*top) : y());
        // The place the window last closed at may lie beyond the screen (a
        // window dragged past its edge, another screen since, a damaged
        // store): the window opens the least way in from there, whole on
        // the screen's work area.
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        if (area.isEmpty()) {
            move(wanted);
        } else {
            // inside_area is given the position relative to the work area, so the area's corner is
            // subtracted first and added back after. With an area starting at (0, 40), a wanted
            // (100, 50) goes in as (100, 10).
            const QPointF inside = window_place::inside_area(QPointF(wanted - area.topLeft()),
                                                             QSizeF(frameGeometry().size()), QSizeF(area.size()));
            move(area.topLeft() + inside.toPoint());
        }
    }

    // Filled before the selection is restored, so the filling itself stores
    // no type.
    {
        const QSignalBlocker quiet(m_cmb_search_type);
        QStringList sorted = k_search_types;
        sorted.sort();
        m_cmb_search_type->addItems(sorted);
        // Adding items to an empty box selects the first one. Clearing that makes the later
        // selection a real change even for index 0, so its signal stores the type; it also keeps
        // the box blank when the wanted type is not found.
        m_cmb_search_type->setCurrentIndex(-1);
    }

    if (settings.Search_Mode.isEmpty())
        settings.Search_Mode = k_default_search_mode;

    QString wanted;
    // In download mode the type follows Download_Mode, "PSX" giving "PSX Covers". Selecting it
    // below also writes it to Search_Type, replacing the type used before.
    if (settings.Downloads)
        wanted = settings.Download_Mode + QStringLiteral(" Covers");
    else
        wanted = settings.Search_Type.isEmpty() ? QStringLiteral("DVD Covers") : settings.Search_Type;
    // A text outside the six types gives -1; the box then stays blank and Search_Type keeps its
    // value.
    const int index = m_cmb_search_type->findText(wanted);
    if (index >= 0)
        m_cmb_search_type->setCurrentIndex(index);

    // The mode the search runs with, also when the stored one is unknown.
    m_lbl_mode->setText(QStringLiteral("Search Mode:  ") + k_search_modes.at(search_mode_step(settings.Search_Mode)));

    if (settings.Downloads) {
        main_host().choose_cover_section(QStringLiteral("Complete List"));
        library_provider().show_cover_section(settings.Download_Mode);
    }
}

// Replaces the listed titles even when nothing matches. The result tells cmd_search_Click whether
// to go on to the outside steps.
bool frm_search::search_Jacketeer()
{
    main_host().clear_cover_titles();
    const QString wanted = m_txt_search->text();
    const QStringList found = find_titles(title_tables.cover_titles, wanted, false);
    main_host().show_search_results(found);
    if (found.isEmpty())
        return false;
    add_log(QStringLiteral("Found ") + QString::number(found.size()) + QStringLiteral(" matches for search query ") +
                in_quotes(wanted),
            1);
    return true;
}

void frm_search::search_zizaruri()
{
    const QString wanted = m_txt_search->text();
    const QString address = zizaruri_address(site_config::zizaruri_url(), zizaruri_group(settings.Search_Type), wanted);
    if (!address.isEmpty())
        open_url_or_say(address);
    add_log(QStringLiteral("Submited search to Cd Covers for ") + in_quotes(wanted), 1);
}

void frm_search::search_dvdcoverart()
{
    // This site is asked for DVD covers only; with another type the step ends without opening a
    // page or logging.
    if (settings.Search_Type != QLatin1String("DVD Covers"))
        return;
    const QString wanted = m_txt_search->text();
    const QString address = dvdcoverart_address(site_config::dvdcoverart_url(), wanted);
    if (!address.isEmpty())
        open_url_or_say(address);
    add_log(QStringLiteral("Submited search to DVDCoverArt for ") + in_quotes(wanted), 1);
}

// Returns without waiting for the transfer, so a browser search can follow at once and the window
// can close.
void frm_search::submit_request()
{
    const QString wanted = m_txt_search->text();
    const QString address = cover_request_address(site_config::web_site(), wanted);
    if (!address.isEmpty())
        send_cover_request(address);
    add_log(QStringLiteral("Submitted Request to Tessaly Covers needed for ") + in_quotes(wanted), 1);
}

void frm_search::cmd_search_Click()
{
    // Outside download mode the stored search mode plays no part: the browser search is the only
    // step.
    if (!settings.Downloads) {
        search_zizaruri();
    } else {
        main_host().choose_cover_section(QStringLiteral("Complete List"));
        // Step 5 skips the local titles. For the others a local match ends the search; on a miss 0
        // sends a request and then opens ZiZaruri, 1 opens ZiZaruri, 2 opens DVDCoverArt, 3 sends
        // a request and 4 does nothing more.
        const int step = search_mode_step(settings.Search_Mode);
        if (step == 5) {
            search_zizaruri();
        } else {
            // show_search_results puts the "Search Results" box in the
            // section box's place.
            if (!search_Jacketeer()) {
                if (step == 0 || step == 3)
                    submit_request();
                if (step == 0 || step == 1)
                    search_zizaruri();
                if (step == 2)
                    search_dvdcoverart();
            }
        }
    }
    // Set after the search, since the second number is read from the title list the search may
    // just have replaced.
    main_host().set_cover_count_caption(
        search_count_caption(title_tables.cover_count(), main_host().cover_title_count()));
    finish();
}

void frm_search::cmd_close_Click()
{
    hide();
    m_txt_search->clear();
    focus_cover();
    finish();
}

void frm_search::save_place()
{
    // Closing can pass here more than once; only the first pass writes. The flag is never reset,
    // which suits show_search making a new window each time.
    if (m_place_saved)
        return;
    m_place_saved = true;
    reg_create_key(HKEY_CURRENT_USER, reg_keys::search);
    // x() and y() give the frame's corner, the same point move() sets in Form_Load, so the window
    // does not creep by its title bar between openings.
    reg_set_value(HKEY_CURRENT_USER, reg_keys::search, QStringLiteral("frm_top"),
                  QString::number(static_cast<int>(twips::to_twips(y()))));
    reg_set_value(HKEY_CURRENT_USER, reg_keys::search, QStringLiteral("frm_left"),
                  QString::number(static_cast<int>(twips::to_twips(x()))));
    focus_cover();
}

// Shared end of a search and of Close: done() ends exec() with Accepted, whereas reject() ends it
// with Rejected. show_modal ignores the difference.
void frm_search::finish()
{
    save_place();
    hide();
    done(QDialog::Accepted);
}

void frm_search::reject()
{
    save_place();
    QDialog::reject();
}

void frm_search::show_modal()
{
    if (!scripted_dialogs::answer(QStringLiteral("search"), *this))
        exec();
}

void show_search(QWidget* owner)
{
    // Lives on the stack, so it is destroyed once show_modal returns; a request under way survives
    // because the application object owns it.
    frm_search window(owner);
    window.Form_Load();
    window.show_modal();
}
