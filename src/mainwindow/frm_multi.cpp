#include "mainwindow/frm_multi.h"

#include "app/guarded.h"
#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "library/job.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "library/meetings.h"
#include "app/main_window_host.h"
#include "platform/gui/place.h"
#include "platform/twips.h"
#include "covers/cover_provider.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

frm_multi::frm_multi(QWidget* parent) : QWidget(parent)
{
    setObjectName("frm_multi");
    setWindowTitle(QStringLiteral("Multi"));
    setFixedSize(twips::to_px_qround(8880), twips::to_px_qround(6210));

    m_lst_multi = new QTreeWidget(this);
    m_lst_multi->setObjectName("lst_multi");
    m_lst_multi->setRootIsDecorated(false);
    m_lst_multi->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lst_multi->setHeaderLabels({QStringLiteral("List to Print"), QStringLiteral("Status")});
    m_lst_multi->header()->resizeSection(0, twips::to_px_qround(4640));
    m_lst_multi->header()->resizeSection(1, twips::to_px_qround(2000));
    place(m_lst_multi, 120, 0, 8595, 5565);
    m_lst_multi->viewport()->installEventFilter(this);

    m_multi_progress = new QProgressBar(this);
    m_multi_progress->setObjectName("multi_progress");
    m_multi_progress->setRange(0, 100);
    m_multi_progress->setValue(0);
    m_multi_progress->setTextVisible(false);
    place(m_multi_progress, 120, 5520, 8595, 285);

    m_cmd_print = new QPushButton(QStringLiteral("Multi-Print"), this);
    m_cmd_print->setObjectName("cmd_print");
    place(m_cmd_print, 6960, 5880, 1815, 255);
    connect(m_cmd_print, &QPushButton::clicked, this, [this] { cmd_print_Click(); });

    // Load.
    form_type = QStringLiteral("multi");
    if (!kind().isEmpty())
        main_host().set_active_app(kind());
}

QString frm_multi::kind()
{
    if (multi_download)
        return QStringLiteral("Multi-Download");
    if (settings.MultiPrint)
        return QStringLiteral("Multi-Print");
    if (multi_upload)
        return QStringLiteral("Multi-UPload");
    return {};
}

void frm_multi::Activate()
{
    if (!kind().isEmpty())
        main_host().set_active_app(kind());
}

void frm_multi::force_unload()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

namespace {

// The identity of the next line listed in this run.
quint64 g_last_line = 0;

QTreeWidgetItem* new_line(const QString& title, int queue_row)
{
    auto* item = new QTreeWidgetItem({title, QString()});
    item->setData(0, frm_multi::k_queue_row_role, queue_row);
    item->setData(0, frm_multi::k_line_role, ++g_last_line);
    return item;
}

}  // namespace

void frm_multi::show_queue()
{
    m_lst_multi->clear();
    QList<QTreeWidgetItem*> rows;
    int row = 0;
    for (const QString& title : queued_titles())
        rows << new_line(title, ++row);
    m_lst_multi->addTopLevelItems(rows);
}

QList<int> frm_multi::listed_jobs() const
{
    QList<int> jobs;
    for (int i = 0; i < m_lst_multi->topLevelItemCount(); ++i)
        jobs << m_lst_multi->topLevelItem(i)->data(0, k_queue_row_role).toInt();
    return jobs;
}

void frm_multi::add_job_line(const QString& title, int queue_row)
{
    m_lst_multi->addTopLevelItem(new_line(title, queue_row));
}

QList<quint64> frm_multi::lines() const
{
    QList<quint64> ids;
    for (int i = 0; i < m_lst_multi->topLevelItemCount(); ++i)
        ids << m_lst_multi->topLevelItem(i)->data(0, k_line_role).toULongLong();
    return ids;
}

bool frm_multi::set_line_status(quint64 line, const QString& status)
{
    for (int i = 0; i < m_lst_multi->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lst_multi->topLevelItem(i);
        if (item->data(0, k_line_role).toULongLong() == line) {
            item->setText(1, status);
            return true;
        }
    }
    return false;
}

void frm_multi::sync_to_queue()
{
    sync_queue(listed_jobs());
    for (int i = 0; i < m_lst_multi->topLevelItemCount(); ++i)
        m_lst_multi->topLevelItem(i)->setData(0, k_queue_row_role, i + 1);
}

void frm_multi::set_row_status(int row, const QString& status)
{
    if (QTreeWidgetItem* item = m_lst_multi->topLevelItem(row))
        item->setText(1, status);
}

void frm_multi::lst_multi_DblClick()
{
    // A running job's rows are its own until it has ended.
    if (refuse(Command::remove_rows))
        return;
    // One failure ends the removal; what was done stays.
    guarded("remove the selected jobs", [this] {
        // The list may show the jobs in another order than the queue holds
        // them: the queue follows it first, so line i is then queue row
        // i + 1.
        QList<int> selected;
        for (int i = 0; i < m_lst_multi->topLevelItemCount(); ++i)
            if (m_lst_multi->topLevelItem(i)->isSelected())
                selected << i + 1;
        sync_queue(listed_jobs());
        remove_jobs(selected);
        show_queue();
    });
}

void frm_multi::cmd_print_Click()
{
    // While a job runs the button reads "Cancel" and stops it.
    if (running_job()) {
        guarded("cancel job", [] { library_provider().cancel_job(QStringLiteral("the user stopped it")); });
        return;
    }
    // The renderers draw on the printer, not on a preview.
    previewing = false;
    guarded("start print", [] { cover_provider().start_print(); });
}

void frm_multi::Unload()
{
    queue_count = 0;
    form_type.clear();
}

void frm_multi::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_unloaded)
        return;
    m_unloaded = true;
    Unload();
    // The main window ends the modes: their flags and menu marks, the
    // catalogue's selection, the status text and the Download button.
    emit closed();
}

bool frm_multi::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        adopt_sub_window();
    return QWidget::event(event);
}

void frm_multi::adopt_sub_window()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || sub == m_adopted)
        return;
    m_adopted = sub;
    // A fixed single border without minimise and maximise buttons.
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { Activate(); });
}

bool frm_multi::eventFilter(QObject* watched, QEvent* event)
{
    // A double click anywhere in the list, on a row or below the rows.
    if (watched == m_lst_multi->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lst_multi_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
