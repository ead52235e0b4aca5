/*
 * Shows the shell integration lists on three tabs and carries the user's ticks back into
 * integration_model(), which holds the state until OK or Cancel. The constructor builds the
 * widgets, sets their captions, loads the model and then copies it into the widgets with
 * show_model(). A click travels the other way, through the handlers and the setters of mod_shell.
 * While show_model() runs, m_showing keeps its own changes from being taken for the user's. OK
 * hands the model to confirm_integration(), and every other way of closing drops it through
 * reject().
 */
#include "preferences/ui/frm_integration.h"

#include "app/language.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"
#include "preferences/file_types.h"
#include "preferences/mod_shell.h"
#include "preferences/ui/window_run.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// All four values are in twips and relative to the parent widget.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips::to_px(left), twips::to_px(top), twips::to_px(width), twips::to_px(height));
}

// An empty column list gives a plain list: one column, with its header hidden. lv_context uses
// this form.
QTreeWidget* check_list(const char* name, const QStringList& columns, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnCount(static_cast<int>(columns.size()));
    if (columns.isEmpty()) {
        list->setColumnCount(1);
        list->setHeaderHidden(true);
    } else {
        list->setHeaderLabels(columns);
    }
    return list;
}

// The index is also kept as a property on the button, but the click handlers get theirs from the
// connections made in build().
QPushButton* indexed_button(const char* name, int index, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("index", index);
    return b;
}

QLabel* explanation(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// A frame on a tab page, filling it.
QGroupBox* page_frame(const char* name, const char* caption, QTabWidget* tabs)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* frame = new QGroupBox(QString::fromLatin1(caption), page);
    frame->setObjectName(QString::fromLatin1(name));
    layout->addWidget(frame);
    // The page has no parent until addTab() takes ownership of it. The tab title stays empty here
    // and is set by position in load_language(), so the order of the page_frame() calls must match
    // the tab numbers there.
    tabs->addTab(page, QString());
    return frame;
}

// The Remove All / Select All pair under a list, at the right.
QHBoxLayout* select_row(QPushButton* (&buttons)[2], const char* name, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Counts down so that Select All (1) stands to the left of Remove All (0), while each button
    // keeps the array position that the click handlers rely on.
    for (int i = 1; i >= 0; --i) {
        buttons[i] = indexed_button(name, i, parent);
        row->addWidget(buttons[i]);
    }
    return row;
}

void set_tick(QTreeWidgetItem* item, bool ticked)
{
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// A check box has no word wrap: a caption wider than the room breaks at the
// last blank that fits.
QString wrapped(const QString& text, const QFontMetrics& metrics, int room)
{
    // With room for five characters of equal width, "aa bb cc" becomes "aa bb", a line break and
    // "cc". A first word is taken even when it is too wide, so a long word stays whole and no
    // empty line is put before it.
    QString out;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            out += line + QLatin1Char('\n');
            line = word;
        } else {
            line = longer;
        }
    }
    return out + line;
}

// Constructing the item with the list appends it at once, so the flag and tick changes that follow
// raise itemChanged. Call this only while m_showing is set.
QTreeWidgetItem* check_row(QTreeWidget* list, const QStringList& texts, bool ticked)
{
    auto* item = new QTreeWidgetItem(list, texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    set_tick(item, ticked);
    return item;
}

}  // namespace

// The order matters: load_language() and show_model() write to widgets that build() creates, and
// show_model() needs the model that load_integration_lists() prepares.
frm_integration::frm_integration(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frm_integration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::to_px(6855), twips::to_px(5730));
    build();
    // Load: the icon and the captions, then the lists (filled here only when
    // no earlier load holds them and the start is complete).
    set_program_icon(*this);
    load_language();
    load_integration_lists();
    show_model();
}

// Creates the widgets without their translatable captions and connects them. The pages use
// layouts, while the tab widget and the two bottom buttons are placed by hand.
void frm_integration::build()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    place(SSTab1, 120, 120, 6615, 4935);

    // Tab 0: the image types.
    frm_image = page_frame("frm_image", " Image File Types ", SSTab1);
    {
        auto* v = new QVBoxLayout(frm_image);
        lbl_image = explanation("lbl_image", frm_image);
        lv_images = check_list(
            "lv_images", {QStringLiteral("Format"), QStringLiteral("Description"), QStringLiteral("File extensions")},
            frm_image);
        // Only the first two widths are set; the last column takes the rest, as a tree view's
        // header does by default.
        lv_images->header()->resizeSection(0, twips::to_px(1000));
        lv_images->header()->resizeSection(1, twips::to_px(2900));
        v->addWidget(lbl_image);
        v->addWidget(lv_images);
        v->addLayout(select_row(cmd_img_select, "cmd_img_select", frm_image));
    }

    // Tab 1: the program's own list types.
    frm_other = page_frame("frm_other", " Other File Types ", SSTab1);
    {
        auto* v = new QVBoxLayout(frm_other);
        lbl_other = explanation("lbl_other", frm_other);
        lv_other = check_list("lv_other", {QStringLiteral("Format"), QStringLiteral("Description")}, frm_other);
        lv_other->header()->resizeSection(0, twips::to_px(1000));
        v->addWidget(lbl_other);
        v->addWidget(lv_other);
        v->addLayout(select_row(cmd_other_select, "cmd_other_select", frm_other));
    }

    // Tab 2: the context commands and the default box.
    frm_context = page_frame("frm_context", " Explorer Context Menu ", SSTab1);
    {
        auto* v = new QVBoxLayout(frm_context);
        lbl_context = explanation("lbl_context", frm_context);
        Line1 = new QFrame(frm_context);
        Line1->setObjectName(QStringLiteral("Line1"));
        Line1->setFrameShape(QFrame::HLine);
        Line1->setFrameShadow(QFrame::Sunken);
        auto* row = new QHBoxLayout;
        Image1 = new QLabel(frm_context);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setPixmap(resource_icon(icon_resource::program).pixmap(twips::to_px(480)));
        Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        lv_context = check_list("lv_context", {}, frm_context);
        row->addWidget(Image1);
        row->addWidget(lv_context, 1);
        chk_makedefault = new QCheckBox(frm_context);
        chk_makedefault->setObjectName(QStringLiteral("chk_makedefault"));
        v->addWidget(lbl_context);
        v->addWidget(Line1);
        v->addLayout(row);
        v->addWidget(chk_makedefault);
    }

    // OK bottom right, Cancel at its right.
    cmd_task[1] = indexed_button("cmd_task", 1, this);
    place(cmd_task[1], 4200, 5205, 1215, 375);
    cmd_task[0] = indexed_button("cmd_task", 0, this);
    place(cmd_task[0], 5520, 5205, 1215, 375);
    // Enter presses OK unless another button has the focus.
    cmd_task[1]->setDefault(true);

    // The index is captured by value, so each connection keeps its own 0 or 1 after the loop ends.
    for (int i = 0; i < 2; ++i) {
        connect(cmd_task[i], &QPushButton::clicked, this, [this, i] { cmd_task_Click(i); });
        connect(cmd_img_select[i], &QPushButton::clicked, this, [this, i] { cmd_img_select_Click(i); });
        connect(cmd_other_select[i], &QPushButton::clicked, this, [this, i] { cmd_other_select_Click(i); });
    }
    // clicked is raised by the user's action and not by setChecked(), so show_model() can set the
    // box without reaching this handler.
    connect(chk_makedefault, &QCheckBox::clicked, this, [this] { chk_makedefault_Click(); });
    // Unlike clicked, itemChanged is also raised by changes made in code, which is why
    // list_item_changed() tests m_showing.
    for (QTreeWidget* list : {lv_images, lv_other, lv_context})
        connect(list, &QTreeWidget::itemChanged, this,
                [this, list](QTreeWidgetItem* item, int) { list_item_changed(list, item); });
    // Connected after the pages are added: adding the first one already raises currentChanged and
    // would overwrite the tab of a model loaded earlier with 0.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_showing)
            integration_model().tab = tab;
    });
}

void frm_integration::load_language()
{
    // A missing text keeps the design caption.
    setWindowTitle(get_text_or("00000", "Jacketeer") + QLatin1Char(' ') + get_text_or("22401", "File Association"));
    SSTab1->setTabText(0, get_text_or("22402", "Image Types"));
    SSTab1->setTabText(1, get_text_or("22403", "Other Types"));
    SSTab1->setTabText(2, get_text_or("22404", "Context Menu"));
    const QString tick_types = get_text_or("22410", "Tick the file types that Jacketeer should open:");
    lbl_image->setText(tick_types);
    lbl_other->setText(tick_types);
    lbl_context->setText(
        get_text_or("22411", "Tick the Jacketeer commands to offer in the context menu of the ticked image types:"));
    // The room of the box's text: the tab less the frame's edges and the box.
    const int room = twips::to_px(6615) - 80;
    chk_makedefault->setText(
        wrapped(get_text_or("22412", "Make Jacketeer the default application of the ticked image types"),
                chk_makedefault->fontMetrics(), room));
    // Each array decays to a pointer to its first button, so one loop body captions both pairs.
    for (QPushButton* const* pair : {cmd_img_select, cmd_other_select}) {
        pair[1]->setText(get_text_or("22407", "Select All"));
        pair[0]->setText(get_text_or("22406", "Remove All"));
    }
    cmd_task[1]->setText(get_text_or("22409", "OK"));
    cmd_task[0]->setText(get_text_or("22408", "Cancel"));
}

// Copies the model into the widgets and may be called again at any time. Rows are rebuilt only
// when their count differs from the model's, as at the first filling; otherwise only the ticks
// change, and the selection survives a Select All.
void frm_integration::show_model()
{
    // Without this flag the changes below would come back through list_item_changed() as the
    // user's choices, and a row still being built could be stored as unticked.
    m_showing = true;
    const IntegrationModel& model = integration_model();
    if (lv_images->topLevelItemCount() != model.images.size()) {
        lv_images->clear();
        for (const ImageFileType& row : model.images)
            check_row(lv_images, {row.format, row.description, row.extensions}, row.ticked);
    }
    if (lv_other->topLevelItemCount() != model.other.size()) {
        lv_other->clear();
        for (const OtherFileType& row : model.other)
            check_row(lv_other, {row.text, row.description}, row.ticked);
    }
    if (lv_context->topLevelItemCount() != model.context.size()) {
        lv_context->clear();
        for (const ContextCommand& row : model.context)
            check_row(lv_context, {row.text}, row.ticked);
    }
    // From here each list has as many rows as its part of the model, so the same index is valid in
    // both.
    for (int i = 0; i < lv_images->topLevelItemCount(); ++i)
        set_tick(lv_images->topLevelItem(i), model.images.at(i).ticked);
    for (int i = 0; i < lv_other->topLevelItemCount(); ++i)
        set_tick(lv_other->topLevelItem(i), model.other.at(i).ticked);
    for (int i = 0; i < lv_context->topLevelItemCount(); ++i)
        set_tick(lv_context->topLevelItem(i), model.context.at(i).ticked);
    chk_makedefault->setChecked(model.make_default);
    SSTab1->setCurrentIndex(model.tab);
    m_showing = false;
}

// Image rows go through set_image_tick(), which also clears the mark that the filling found the
// row ticked. A row unticked and ticked again therefore counts as the user's own choice, and all
// its extensions are registered on OK. The program's own types carry no such mark and are written
// directly.
void frm_integration::list_item_changed(QTreeWidget* list, QTreeWidgetItem* item)
{
    if (m_showing)
        return;
    const int row = list->indexOfTopLevelItem(item);
    const bool ticked = item->checkState(0) == Qt::Checked;
    IntegrationModel& model = integration_model();
    if (list == lv_images)
        set_image_tick(row, ticked);
    else if (list == lv_other && row >= 0 && row < model.other.size())
        model.other[row].ticked = ticked;
    else if (list == lv_context)
        lv_context_ItemCheck(row);
}

void frm_integration::cmd_task_Click(int index)
{
    if (index != 1) {
        reject();
        return;
    }
    // Must come before confirm_integration(), which saves this tab in the settings and then
    // unloads the model.
    integration_model().tab = SSTab1->currentIndex();
    confirm_integration();
    accept();
}

// Cancel, Escape and the window's close button all end here. Unloading the model drops the ticks,
// so the next opening does not find them. OK does not pass through, because confirm_integration()
// unloads the model itself.
void frm_integration::reject()
{
    unload_integration_model();
    QDialog::reject();
}

// The model changes first and the list is then redrawn from it, so no row reports its own change.
// Rows that were ticked already also become the user's choice and are written whole on OK.
void frm_integration::cmd_img_select_Click(int index)
{
    tick_all_image_types(index == 1);
    show_model();
}

// Follows the same path as the image buttons, from model to list, but there are no found marks to
// clear.
void frm_integration::cmd_other_select_Click(int index)
{
    tick_all_other_types(index == 1);
    show_model();
}

// Any click counts as the user's request, even when the box ends up as it was: set_make_default()
// clears make_default_found, so OK also asks for the defaults of extensions the program already
// holds.
void frm_integration::chk_makedefault_Click()
{
    set_make_default(chk_makedefault->isChecked());
}

// The item is null for a row outside the list, such as the -1 that indexOfTopLevelItem() gives for
// an unknown item, and nothing is stored then.
void frm_integration::lv_context_ItemCheck(int row)
{
    // Held in the lists: the settings follow the rows on OK only.
    QTreeWidgetItem* item = lv_context->topLevelItem(row);
    if (item)
        set_context_tick(row, item->checkState(0) == Qt::Checked);
}
