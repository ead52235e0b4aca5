/*
 * Builds the options dialog, shows the current settings in its tabs and writes the choices back
 * when the user saves. The constructor fixes the order: create the widgets, caption them, fill the
 * fixed lists, then select and tick what the settings hold. Until the save the boxes are mostly
 * the only place a choice lives; the open tab's number is stored at once. Saving first runs the
 * checks that can refuse it, then copies the widgets into the shared settings, the cover filter
 * table and the registry, and last hands the work modes to the main window. The entry tables below
 * serve both directions, loading and saving.
 */
#include "preferences/ui/frm_options.h"
#include "preferences/ui/path_box.h"

#include "app/app_state.h"
#include "app/cover_filters.h"
#include "app/language.h"
#include "app/main_window_host.h"
#include "app/menu_texts.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_provider.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "platform/twips.h"
#include "preferences/ui/frm_path.h"
#include "preferences/ui/window_run.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <tuple>
#include <initializer_list>
#include <utility>

namespace {

// The entry's text is itself the value kept in settings.Search_Mode, so rewording an entry makes a
// stored mode unknown and load_options then falls back to the first entry. Keep the default first
// for that reason.
const QStringList search_entries = {QStringLiteral("JK, then ZiZaruri"), QStringLiteral("JK, then DVDCoverArt"),
                                    QStringLiteral("JK"), QStringLiteral("ZiZaruri")};

// The search window's modes that the list above does not offer.
const QStringList search_modes_not_offered = {QStringLiteral("JK w/ request, then ZiZaruri"),
                                              QStringLiteral("JK w/ request")};

// The logging list's entries and the level each stands for.
const std::array<std::pair<const char*, int>, 5> logging_entries = {
    {{"Minimal", 0}, {"Extended", 1}, {"Extensive", 2}, {"Everything", 3}, {"Nothing", -1}}};

// The list-interval entries and their days.
const std::array<std::pair<const char*, int>, 4> update_entries = {
    {{"Monthly", 30}, {"Weekly", 7}, {"Daily", 1}, {"Never", 0}}};

// Loading and saving find a row's paper by its text in this list, and the position found picks the
// pointer from template_flags. The two orders must match: "210 x 297 mm [A4]" is at index 3, and
// so is Show_A4.
const QStringList template_entries = {QStringLiteral("8 1/2 x 14 [Legal]"), QStringLiteral("8 1/2 x 11 [Letter]"),
                                      QStringLiteral("297 x 420 mm [A3]"), QStringLiteral("210 x 297 mm [A4]"),
                                      QStringLiteral("148 x 210 mm [A5]")};

// The paper setting of each template entry, in the order above.
std::array<bool*, 5> template_flags()
{
    // Pointers rather than values, so that load_options reads and cmd_save_Click writes the same
    // five settings through one mapping.
    return {&settings.Show_Legal, &settings.Show_Letter, &settings.Show_A3, &settings.Show_A4, &settings.Show_A5};
}

// The scale under the quality slider: its words ("60%", "80%", "100%") stand
// under the slider's first, middle and last tick whatever the width, rather
// than where blanks in the text would put them.
class ScaleLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Draws each word separately, centred on its tick and then pushed inside the label. With a
    // width of 300 and a handle of 20 the inset is 10 and the span 280, so three words centre on
    // 10, 150 and 290. A last word 30 wide would start at 275 and is held at 270, so that its end
    // is not cut off.
    void paintEvent(QPaintEvent*) override
    {
        // Runs of blanks count as one separator, so the spacing in the text has no effect on where
        // the words land.
        const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Without words there is nothing to place, and a painter need not be opened.
        if (words.isEmpty())
            return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        // The ticks run from half a handle in from each end.
        const int inset = style()->pixelMetric(QStyle::PM_SliderLength) / 2;
        // The distance between the first and the last tick, the handle's half width being lost at
        // both ends.
        const int span = width() - 2 * inset;
        for (qsizetype i = 0; i < words.size(); ++i) {
            // A single word goes to the middle; taken through the other branch it would divide by
            // zero, as words.size() - 1 is then 0.
            const int centre = inset + (words.size() == 1 ? span / 2 : int(span * i / (words.size() - 1)));
            const int w = metrics.horizontalAdvance(words[i]);
            // The upper bound is kept from going negative because std::clamp requires it not to be
            // below the lower one. A word wider than the label therefore starts at 0 and loses its
            // right end.
            const int left = std::clamp(centre - w / 2, 0, std::max(0, width() - w));
            painter.drawText(QRect(left, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, words[i]);
        }
    }
};

// Rows of a label (or none) and its control, one under the other, the rest
// of the frame left empty below them.
void add_rows(QGridLayout* grid, std::initializer_list<std::pair<QWidget*, QWidget*>> rows)
{
    // Counts the rows placed, and after the loop it is the index of the first free row.
    int r = 0;
    for (const auto& [caption, control] : rows) {
        // A null caption leaves the first column empty while the control still goes into the
        // second, which keeps the quality scale in line with the slider above it.
        if (caption)
            grid->addWidget(caption, r, 0);
        grid->addWidget(control, r, 1);
        ++r;
    }
    // The free row after the last control takes the surplus height; without it the grid would
    // spread the rows over the frame.
    grid->setRowStretch(r, 1);
}

// Made without a caption, since load_language sets the texts once all widgets exist. The parent
// owns the widget, as with the other helpers below, so nothing here is deleted by hand.
QLabel* label(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Starts unticked and without text. The name need not be unique: the boxes of the cover languages
// share one and are told apart by their "index" property.
QCheckBox* check(const char* name, QWidget* parent)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Starts empty; load_options puts the stored value in.
QLineEdit* text_box(const char* name, QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    return t;
}

// Not editable, so the current text is one of the entries or empty. The loops in cmd_save_Click
// that turn a text back into its number count on that.
QComboBox* drop_down(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    return c;
}

// The None (index 0) and All (index 1) buttons of a control array.
void none_all(const char* name, QPushButton* (&buttons)[2], QWidget* parent, QBoxLayout* row)
{
    // The stretch comes before the buttons and pushes them to the right end of the row.
    row->addStretch();
    for (int i = 0; i < 2; ++i) {
        // The array is taken by reference, so the new buttons land directly in the dialog's
        // member, where build later connects them by the same index.
        buttons[i] = new QPushButton(parent);
        buttons[i]->setObjectName(QString::fromLatin1(name));
        buttons[i]->setProperty("index", i);
        row->addWidget(buttons[i]);
    }
}

// Gives "/home/me/Covers/" for "/home/me/Covers" and leaves a text that already ends in a slash
// alone. An empty text would become "/", the root folder, so both callers deal with an empty box
// before they call this.
QString folder_text_with_slash(QString text)
{
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

}  // namespace

// Ends in a slash like the folders that cmd_save_Click stores from the box, so
// settings.Covers_Path has the same form whichever way it was set by the save.
QString frm_options::default_covers_folder()
{
    return folders::app_path() + QStringLiteral("/Covers/");
}

// The order matters: load_language, fill_lists and load_options write into widgets that build
// creates, and load_options selects rows that fill_lists must have added first.
frm_options::frm_options(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frm_options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A twip is 1/1440 inch, so at 96 pixels to the inch this is 469 by 341 pixels. The size is
    // fixed, which is why the language boxes have a scroll area and long folders a box that
    // shortens them.
    setFixedSize(twips::to_px(7035), twips::to_px(5115));
    set_program_icon(*this);
    build();
    // Load: captions, the fixed lists, then the settings.
    load_language();
    fill_lists();
    load_options();
}

// Creates and connects the widgets but leaves texts and values to the constructor's later steps.
// Each tab is filled in its own block through frames[n], so the numbers there follow the order of
// frame_names.
void frm_options::build()
{
    auto* outer = new QVBoxLayout(this);
    sstab1 = new QTabWidget(this);
    sstab1->setObjectName(QStringLiteral("sstab1"));
    // All eight tabs in sight at once: no scroll arrows hiding the first.
    outer->setContentsMargins(6, 6, 6, 6);
    sstab1->setUsesScrollButtons(false);
    sstab1->tabBar()->setExpanding(false);
    // Narrower tabs than the style's own, drawn as the style's are.
    sstab1->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 4px 7px; border: 1px solid palette(mid); border-bottom: none;"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button);"
                       " margin-right: -1px; }"
                       "QTabBar::tab:selected { background: palette(window); }"
                       "QTabBar::tab:!selected { margin-top: 2px; }"));
    outer->addWidget(sstab1);
    // The order here is the order of the tabs. It also fixes the numbers used elsewhere: the two
    // caption tables in load_language, the tab that covers_folder_ready switches to, and the
    // stored settings.Options_Tab.
    const char* frame_names[8] = {"fra_mod", "fra_other", "fra_update", "fra_paper",
                                  "fra_ftp", "fra_path",  "fra_filter", "fra_server"};
    for (const char* name : frame_names) {
        // Made without a parent because addTab hands the page over to the tab widget, which owns
        // it from then on.
        auto* page = new QWidget;
        auto* page_layout = new QVBoxLayout(page);
        auto* frame = new QGroupBox(page);
        frame->setObjectName(QString::fromLatin1(name));
        page_layout->addWidget(frame);
        frames << frame;
        sstab1->addTab(page, QString());
    }

    // Tab 0: the start-up modules in two columns.
    {
        QGroupBox* f = frames[0];
        auto* v = new QVBoxLayout(f);
        auto* grid = new QGridLayout;
        chk_imgtool = check("chk_imgtool", f);
        chk_multiprint = check("chk_multiprint", f);
        chk_download = check("chk_download", f);
        chk_logging = check("chk_logging", f);
        chk_preview = check("chk_preview", f);
        chk_assets = check("chk_assets", f);
        chk_delete = check("chk_delete", f);
        chk_sd_batch = check("chk_sd_batch", f);
        QCheckBox* const boxes[8] = {chk_imgtool, chk_multiprint, chk_download, chk_logging,
                                     chk_preview, chk_assets,     chk_delete,   chk_sd_batch};
        // Four boxes to a column: box 5, chk_assets, goes to row 1 of column 1.
        for (int i = 0; i < 8; ++i)
            grid->addWidget(boxes[i], i % 4, i / 4);
        v->addLayout(grid);
        v->addStretch();
        auto* row = new QHBoxLayout;
        none_all("cmd_modules", cmd_modules, f, row);
        v->addLayout(row);
    }
    // Tab 1: language, search mode, logging, JPEG quality.
    {
        QGroupBox* f = frames[1];
        auto* grid = new QGridLayout(f);
        lbl_langauge = label("lbl_langauge", f);
        cmb_language = drop_down("cmb_language", f);
        lbl_searchmode = label("lbl_searchmode", f);
        cmb_search = drop_down("cmb_search", f);
        lbl_logging = label("lbl_logging", f);
        cmb_logging = drop_down("cmb_logging", f);
        lbl_jpeg = label("lbl_jpeg", f);
        sld_jpeg = new QSlider(Qt::Horizontal, f);
        sld_jpeg->setObjectName(QStringLiteral("sld_jpeg"));
        // The slider holds any value outside 60 to 100 at the nearer end, so a stored quality of
        // 50 shows as 60 and a save then stores 60. With a tick every 10 the five ticks are 60,
        // 70, 80, 90 and 100, which puts the scale's 80% under the middle one.
        sld_jpeg->setRange(60, 100);
        sld_jpeg->setTickInterval(10);
        sld_jpeg->setSingleStep(1);
        sld_jpeg->setPageStep(10);
        sld_jpeg->setTickPosition(QSlider::TicksBelow);
        lbl_jpeg_quality = new ScaleLabel(f);
        lbl_jpeg_quality->setObjectName(QStringLiteral("lbl_jpeg_quality"));
        lbl_jpeg_quality->setText(QStringLiteral("60%        80%       100%"));
        add_rows(grid, {{lbl_langauge, cmb_language},
                        {lbl_searchmode, cmb_search},
                        {lbl_logging, cmb_logging},
                        {lbl_jpeg, sld_jpeg},
                        {nullptr, lbl_jpeg_quality}});
    }
    // Tab 2: the list interval and the update check.
    {
        QGroupBox* f = frames[2];
        auto* v = new QVBoxLayout(f);
        auto* row = new QHBoxLayout;
        lbl_fequency = label("lbl_fequency", f);
        cmb_updates = drop_down("cmb_updates", f);
        row->addWidget(lbl_fequency);
        row->addWidget(cmb_updates, 1);
        v->addLayout(row);
        chk_update = check("chk_update", f);
        v->addWidget(chk_update);
        v->addStretch();
        auto* buttons = new QHBoxLayout;
        none_all("cmd_updates_select", cmd_updates_select, f, buttons);
        v->addLayout(buttons);
    }
    // Tab 3: the paper templates shown.
    {
        QGroupBox* f = frames[3];
        auto* v = new QVBoxLayout(f);
        lbl_templates = label("lbl_templates", f);
        lst_templates = new QListWidget(f);
        lst_templates->setObjectName(QStringLiteral("lst_templates"));
        // The selected rows are the templates shown, in whatever number, so the list must allow
        // more than one selection and also none.
        lst_templates->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->addWidget(lbl_templates);
        v->addWidget(lst_templates);
    }
    // Tab 4: the FTP account; the password shows as stars.
    {
        QGroupBox* f = frames[4];
        auto* grid = new QGridLayout(f);
        lbl_host = label("lbl_host", f);
        lbl_uname = label("lbl_uname", f);
        lbl_password = label("lbl_password", f);
        lbl_path = label("lbl_path", f);
        lbl_fileprefix = label("lbl_fileprefix", f);
        txt_host = text_box("txt_host", f);
        txt_username = text_box("txt_username", f);
        txt_password = text_box("txt_password", f);
        txt_password->setEchoMode(QLineEdit::Password);
        txt_path = text_box("txt_path", f);
        txt_prefix = text_box("txt_prefix", f);
        add_rows(grid, {{lbl_host, txt_host},
                        {lbl_uname, txt_username},
                        {lbl_password, txt_password},
                        {lbl_path, txt_path},
                        {lbl_fileprefix, txt_prefix}});
    }
    // Tab 5: the covers folder.
    {
        QGroupBox* f = frames[5];
        auto* v = new QVBoxLayout(f);
        chk_cover_path = check("chk_cover_path", f);
        lbl_directory = label("lbl_directory", f);
        // A long folder shows its start and its last folders, the whole
        // path in the tooltip.
        txt_coverpath = new PathBox(f);
        txt_coverpath->setObjectName(QStringLiteral("txt_coverpath"));
        cmd_broswe = new QPushButton(f);
        cmd_broswe->setObjectName(QStringLiteral("cmd_broswe"));
        lbl_example = label("lbl_example", f);
        lbl_example->setWordWrap(true);
        v->addWidget(chk_cover_path);
        v->addWidget(lbl_directory);
        auto* row = new QHBoxLayout;
        row->addWidget(txt_coverpath, 1);
        row->addWidget(cmd_broswe);
        v->addLayout(row);
        v->addWidget(lbl_example);
        v->addStretch();
    }
    // Tab 6: one box per cover language, columns of five, scrolled when the
    // table holds more than the frame shows.
    {
        QGroupBox* f = frames[6];
        auto* v = new QVBoxLayout(f);
        auto* scroll = new QScrollArea(f);
        scroll->setObjectName(QStringLiteral("scr_language"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* inner = new QWidget;
        auto* grid = new QGridLayout(inner);
        // All the boxes the filter table could need are made once and hidden. load_options then
        // names and shows as many as the table holds, so no box is created or removed later. Box 7
        // stands in row 2 of column 1.
        for (int i = 0; i < max_cover_filters; ++i) {
            QCheckBox* box = check("language", inner);
            box->setProperty("index", i);
            box->hide();
            grid->addWidget(box, i % 5, i / 5);
            language << box;
        }
        // Row 5 lies just below the five rows used, and the stretched column lies to the right of
        // the last one used. They take the spare room, so the boxes stay together at the top left.
        grid->setRowStretch(5, 1);
        grid->setColumnStretch(max_cover_filters / 5 + 1, 1);
        scroll->setWidget(inner);
        v->addWidget(scroll, 1);
        auto* row = new QHBoxLayout;
        none_all("cmd_language_select", cmd_language_select, f, row);
        v->addLayout(row);
    }
    // Tab 7: the web host Varevu tries first.
    {
        QGroupBox* f = frames[7];
        auto* v = new QVBoxLayout(f);
        lbl_servers = label("lbl_servers", f);
        lbl_servers->setWordWrap(true);
        v->addWidget(lbl_servers);
        // The group makes the two hosts exclude each other, and its ids are the same 0 and 1 that
        // are stored as the server value.
        auto* group = new QButtonGroup(f);
        for (int i = 0; i < 2; ++i) {
            opt_server[i] = new QRadioButton(f);
            opt_server[i]->setObjectName(QStringLiteral("opt_server"));
            opt_server[i]->setProperty("index", i);
            group->addButton(opt_server[i], i);
            v->addWidget(opt_server[i]);
        }
        auto* row = new QHBoxLayout;
        chk_site_local = check("chk_site_local", f);
        txt_custom = text_box("txt_custom", f);
        row->addWidget(chk_site_local);
        row->addWidget(txt_custom, 1);
        v->addLayout(row);
        v->addStretch();
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmd_save[i] = new QPushButton(this);
        cmd_save[i]->setObjectName(QStringLiteral("cmd_save"));
        cmd_save[i]->setProperty("index", i);
        buttons->addWidget(cmd_save[i]);
    }
    outer->addLayout(buttons);

    // Connected only after the tabs were added: adding the first tab already reports a change to
    // tab 0, and sstab1_Click would then overwrite settings.Options_Tab before load_options had
    // read it.
    connect(sstab1, &QTabWidget::currentChanged, this, [this](int tab) { sstab1_Click(tab); });
    // The boxes are connected to clicked, not toggled, so a setChecked in load_options does not
    // run their handlers. Code that ticks these boxes itself must also set what depends on them.
    connect(chk_cover_path, &QCheckBox::clicked, this, [this] { chk_cover_path_Click(); });
    connect(cmd_broswe, &QPushButton::clicked, this, [this] { cmd_broswe_Click(); });
    connect(chk_site_local, &QCheckBox::clicked, this, [this] { chk_site_local_Click(); });
    // The index is captured by value, as each handler runs long after the loop has ended. For the
    // selection buttons 0 is None and 1 is All; for cmd_save 0 closes and 1 saves.
    for (int i = 0; i < 2; ++i) {
        connect(cmd_modules[i], &QPushButton::clicked, this, [this, i] { cmd_modules_Click(i); });
        connect(cmd_updates_select[i], &QPushButton::clicked, this, [this, i] { cmd_updates_select_Click(i); });
        connect(cmd_language_select[i], &QPushButton::clicked, this, [this, i] { cmd_language_select_Click(i); });
        connect(cmd_save[i], &QPushButton::clicked, this, [this, i] { cmd_save_Click(i); });
    }
}

// Each caption is looked up by its number, with the English text passed along as the fallback. The
// entries of the search, logging, interval and template lists are not looked up here, as their
// texts also serve as keys when loading and saving.
void frm_options::load_language()
{
    setWindowTitle(get_text_or("22800", "Options"));
    const char* tabs[8][2] = {{"22801", "Modules"}, {"22802", "Other"},  {"22803", "Updates"}, {"22804", "Paper"},
                              {"22805", "FTP"},     {"22806", "Folder"}, {"22807", "Filter"},  {"22808", "Servers"}};
    const char* frame_texts[8][2] = {{"22810", "Start-up modules"}, {"22820", "Other settings"},
                                     {"22830", "Updates"},          {"22840", "Paper templates shown"},
                                     {"22850", "FTP account"},      {"22860", "Covers folder"},
                                     {"22870", "Cover languages"},  {"22880", "Web hosts"}};
    // Row i of both tables belongs to tab i, so a new or moved tab needs the same change in
    // frame_names and in both tables.
    for (int i = 0; i < 8; ++i) {
        sstab1->setTabText(i, get_text_or(tabs[i][0], tabs[i][1]));
        frames[i]->setTitle(get_text_or(frame_texts[i][0], frame_texts[i][1]));
    }
    chk_imgtool->setText(get_text_or("22811", "Image editor"));
    chk_multiprint->setText(get_text_or("22812", "Multi-Print"));
    chk_download->setText(get_text_or("22813", "Downloads"));
    chk_logging->setText(get_text_or("22814", "Logging"));
    chk_preview->setText(get_text_or("22815", "Preview"));
    chk_assets->setText(get_text_or("22816", "Assets"));
    chk_delete->setText(get_text_or("22817", "Delete covers"));
    chk_sd_batch->setText(get_text_or("22818", "Close after a batch print"));
    lbl_langauge->setText(get_text_or("22821", "Language:"));
    lbl_searchmode->setText(get_text_or("22822", "Search mode:"));
    lbl_logging->setText(get_text_or("22823", "Logging:"));
    lbl_jpeg->setText(get_text_or("22824", "JPEG quality:"));
    lbl_fequency->setText(get_text_or("22831", "Update the cover list:"));
    chk_update->setText(get_text_or("22832", "Check for program updates"));
    lbl_templates->setText(get_text_or("22841", "Paper templates shown:"));
    lbl_host->setText(get_text_or("22851", "Host:"));
    lbl_uname->setText(get_text_or("22852", "User name:"));
    lbl_password->setText(get_text_or("22853", "Password:"));
    lbl_path->setText(get_text_or("22854", "Path:"));
    lbl_fileprefix->setText(get_text_or("22855", "File prefix:"));
    chk_cover_path->setText(get_text_or("22861", "Use another covers folder"));
    lbl_directory->setText(get_text_or("22862", "Folder:"));
    lbl_example->setText(get_text_or("22863", "For example: /home/me/Covers/"));
    cmd_broswe->setText(get_text_or("22890", "Browse..."));
    lbl_servers->setText(get_text_or("22881", "The web host tried first:"));
    opt_server[0]->setText(get_text_or("22882", "First host"));
    opt_server[1]->setText(get_text_or("22883", "Second host"));
    chk_site_local->setText(get_text_or("22884", "Other:"));
    // Goes over the three button pairs by pointer to array, so that None and All are worded alike
    // on each tab that has them.
    for (QPushButton*(*buttons)[2] : {&cmd_modules, &cmd_updates_select, &cmd_language_select}) {
        (*buttons)[0]->setText(get_text_or("22891", "None"));
        (*buttons)[1]->setText(get_text_or("22892", "All"));
    }
    cmd_save[0]->setText(get_text_or("22893", "Close"));
    // The doubled ampersand shows as a single one; alone it would mark the next character as the
    // button's shortcut key.
    cmd_save[1]->setText(get_text_or("22894", "Save && Exit"));
}

// Only puts the entries in; which of them is selected is left to load_options. The order of the
// rows matters for logging and the interval, because load_options selects there by position in the
// entry tables.
void frm_options::fill_lists()
{
    cmb_search->clear();
    cmb_search->addItems(search_entries);
    cmb_logging->clear();
    for (const auto& [text, level] : logging_entries)
        cmb_logging->addItem(QString::fromLatin1(text));
    for (const auto& [text, days] : update_entries)
        cmb_updates->addItem(QString::fromLatin1(text));
    lst_templates->addItems(template_entries);
}

// Copies settings, filter table and registry into the widgets. It also writes to the settings in
// two cases: an unknown search mode and an unknown list interval are replaced by the entry shown
// for them, so that the dialog and the settings agree.
void frm_options::load_options()
{
    // The tab's change stores the number back.
    const int tab = settings.Options_Tab;
    // A stored number outside the existing tabs is ignored and the first tab stays open.
    if (tab >= 0 && tab < sstab1->count())
        sstab1->setCurrentIndex(tab);

    // Clears the whole pool first, so that boxes beyond the end of the filter table stay hidden
    // and without a name.
    for (QCheckBox* box : std::as_const(language)) {
        box->setText(QString());
        box->setChecked(false);
        box->setEnabled(true);
        box->hide();
    }
    // cover_filter_last gives an index, not a count, hence the <=. The second condition keeps a
    // longer table from reaching past the boxes that build made.
    for (int i = 0; i <= cover_filter_last() && i < language.size(); ++i) {
        QCheckBox* box = language[i];
        box->setText(cover_filters[i].name);
        if (cover_filters[i].flag == QLatin1String("True")) {
            box->setChecked(true);
            box->setEnabled(false);
        } else if (box->text() == QLatin1String("English")) {
            box->setChecked(true);
        }
        box->show();
    }

    // A cover type or a picture opened during a batch clears the flag and
    // leaves the batch's window on the screen: the box shows the batch the
    // user sees, so that saving other choices does not put the window away.
    m_multiprint_shown = settings.MultiPrint || main_host().multi_window_shown();
    // The value is also kept in m_multiprint_shown, because cmd_save_Click compares the work modes
    // with what the box showed here and not with the flag.
    chk_multiprint->setChecked(m_multiprint_shown);
    chk_logging->setChecked(settings.Show_Logging);
    chk_delete->setChecked(settings.Delete_Covers);
    chk_update->setChecked(settings.Check_Update);
    chk_sd_batch->setChecked(settings.CMD_Close_Print_Success);
    // The Download Module as the user sees it: a cover type that clears the
    // flag under the ticked View item leaves the module on for him.
    m_download_shown = main_host().download_module_shown();
    chk_download->setChecked(m_download_shown);
    chk_assets->setChecked(settings.Show_Assets);
    chk_preview->setChecked(settings.Show_Preview);
    chk_imgtool->setChecked(settings.ImgTool);

    // An empty mode, or one the search does not know (the search runs it as
    // the first entry), is shown and stored as the first entry; a mode of
    // the search that this list does not offer stays without a selection.
    const bool unknown =
        !search_entries.contains(settings.Search_Mode) && !search_modes_not_offered.contains(settings.Search_Mode);
    if (unknown) {
        cmb_search->setCurrentIndex(0);
        settings.Search_Mode = search_entries[0];
    } else {
        // For a mode the list does not offer, indexOf gives -1, which clears the selection.
        cmb_search->setCurrentIndex(static_cast<int>(search_entries.indexOf(settings.Search_Mode)));
    }

    // Row 0, Minimal, stands unless a level matches. A stored -1 selects row 4, Nothing; a level
    // missing from the table, say 7, shows as Minimal.
    int logging_row = 0;
    for (int i = 0; i < static_cast<int>(logging_entries.size()); ++i)
        if (logging_entries[i].second == settings.Logging_Level)
            logging_row = i;
    cmb_logging->setCurrentIndex(logging_row);

    sld_jpeg->setValue(settings.Jpeg_Quality);

    // The search starts at row 1 because row 0, Monthly, is the fallback anyway. A stored 7
    // selects Weekly, while 14 matches nothing, shows as Monthly and is set to 30 in the settings.
    int update_row = 0;
    for (int i = 1; i < static_cast<int>(update_entries.size()); ++i)
        if (update_entries[i].second == settings.List_Frequency)
            update_row = i;
    if (update_row == 0)
        settings.List_Frequency = 30;
    cmb_updates->setCurrentIndex(update_row);

    txt_host->setText(settings.FTP_Host);
    txt_username->setText(settings.FTP_Username);
    txt_password->setText(settings.FTP_Password);
    txt_path->setText(settings.FTP_Path);
    txt_prefix->setText(settings.FTP_Prefix);

    const std::array<bool*, 5> flags = template_flags();
    for (int row = 0; row < lst_templates->count(); ++row) {
        QListWidgetItem* item = lst_templates->item(row);
        // Goes by the item's text rather than its row, so the papers would still be matched if the
        // list showed them in another order.
        const qsizetype which = template_entries.indexOf(item->text());
        if (which >= 0 && *flags[static_cast<size_t>(which)])
            item->setSelected(true);
    }

    cmb_language->clear();
    for (int i = 0; i <= language_last(); ++i)
        cmb_language->addItem(language_names[i]);
    // After sorting, a row no longer corresponds to an index in language_names, so the user's
    // language is found by its text. If it is not among the names nothing is selected, and
    // cmd_save_Click then leaves the language alone.
    cmb_language->model()->sort(0);
    cmb_language->setCurrentIndex(cmb_language->findText(user_language));

    // Set means that the folder in settings.Covers_Path was chosen by the user, whatever the name
    // suggests: it follows the box "Use another covers folder". Clear means the default folder,
    // shown read-only.
    if (settings.Use_Default_Path) {
        chk_cover_path->setChecked(true);
        txt_coverpath->setReadOnly(false);
        txt_coverpath->setText(settings.Covers_Path);
        cmd_broswe->setEnabled(true);
    } else {
        chk_cover_path->setChecked(false);
        txt_coverpath->setText(default_covers_folder());
        txt_coverpath->setReadOnly(true);
        cmd_broswe->setEnabled(false);
    }

    // The host tried first is kept in the registry, not in the settings. A missing value counts as
    // "0"; a value other than "0" or "1" leaves both buttons clear, and a save without a choice
    // then writes nothing.
    QString server = reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, QStringLiteral("server")).toString();
    if (server.isEmpty())
        server = QStringLiteral("0");
    if (server == QLatin1String("0"))
        opt_server[0]->setChecked(true);
    else if (server == QLatin1String("1"))
        opt_server[1]->setChecked(true);
}

// Runs for the user's clicks and for changes made by code, such as the jump to the folder tab in
// covers_folder_ready. The number goes into the settings at once and does not wait for the save.
void frm_options::sstab1_Click(int tab)
{
    settings.Options_Tab = static_cast<std::int16_t>(tab);
}

// Clearing the box replaces the typed folder with the default one. Ticking it again only unlocks
// the field: the default text stays as a starting point and the earlier folder does not come back.
void frm_options::chk_cover_path_Click()
{
    if (chk_cover_path->isChecked()) {
        txt_coverpath->setReadOnly(false);
        cmd_broswe->setEnabled(true);
    } else {
        txt_coverpath->setText(default_covers_folder());
        txt_coverpath->setReadOnly(true);
        cmd_broswe->setEnabled(false);
    }
}

void frm_options::cmd_broswe_Click()
{
    // The chooser is handed the folder box itself rather than a copy of its text. It is a local
    // object and is gone once run_window returns.
    frm_path chooser(txt_coverpath, this);
    run_window(chooser, QStringLiteral("folder_chooser"));
}

// Ticking the box clears both fixed hosts, so that neither seems chosen beside it. cmd_save_Click
// then finds no host selected and leaves the stored server value untouched. Unticking does not
// bring the former choice back.
void frm_options::chk_site_local_Click()
{
    if (!chk_site_local->isChecked())
        return;
    // Radio buttons of a group cannot all be cleared while it is exclusive.
    QButtonGroup* group = opt_server[0]->group();
    // The exclusive mode is off just for the two calls that clear the buttons and must be put
    // back, or both hosts could be selected together afterwards.
    group->setExclusive(false);
    opt_server[0]->setChecked(false);
    opt_server[1]->setChecked(false);
    group->setExclusive(true);
}

// Index 1 ticks and index 0 clears all eight boxes of the tab, including the ones for deleting
// covers and closing after a batch. Only the boxes change; the modes are switched in
// cmd_save_Click.
void frm_options::cmd_modules_Click(int index)
{
    for (QCheckBox* box :
         {chk_imgtool, chk_multiprint, chk_download, chk_logging, chk_preview, chk_assets, chk_delete, chk_sd_batch})
        box->setChecked(index == 1);
}

void frm_options::cmd_updates_select_Click(int index)
{
    chk_update->setChecked(index == 1);
}

// English stays ticked with either button, in keeping with cmd_save_Click, which stores
// settings.English as true without looking at a box.
void frm_options::cmd_language_select_Click(int index)
{
    for (QCheckBox* box : std::as_const(language))
        box->setChecked(index == 1 || box->text() == QLatin1String("English"));
}

// Returns true when the save may go on: the default folder is used, the field is empty (the save
// then takes the default), the folder exists, or it was created at the user's wish. After a No or
// a failed creation it opens the folder tab and returns false, so the caller must stop there.
bool frm_options::covers_folder_ready()
{
    if (!chk_cover_path->isChecked() || txt_coverpath->text().isEmpty())
        return true;
    const QString folder = folder_text_with_slash(txt_coverpath->text());
    if (QFileInfo(folder).isDir())
        return true;
    const QString shown = QDir::toNativeSeparators(folder);
    const PromptAnswer answer =
        prompter().message(QStringLiteral("The covers folder\n") + shown +
                               QStringLiteral("\ndoes not exist. Create it?\n\nNo goes back to the folder's tab."),
                           PromptButtons::yes_no, PromptIcon::question);
    if (answer == PromptAnswer::yes) {
        // Creates missing parent folders as well, and then looks again, so the save goes on only
        // when a folder is really there.
        if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
            return true;
        prompter().message(QStringLiteral("The covers folder\n") + shown + QStringLiteral("\ncould not be created."),
                           PromptButtons::ok, PromptIcon::warning);
    }
    // Tab 5 is the folder tab. The switch also runs sstab1_Click, so the dialog would open there
    // the next time too.
    sstab1->setCurrentIndex(5);
    txt_coverpath->setFocus(Qt::OtherFocusReason);
    return false;
}

// Index 0 closes without saving. Otherwise the steps run in a strict order: first the two checks
// that can stop the save, then the values are stored, and last the work modes change. A return
// added after the first stored value would leave the settings half changed, with the dialog still
// open.
void frm_options::cmd_save_Click(int index)
{
    if (index == 0) {
        reject();
        return;
    }
    // The work modes and panes the boxes ask for. A switch that must wait
    // for what runs refuses the whole save before anything is stored.
    ModeRequest modes{.road = ModeRoad::options_save};
    // The request is filled from the boxes alone, and the same object is later passed to
    // change_work_modes, so what was checked for refusal is exactly what is carried out.
    modes.downloads = chk_download->isChecked();
    modes.multi_print = chk_multiprint->isChecked();
    modes.img_tool = chk_imgtool->isChecked();
    modes.show_logging = chk_logging->isChecked();
    modes.show_preview = chk_preview->isChecked();
    modes.show_assets = chk_assets->isChecked();
    if (const QString why = main_host().work_modes_refusal(modes); !why.isEmpty()) {
        prompter().message(why + QStringLiteral("\n\nNothing was saved."), PromptButtons::ok, PromptIcon::information);
        return;
    }
    // A folder that is not there is made or chosen anew before anything is
    // stored.
    if (!covers_folder_ready())
        return;
    // The other host's box is kept nowhere: the user hears so rather than
    // finding it gone the next time.
    if (chk_site_local->isChecked() && !txt_custom->text().trimmed().isEmpty())
        prompter().message(QStringLiteral("The other web host \"") + txt_custom->text().trimmed() +
                               QStringLiteral("\" is not stored: Jacketeer fetches covers from the two web hosts of "
                                              "its site.ini only, and the host it tries first stays as it was."),
                           PromptButtons::ok, PromptIcon::information);
    // What the cover layout depends on, as it was before the save (the
    // batch as the box showed it: a box left alone lays nothing out again).
    const std::tuple<bool, bool, QString, QString> laid_out{m_download_shown, m_multiprint_shown, settings.Mode,
                                                            settings.Case_Type};
    // The account is stored only as a whole: host, user name and password must all be filled in.
    // With one of them empty the stored account stays as it was, and a changed path or prefix is
    // not taken over either.
    if (!txt_host->text().isEmpty() && !txt_username->text().isEmpty() && !txt_password->text().isEmpty()) {
        settings.FTP_Host = txt_host->text();
        settings.FTP_Username = txt_username->text();
        settings.FTP_Password = txt_password->text();
        settings.FTP_Path = txt_path->text();
        settings.FTP_Prefix = txt_prefix->text();
    }

    // Becomes true with the first unticked language and then switches the filter on. With English
    // and German ticked and French not, the flags are True, True and False and Filter_Languages is
    // true; with all three ticked it is false.
    bool one_unticked = false;
    for (int i = 0; i <= cover_filter_last() && i < language.size(); ++i) {
        // A flag is written only where the box still carries the entry's name, so if the table has
        // changed since the boxes were filled, a tick does not end up on another language.
        if (cover_filters[i].name != language[i]->text())
            continue;
        cover_filters[i].flag = language[i]->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
        if (!language[i]->isChecked())
            one_unticked = true;
    }
    settings.English = true;
    settings.Filter_Languages = one_unticked;

    settings.Search_Mode = cmb_search->currentIndex() >= 0 ? cmb_search->currentText() : QString();

    // The work modes and panes are the mode owner's to store (below).
    settings.Delete_Covers = chk_delete->isChecked();
    settings.Check_Update = chk_update->isChecked();
    settings.CMD_Close_Print_Success = chk_sd_batch->isChecked();

    // Turns the shown text back into its number through the table load_options used. Without a
    // match the level is 0, Minimal, the same fallback as when loading.
    int level = 0;
    for (const auto& [text, value] : logging_entries)
        if (cmb_logging->currentText() == QLatin1String(text))
            level = value;
    settings.Logging_Level = static_cast<std::int16_t>(level);

    // Works like the level above, with Monthly's 30 days as the fallback. "Never" is stored as 0.
    int days = 30;
    for (const auto& [text, value] : update_entries)
        if (cmb_updates->currentText() == QLatin1String(text))
            days = value;
    settings.List_Frequency = static_cast<std::int16_t>(days);

    // Writes all five paper settings, so a template that is not selected is switched off here as
    // well.
    const std::array<bool*, 5> flags = template_flags();
    for (int row = 0; row < lst_templates->count(); ++row) {
        const QListWidgetItem* item = lst_templates->item(row);
        const qsizetype which = template_entries.indexOf(item->text());
        if (which >= 0)
            *flags[static_cast<size_t>(which)] = item->isSelected();
    }

    settings.Jpeg_Quality = static_cast<std::int16_t>(sld_jpeg->value());

    // Keeps the state of the box even if the folder field is empty; in that case the flag is set
    // and the path is the default folder.
    settings.Use_Default_Path = chk_cover_path->isChecked();
    if (txt_coverpath->text().isEmpty() || !chk_cover_path->isChecked()) {
        settings.Covers_Path = default_covers_folder();
    } else {
        // The slash is added in the field first and the setting read from there, so both hold the
        // same text.
        txt_coverpath->setText(folder_text_with_slash(txt_coverpath->text()));
        settings.Covers_Path = txt_coverpath->text();
    }

    const QString server = opt_server[0]->isChecked()   ? QStringLiteral("0")
                           : opt_server[1]->isChecked() ? QStringLiteral("1")
                                                        : QString();
    // Empty when neither fixed host is selected, as after ticking the other host's box. The
    // registry then keeps its value, which is what the message shown earlier tells the user.
    if (!server.isEmpty()) {
        reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
        reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, QStringLiteral("server"), server);
    }

    // Skipped when nothing is selected or the language is unchanged, so the menus get new texts
    // only when needed. user_language is set before apply_menu_texts is called, so that the new
    // language is already in force there.
    if (cmb_language->currentIndex() >= 0 && cmb_language->currentText() != user_language) {
        user_language = cmb_language->currentText();
        reg_create_key(HKEY_CURRENT_USER, reg_keys::jacketeer);
        reg_set_value(HKEY_CURRENT_USER, reg_keys::jacketeer, QStringLiteral("user_language"), user_language);
        apply_menu_texts();
    }

    // The modes chosen here are the user's own, also over an opened list's.
    modes_before_opened_list.reset();
    // Must come after laid_out was filled and before the comparison below, which reads the
    // settings as they stand once the modes have changed.
    main_host().change_work_modes(modes);
    // Laying the cover out again empties it: only a changed work mode
    // (which a layout may switch back off) or cover type is laid out.
    if (laid_out != std::tuple{settings.Downloads, settings.MultiPrint, settings.Mode, settings.Case_Type})
        cover_provider().layout_cover();
    hide();
    // Follows all the changes above, including the switch of the work modes, so that none of them
    // is missed by this call.
    save_settings();
    accept();
}
