#include "mainwindow/frm_multi.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "mainwindow/frm_main.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frm_multi::frm_multi(QWidget* parent) : QWidget(parent)
{
    setObjectName("frm_multi");
    form_type = QStringLiteral("multi");
    QString app;
    if (multi_download)
        app = QStringLiteral("Multi-Download");
    else if (settings.MultiPrint)
        app = QStringLiteral("Multi-Print");
    else if (multi_upload)
        app = QStringLiteral("Multi-UPload");
    if (main_window)
        main_window->active_app = app;
    setWindowTitle(app.isEmpty() ? QStringLiteral("Multi-Print") : app);

    auto* layout = new QVBoxLayout(this);
    m_lst_multi = new QTreeWidget(this);
    m_lst_multi->setObjectName("lst_multi");
    m_lst_multi->setRootIsDecorated(false);
    m_lst_multi->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Status")});
    layout->addWidget(m_lst_multi, 1);
    m_multi_progress = new QProgressBar(this);
    m_multi_progress->setObjectName("multi_progress");
    layout->addWidget(m_multi_progress);
    m_cmd_print = new QPushButton(this);
    m_cmd_print->setObjectName("cmd_print");
    layout->addWidget(m_cmd_print);
    resize(360, 300);
}

void frm_multi::closeEvent(QCloseEvent* event)
{
    event->accept();
    settings.MultiPrint = false;
    multi_download = false;
    multi_upload = false;
    form_type.clear();
    emit closed();
}
