#include "mainwindow/side_pane_controls.h"

#include "platform/gui/text_widths.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStorageInfo>

#include <algorithm>

FitLabel::FitLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // The text-width walk measures this label at the size it paints with,
    // and the shortened text it paints.
    setProperty(k_shrinks_to_fit, true);
}

QFont FitLabel::face() const
{
    // The count line is longer than the narrow side pane at its usual size:
    // the face shrinks (to 6 points at least) so the numbers stay readable.
    QFont f = font();
    const int room = contentsRect().width();
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text()) > room)
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 0.5));
    return f;
}

QStringList FitLabel::painted_lines() const
{
    const QFontMetrics fm(face());
    const int room = contentsRect().width();
    if (fm.horizontalAdvance(text()) <= room)
        return {text()};
    // Two lines where the label leaves room for them: broken at the widest
    // run of blanks (between the total and the section's count), so that
    // neither number is cut.
    if (contentsRect().height() >= 2 * fm.lineSpacing()) {
        qsizetype best = -1;
        qsizetype best_length = 0;
        for (qsizetype i = 0; i < text().size();) {
            if (text().at(i) != QLatin1Char(' ')) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < text().size() && text().at(end) == QLatin1Char(' '))
                ++end;
            if (i > 0 && end < text().size() && end - i > best_length) {
                best = i;
                best_length = end - i;
            }
            i = end;
        }
        const QStringList two = {text().left(best), text().mid(best + best_length)};
        if (best > 0 && fm.horizontalAdvance(two[0]) <= room && fm.horizontalAdvance(two[1]) <= room)
            return two;
    }
    // Narrower still: one line ending in "…", the tooltip holding it whole.
    return {fm.elidedText(text(), Qt::ElideRight, room)};
}

QString FitLabel::shortened() const
{
    const QStringList lines = painted_lines();
    return lines.size() == 1 && lines.first() == text() ? QString() : lines.join(QLatin1Char('\n'));
}

void FitLabel::set_line_band(int pixels)
{
    m_line_band = pixels;
    update();
}

void FitLabel::refit()
{
    const QString painted = shortened();
    setProperty(k_painted_text, painted);
    // Only a line shortened with "…" leaves part of the text to the tooltip.
    setToolTip(painted.contains(QChar(0x2026)) ? text() : QString());
}

void FitLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void FitLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refit();
}

void FitLabel::paintEvent(QPaintEvent*)
{
    // A new count (QLabel::setText) comes here first: the walk's and the
    // tooltip's record of the painted text follows it.
    refit();
    const QStringList lines = painted_lines();
    QRect area = contentsRect();
    // One line stands in the band at the bottom, where the label's line
    // always stood; two take the room above it too.
    if (lines.size() == 1 && m_line_band > 0 && m_line_band < area.height())
        area.setTop(area.bottom() + 1 - m_line_band);
    QPainter p(this);
    p.setFont(face());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(area, static_cast<int>(alignment()), lines.join(QLatin1Char('\n')));
}

namespace {

// Rows over a plain list of texts.
class ListRows : public TitleRows {
public:
    explicit ListRows(QStringList titles) : m_titles(std::move(titles)) {}
    int count() const override { return static_cast<int>(m_titles.size()); }
    QString at(int row) const override { return m_titles.at(row); }
    const QStringList& titles() const { return m_titles; }

private:
    QStringList m_titles;
};

}  // namespace

// The list model with the column's caption; a row's text is asked of the
// rows when the view wants it.
class TitleModel : public QAbstractListModel {
public:
    explicit TitleModel(QObject* parent) : QAbstractListModel(parent), m_rows(std::make_shared<ListRows>(QStringList()))
    {
    }

    void set_rows(std::shared_ptr<const TitleRows> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    const TitleRows& rows() const { return *m_rows; }

    // The texts of all rows; the list itself where the rows are one.
    QStringList all() const
    {
        if (const auto* list = dynamic_cast<const ListRows*>(m_rows.get()))
            return list->titles();
        return m_rows->all();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows->count();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows->count())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_rows->at(index.row());
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Cover Title");
        return QAbstractListModel::headerData(section, orientation, role);
    }

private:
    std::shared_ptr<const TitleRows> m_rows;
};

TitleList::TitleList(QWidget* parent) : QTreeView(parent), m_model(new TitleModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A column resized (the list's one column follows the list's width) is
    // repainted at once, as the resize that caused it is: the view's own
    // handling waits for a timer, which runs only after the resized list
    // has been painted and then has the whole list painted once more.
    disconnect(header(), SIGNAL(sectionResized(int, int, int)), this, SLOT(columnResized(int, int, int)));
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
}

void TitleList::set_titles(const QStringList& titles)
{
    set_rows(std::make_shared<ListRows>(titles));
}

void TitleList::set_rows(std::shared_ptr<const TitleRows> rows)
{
    m_model->set_rows(std::move(rows));
    // A list on the screen is laid out at once: a list longer than the view
    // has its scroll bar, and the view its width, before it is first
    // painted, not only after (which painted it twice). A hidden one is
    // laid out when it is shown.
    if (isVisible())
        executeDelayedItemsLayout();
}

void TitleList::clear()
{
    set_titles({});
}

int TitleList::count() const
{
    return m_model->rowCount();
}

QString TitleList::title(int row) const
{
    return m_model->data(m_model->index(row, 0), Qt::DisplayRole).toString();
}

QStringList TitleList::titles() const
{
    return m_model->all();
}

QStringList TitleList::selected_titles() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList out;
    out.reserve(rows.size());
    for (const QModelIndex& i : rows)
        out << i.data(Qt::DisplayRole).toString();
    return out;
}

bool TitleList::select_title(const QString& title)
{
    const TitleRows& rows = m_model->rows();
    int row = 0;
    for (const int n = rows.count(); row < n && rows.at(row) != title;)
        ++row;
    if (row >= rows.count())
        return false;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    return true;
}

void TitleList::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked_anywhere();
}

void TitleList::keyPressEvent(QKeyEvent* event)
{
    QTreeView::keyPressEvent(event);
    if (!event->text().isEmpty() && event->text().front().isPrint())
        emit key_typed();
}

void TitleList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit row_double_clicked();
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString d = itemText(index);
        if (d == m_drive)
            return;
        m_drive = d;
        emit changed();
    });
}

void DriveList::showEvent(QShowEvent* event)
{
    fill();
    QComboBox::showEvent(event);
}

void DriveList::fill()
{
    if (m_filled)
        return;
    m_filled = true;
    // A drive chosen before the list was read stays after the system's own,
    // as it would have been added to the read list.
    QStringList chosen_before;
    for (int i = 0; i < count(); ++i)
        chosen_before << itemText(i);
    QStringList roots;
    // File systems on a device (discs, partitions, sticks); the system's
    // own pseudo file systems (/proc, /sys, ...) are no drives.
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && (s.isRoot() || s.device().startsWith("/dev/")) &&
            !roots.contains(s.rootPath()))
            roots << s.rootPath();
    roots.sort();
    for (const QString& d : chosen_before)
        if (!roots.contains(d))
            roots << d;
    clear();
    addItems(roots);
    setCurrentIndex(findText(m_drive));
}

void DriveList::set_drive(const QString& path)
{
    const QString root = QStorageInfo(path).rootPath();
    if (root.isEmpty() || root == m_drive)
        return;
    if (findText(root) < 0)
        addItem(root);
    setCurrentIndex(findText(root));
    m_drive = root;
    emit changed();
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QString target = item->text() == QLatin1String("..") ? QFileInfo(m_path).dir().absolutePath()
                                                                   : QDir(m_path).filePath(item->text());
        set_path(target);
    });
}

bool FolderList::set_path(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QDir dir(clean);
    if (!dir.exists() || !dir.isReadable())
        return false;
    if (clean == m_path)
        return true;
    m_path = clean;
    clear();
    if (!dir.isRoot())
        addItem(QStringLiteral(".."));
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    emit changed();
    return true;
}

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileList::set_path(const QString& path)
{
    m_path = QDir::cleanPath(path);
    clear();
    QDir dir(m_path);
    dir.setNameFilters({QStringLiteral("*.jpg")});
    // The pattern matches without regard to case (no QDir::CaseSensitive),
    // so "A.JPG" is listed too; hidden files are not.
    addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FileList::showEvent(QShowEvent* event)
{
    if (!m_path.isEmpty()) {
        // The rows chosen before stay chosen where their files still are.
        const QStringList chosen = selected_names();
        const QString current = currentItem() ? currentItem()->text() : QString();
        set_path(m_path);
        for (int i = 0; i < count(); ++i) {
            if (chosen.contains(item(i)->text()))
                item(i)->setSelected(true);
            if (item(i)->text() == current)
                setCurrentItem(item(i), QItemSelectionModel::NoUpdate);
        }
    }
    QListWidget::showEvent(event);
}

QStringList FileList::selected_names() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out << item(i)->text();
    return out;
}
