// The catalogue side pane of the main window: media type, section, titles
// and Download button in its catalogue face; drive, folder and JPEG lists in
// its file face; the preview of a title's local cover image in the bottom
// preview pane.

#include "mainwindow/frm_main.h"

#include "mainwindow/mode_owner.h"

#include "app/app_state.h"
#include "app/find_file.h"
#include "app/language.h"
#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_type_commands.h"
#include "library/cover_list.h"
#include "library/library_provider.h"
#include "library/media_types.h"
#include "library/meetings.h"
#include "mainwindow/frm_main_steps.h"
#include "mainwindow/side_pane_controls.h"
#include "mainwindow/splitter_bar.h"
#include "platform/folders.h"
#include "platform/gui/picture_reader.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// How long a grown preview box keeps still before its file is read again.
constexpr int k_preview_reread_delay_ms = 150;

// The size in the screen's own pixels of a label of the given size; at
// least one pixel each way.
QSize device_pixels(const QLabel* label, QSize size)
{
    const qreal ratio = label->devicePixelRatioF();
    return QSize(std::max(1, qCeil(size.width() * ratio)), std::max(1, qCeil(size.height() * ratio)));
}

// The picture as the label shows it, in the screen's own pixels.
QPixmap shown_pixmap(const QLabel* label, const QImage& picture)
{
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(label->devicePixelRatioF());
    return pixmap;
}

// Tells when the widget it watches changes size; goes with the widget.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget* watched, std::function<void()> resized) : QObject(watched), m_resized(std::move(resized))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_resized;
};

}  // namespace

void frm_main::build_side_pane(QWidget* parent)
{
    m_picVBar = new SplitterBar(Qt::SizeHorCursor, true, parent);
    m_picVBar->setObjectName("picVBar");
    m_picVBar->hide();

    auto* pane = new QFrame(parent);
    pane->setFrameStyle(QFrame::NoFrame);
    m_picDLBar = pane;
    m_picDLBar->setObjectName("picDLBar");
    m_picDLBar->hide();
    // The pane's face comes when the pane is first shown (give_side_pane_face):
    // most starts keep it hidden, and a face of its own made here would be
    // loaded and its texts laid out for nothing.

    m_lbl_covertype = new QLabel(QStringLiteral("Cover Mode"), pane);
    m_lbl_covertype->setObjectName("lbl_covertype");
    // Bold in whatever size the pane gives it.
    QFont bold;
    bold.setBold(true);
    m_lbl_covertype->setFont(bold);
    m_cmb_type = new QComboBox(pane);
    m_cmb_type->setObjectName("cmb_type");
    m_Line1 = new QFrame(pane);
    m_Line1->setObjectName("Line1");
    m_Line1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_lbl_count = new FitLabel(QStringLiteral("0 Covers in Mode"), pane);
    m_lbl_count->setObjectName("lbl_count");
    m_lbl_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Catalogue titles are shown as plain text.
    m_lbl_count->setTextFormat(Qt::PlainText);
    m_cmb_letter = new QComboBox(pane);
    m_cmb_letter->setObjectName("cmb_letter");
    m_txt_search = new QLineEdit(QStringLiteral("Search Results"), pane);
    m_txt_search->setObjectName("txt_search");
    m_txt_search->setReadOnly(true);
    m_txt_search->hide();
    m_txt_search->installEventFilter(this);
    m_Drive1 = new DriveList(pane);
    m_Drive1->setObjectName("Drive1");
    m_Drive1->hide();
    m_lst_covers = new TitleList(pane);
    m_lst_covers->setObjectName("lst_covers");
    m_Dir1 = new FolderList(pane);
    m_Dir1->setObjectName("Dir1");
    m_Dir1->hide();
    m_File1 = new FileList(pane);
    m_File1->setObjectName("File1");
    m_File1->hide();
    m_cmd_download = new QPushButton(QStringLiteral("Download"), pane);
    m_cmd_download->setObjectName("cmd_download");

    apply_side_geometry();
}

void frm_main::give_side_pane_face()
{
    if (m_side_pane_face)
        return;
    m_side_pane_face = true;
    // The pane's controls are laid out for a small 8-point face: the count
    // label's line fits its 3855 twips only in that size.
    QFont small = m_picDLBar->font();
    small.setPointSizeF(8);
    m_picDLBar->setFont(small);
}

void frm_main::connect_side_pane()
{
    connect(m_cmb_type, &QComboBox::activated, this, [this] { cmb_type_Click(); });
    connect(m_cmb_letter, &QComboBox::activated, this, [this] { cmb_letter_Click(); });
    connect(m_lst_covers, &TitleList::clicked_anywhere, this, [this] { lst_covers_Click(); });
    connect(m_lst_covers, &TitleList::key_typed, this, [this] { lst_covers_Click(); });
    connect(m_lst_covers, &TitleList::row_double_clicked, this, [this] { cmd_download_Click(); });
    connect(m_cmd_download, &QPushButton::clicked, this, [this] { cmd_download_Click(); });
    connect(m_Drive1, &DriveList::changed, this, [this] { Drive1_Change(); });
    connect(m_Dir1, &FolderList::changed, this, [this] { Dir1_Change(); });
    connect(m_File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(m_File1, &QListWidget::itemDoubleClicked, this, [this] { cmd_download_Click(); });
}

void frm_main::apply_side_geometry()
{
    const SidePane& s = m_side;
    const double w = s.control_width;
    m_lbl_covertype->setGeometry(twips::to_px_rect(120, 80, w, 255));
    m_cmb_type->setGeometry(twips::to_px_rect(120, 360, w, 315));
    m_Line1->setGeometry(twips::to_px_rect(0, 840 - 30 / 2.0, s.line_x2, 30));  // 30 twips thick, centred on y 840
    // The count's line at 1080, 255 high; above it, up to the separator
    // line, the room its text takes where it breaks into two lines.
    m_lbl_count->setGeometry(twips::to_px_rect(150, 870, w, 1080 + 255 - 870));
    static_cast<FitLabel*>(m_lbl_count)->set_line_band(twips::to_px(255));
    m_cmb_letter->setGeometry(twips::to_px_rect(120, 1440, w, 315));
    m_txt_search->setGeometry(twips::to_px_rect(150, 1440, w, 315));
    m_Drive1->setGeometry(twips::to_px_rect(150, 1440, w, 315));
    m_lst_covers->setGeometry(twips::to_px_rect(s.covers.left, s.covers.top, w, s.covers.height));
    m_Dir1->setGeometry(twips::to_px_rect(s.folders.left, s.folders.top, w, s.folders.height));
    m_File1->setGeometry(twips::to_px_rect(s.files.left, s.files.top, w, s.files.height));
    m_cmd_download->setGeometry(twips::to_px_rect(s.download.left, s.download.top, w, s.download.height));
}

void frm_main::cmb_type_Click()
{
    // The media type chooses the type a cover is laid out in: a cover on its
    // way, or a job's, keeps the one it was asked in.
    if (refuse(Command::media_type)) {
        m_cmb_type->setCurrentIndex(m_cmb_type->findText(settings.Download_Mode));
        return;
    }
    // A cover already put together keeps its window: the new media type
    // goes to a new cover window. So does a window with one picture (the
    // first disc label of a sheet): laid out for the new type it would be
    // emptied, the user's label and its assets row gone without a word.
    // With no cover window this step fails and the switch runs all the
    // same, once.
    guarded("open cover window", [] {
        if (cover_provider().active_cover_holds_cover())
            cover_provider().open_cover_window();
    });
    set_download_mode(cover_click);
}

void frm_main::set_download_mode(bool sCover_click)
{
    if (!sCover_click) {
        settings.Download_Mode = m_cmb_type->currentText();
        guarded("clear mode menus", [] { cover_provider().clear_mode_menus(); });
    }
    if (const MediaType* m = find_media_type(settings.Download_Mode)) {
        settings.Mode = m->mode;
        if (!m->case_type.isEmpty())
            settings.Case_Type = m->case_type;
        if (const std::optional<CoverMenuItem> item = cover_menu_item_for(settings.Mode, settings.Case_Type))
            cover_templates_menu().set_checked(*item, true);
    }
    guarded("set active cover type",
            [] { cover_provider().set_active_cover_type(settings.Mode, settings.Download_Mode); });
    guarded("apply cover type", [] { cover_provider().apply_cover_type(); });
    guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
}

void frm_main::cmb_letter_Click()
{
    // The set-up selects the saved section before the titles are loaded;
    // until it is done the box does nothing.
    if (!startup_done)
        return;
    settings.Cover_Segment = m_cmb_letter->currentText();
    guarded("show cover section", [] { library_provider().show_cover_section(settings.Download_Mode); });
    m_lst_covers->setFocus();
}

QString frm_main::cover_preview_path(const QString& title) const
{
    const QString name = cover_preview_file_name(title, settings.Download_Mode);
    if (name.isEmpty())
        return {};
    return folders::covers_path() + settings.Download_Mode + "/" + name;
}

void frm_main::preview_image_file(const QString& path)
{
    // Read once, by the program's one picture reader: the size the file
    // tells fits the box, and the picture is decoded at the box's size.
    QString reason;
    QSize own;
    std::optional<TwipsRect> box;
    const QImage picture = read_picture_at(
        path,
        [&](QSize size) {
        box = preview_box_for_image(m_bottom.cover_preview, m_bottom.preview.width, m_bottom.preview.height,
                                    size.width(), size.height());
        return box ? device_pixels(m_img_preview, QSize(twips::to_px(box->width), twips::to_px(box->height))) : QSize();
        },
        &own, &reason);
    if (picture.isNull())
        throw std::runtime_error("no readable image: " + reason.toStdString());
    if (!box)
        throw std::runtime_error("image without width or height");
    m_bottom.cover_preview = *box;
    m_bottom.image.width = box->width;
    m_bottom.image.height = box->height;
    apply_bottom_geometry();
    m_preview_path = path;
    m_preview_size = own;
    m_img_preview->setPixmap(shown_pixmap(m_img_preview, picture));
    if (!m_preview_reread) {
        // Decoded for the box's size, the picture would show blurred in a
        // box grown past it: once the box stops changing, the file is read
        // again at the new size.
        m_preview_reread = new QTimer(this);
        m_preview_reread->setSingleShot(true);
        m_preview_reread->setInterval(k_preview_reread_delay_ms);
        connect(m_preview_reread, &QTimer::timeout, this, [this] { reread_preview(); });
        new ResizeWatch(m_img_preview, [this] { preview_box_resized(); });
    }
}

QSize frm_main::preview_picture_size() const
{
    return m_img_preview->pixmap().isNull() ? QSize(0, 0) : m_preview_size;
}

QSize frm_main::preview_decode_size() const
{
    return device_pixels(m_img_preview, m_img_preview->size());
}

bool frm_main::preview_outgrown() const
{
    const QPixmap shown = m_img_preview->pixmap();
    if (shown.isNull() || m_preview_path.isEmpty())
        return false;
    const QSize wanted = preview_decode_size();
    return wanted.width() > shown.width() || wanted.height() > shown.height();
}

void frm_main::preview_box_resized()
{
    if (preview_outgrown())
        m_preview_reread->start();
}

void frm_main::reread_preview()
{
    if (!preview_outgrown())
        return;
    QSize own;
    const QImage picture = read_picture_at(
        m_preview_path, [this](QSize) { return preview_decode_size(); }, &own);
    // A file that is gone or holds another picture now leaves the preview as
    // it was chosen.
    if (picture.isNull() || own != m_preview_size)
        return;
    m_img_preview->setPixmap(shown_pixmap(m_img_preview, picture));
}

void frm_main::preview_failed()
{
    add_log(QStringLiteral("Corrupted Image could not be shown"), 0);
}

void frm_main::lst_covers_Click()
{
    // The first selected row from the top. A click below the last title
    // selects nothing, and nothing happens.
    const QStringList selected = m_lst_covers->selected_titles();
    if (selected.isEmpty())
        return;
    try {
        // A title that is no plain file name never becomes a path: it has no
        // local image, like a title whose image is not in the covers folder.
        const QString path = cover_preview_path(selected.first());
        const QString found =
            path.isEmpty() ? QString() : find_file_nocase(QFileInfo(path).path(), QFileInfo(path).fileName());
        if (found.isEmpty())
            m_img_preview->clear();
        else
            preview_image_file(found);
    } catch (const std::exception&) {
        preview_failed();
    }
}

void frm_main::cmd_download_Click()
{
    // A cover type's layout (VHS, the in-lays, the text cover, ...) turns
    // the module flags off under their check marks; the button acts on the
    // module the user sees, or it would do nothing, without a word, for the
    // rest of the run.
    m_modes->take_module_marks();
    guarded("do download", [] { library_provider().do_download(); });
}

void frm_main::txt_search_Click()
{
    m_txt_search->hide();
    m_cmb_letter->show();
    guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
}

void frm_main::File1_Click()
{
    const QStringList names = m_File1->selected_names();
    if (names.isEmpty())
        return;
    try {
        preview_image_file(m_File1->path() + "/" + names.first());
    } catch (const std::exception&) {
        preview_failed();
    }
}

void frm_main::Drive1_Change()
{
    // A drive that cannot be read leaves the folder list where it was.
    m_Dir1->set_path(m_Drive1->drive());
}

void frm_main::Dir1_Change()
{
    m_File1->set_path(m_Dir1->path());
}
