#include "preferences/ui/frm_path.h"

#include "platform/folders.h"
#include "platform/test_mode.h"
#include "platform/twips.h"
#include "preferences/ui/window_run.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A clean absolute folder text without a trailing "/" ("/" stays).
QString clean_folder(const QString& text)
{
    return QDir::cleanPath(QDir(text).absolutePath());
}

}  // namespace

QString frm_path::existing_folder(const QString& text)
{
    QString folder = clean_folder(text);
    while (!QFileInfo(folder).isDir()) {
        const QString parent = clean_folder(folder + QStringLiteral("/.."));
        if (parent == folder)
            return QStringLiteral("/");
        folder = parent;
    }
    return folder;
}

frm_path::frm_path(QLineEdit* box, QWidget* owner) : QDialog(owner), m_box(box)
{
    setObjectName(QStringLiteral("frm_path"));
    setWindowTitle(QStringLiteral("Set Path"));
    // No close box: the two buttons are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::to_px(3570), twips::to_px(3660));
    set_program_icon(*this);

    auto* v = new QVBoxLayout(this);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            Drive1->addItem(volume.rootPath());
    Drive1->model()->sort(0);
    v->addWidget(Drive1);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QStringLiteral("/"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    // Deep folders scroll sideways rather than being cut off.
    Dir1->header()->setStretchLastSection(false);
    Dir1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    v->addWidget(Dir1, 1);

    auto* buttons = new QHBoxLayout;
    cmd_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmd_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    cmd_set = new QPushButton(QStringLiteral("Set Path"), this);
    cmd_set->setObjectName(QStringLiteral("cmd_set"));
    buttons->addWidget(cmd_cancel);
    buttons->addWidget(cmd_set);
    v->addLayout(buttons);

    // Load: the box's folder, or the program's Covers folder.
    const QString text = m_box ? m_box->text() : QString();
    set_dir_path(text.isEmpty() ? folders::app_path() + QStringLiteral("/Covers") : text);

    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        if (m_path != folder &&
            !m_path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')))
            return;
        // After the view has taken the new rows in.
        QTimer::singleShot(0, this, [this, folder] {
            reveal();
            // The chosen folder's own listing comes last: the tree is complete.
            if (m_path == folder)
                test_mode::log(QStringLiteral("folder-chooser"), QStringLiteral("shown ") + folder);
        });
    });
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& index) { m_path = m_model->filePath(index); });
    connect(cmd_set, &QPushButton::clicked, this, [this] { cmd_set_Click(); });
    connect(cmd_cancel, &QPushButton::clicked, this, [this] { cmd_cancel_Click(); });
}

void frm_path::set_dir_path(const QString& path)
{
    m_path = existing_folder(path);
    // The drive list takes the file system the folder lies on.
    const QString mount = QStorageInfo(m_path).rootPath();
    const int row = Drive1->findText(mount);
    if (row >= 0)
        Drive1->setCurrentIndex(row);
    reveal();
}

void frm_path::reveal()
{
    // The model reads folders in the background and the view lays itself
    // out when shown: done again then, so the folder is in sight.
    const QModelIndex index = m_model->index(m_path);
    Dir1->doItemsLayout();
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // The tree's left edge stays in sight; only the rows scroll.
    Dir1->horizontalScrollBar()->setValue(0);
    Dir1->expand(index);
}

void frm_path::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { reveal(); });
}

void frm_path::Drive1_Change()
{
    set_dir_path(Drive1->currentText());
}

void frm_path::cmd_set_Click()
{
    if (m_box)
        m_box->setText(m_path.endsWith(QLatin1Char('/')) ? m_path : m_path + QLatin1Char('/'));
    accept();
}

void frm_path::cmd_cancel_Click()
{
    reject();
}
