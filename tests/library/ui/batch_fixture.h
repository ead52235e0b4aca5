#pragma once
// What the multi job tests share: the library fixture's main window with a
// recording printer in place, the multi window opened by its View item as
// a user opens it, the side pane's selection queued with the Download
// button, and the real varevu against a local web server on request.

#include "library/ui/library_ui_fixture.h"

#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/print_cover.h"
#include "library/job_queue.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/launcher.h"
#include "platform/print/printer_device.h"
#include "platform/print/recording_printer.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/local_servers.h"
#include "support/recording_launcher.h"
#include "support/test_bytes.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QStringList>
#include <QTreeWidget>

#include <csignal>
#include <memory>

class BatchFixture : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        set_printer(&printer);
        settings.Print_Copies = 1;
        // The multi window stays after a job that printed every row, for
        // the tests to read its rows.
        settings.CMD_Close_Print_Success = false;
        // The shipped templates of the installation, as the start-up loads
        // them.
        cover_provider().load_templates();
    }

    void TearDown() override
    {
        keeping.kill_still_running();
        server.reset();
        set_printer(nullptr);
        LibraryUiFixture::TearDown();
    }

    // Turns a batch mode on with its View item: "mnu_view_multiprint",
    // "mnu_view_multidownload" or "mnu_view_multiupload".
    void turn_on(const char* item)
    {
        QAction* action = menu(item);
        action->setEnabled(true);
        action->trigger();
        ASSERT_TRUE(main->multi()) << item;
    }

    // Lists the titles, selects them all and presses Download.
    void queue_titles(const QStringList& titles)
    {
        list_titles(titles);
        main->lst_covers()->clearSelection();
        for (const QString& title : titles)
            main->lst_covers()->select_title(title);
        press_download();
    }

    // Shows folder in the file face, selects the files and presses
    // Download.
    void queue_files(const QString& folder, const QStringList& names)
    {
        FileList* files = main->File1();
        files->set_path(folder);
        files->setSelectionMode(QAbstractItemView::MultiSelection);
        files->clearSelection();
        for (const QString& name : names)
            for (QListWidgetItem* item : files->findItems(name, Qt::MatchExactly))
                item->setSelected(true);
        press_download();
    }

    // The job list's lines: "title|status" each.
    QStringList lines() const
    {
        QStringList out;
        if (!main->multi())
            return out;
        const QTreeWidget* list = main->multi()->lst_multi();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
        return out;
    }

    // Both columns of queue rows 1 to queue_count: "title|source" each.
    static QStringList queue_rows()
    {
        QStringList out;
        for (int row = 1; row <= queue_count; ++row)
            out << queue.at(row, queue_title) + "|" + queue.at(row, queue_source);
        return out;
    }

    // The real varevu against a local web server.
    void serve()
    {
        server = std::make_unique<LocalHttpServer>(root.root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        use_real_varevu(server->host());
        set_launcher(&keeping);
    }

    // Puts a cover on the server: "/content/jacketeersoft/<kind>/<name>".
    QString served_path(const QString& media, const QString& name) const
    {
        return "/content/jacketeersoft/" + media.toLower() + "/" + name;
    }
    void serve_cover(const QString& media, const QString& name, QColor colour = Qt::darkBlue)
    {
        server->put(served_path(media, name), jpeg_bytes(QSize(120, 90), colour));
    }

    // Runs until the job's closing box has come up; false after timeout_ms.
    bool run_until_summary(const QString& first_words, int timeout_ms = 30000)
    {
        return run_until(
            [&] {
            for (const QString& t : prompts.texts())
                if (t.startsWith(first_words))
                    return true;
            return false;
            },
            timeout_ms);
    }

    // printed.hst's lines (CR LF between them); none for a missing file.
    static QStringList history()
    {
        const QString all = QString::fromLatin1(read_bytes(printed_history_path()));
        return all.isEmpty() ? QStringList() : all.split("\r\n");
    }

    // "S 21059 R 21060" of a summary.
    static QString tally(int success, int rows)
    {
        return QString::number(success) + " " + text("21059") + " " + QString::number(rows) + " " + text("21060");
    }

    RecordingPrinter printer;
    TrackingLauncher keeping;
    std::unique_ptr<LocalHttpServer> server;
};
