// The real file dialogs (QFileDialog on the offscreen platform), driven by a
// timer while they wait: which names they take and which questions they ask
// themselves.

#include "platform/gui/gui_seams.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// Picks a name in the dialog that shows next and accepts it. A message box
// that the dialog puts up over itself is counted and answered No; a dialog
// that is still open after that is cancelled, so no test waits for ever.
struct DialogDriver {
    explicit DialogDriver(QString name) : m_name(std::move(name))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start(5);
    }

    void step()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            ++boxes;
            box->done(QMessageBox::No);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog)
            return;
        if (!m_accepted) {
            m_accepted = true;
            file_mode = dialog->fileMode();
            confirms_overwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            if (!pick_filter.isEmpty())
                dialog->selectNameFilter(pick_filter);
            dialog->selectFile(m_name);
            // selectFile leaves the name box alone while it has the focus,
            // which depends on when the window was activated: type the name
            // there, as a user does.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(m_name);
            // Queued: a message box that the dialog's own check puts up must
            // not wait inside this timer's call, which would stop the timer.
            // Ticks that come before the accept has run leave the dialog be.
            QMetaObject::invokeMethod(
                dialog,
                [this, dialog] {
                QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
                m_accept_ran = true;
                },
                Qt::QueuedConnection);
        } else if (m_accept_ran) {
            dialog->reject();
        }
    }

    int boxes = 0;
    std::optional<QFileDialog::FileMode> file_mode;
    bool confirms_overwrite = false;
    // The filter the "user" picks before accepting; empty: none picked.
    QString pick_filter;

private:
    QString m_name;
    bool m_accepted = false;
    bool m_accept_ran = false;
    QTimer m_timer;
};

TEST(WidgetFileDialogs, OpenTakesANewNameOnlyWhenTheCallerAllowsIt)
{
    TempRoot root;
    const QString missing = root.root() + "/new.bmp";
    struct Case {
        bool allow_new_name;
        QFileDialog::FileMode mode;
        std::optional<QString> expected;
    } cases[] = {
        {true, QFileDialog::AnyFile, missing},
        // Qt refuses the name ("File not found") and the dialog stays.
        {false, QFileDialog::ExistingFile, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allow_new_name);
        WidgetFileDialogs dialogs;
        DialogDriver driver(missing);
        FileDialogRequest r;
        r.title = "Open...";
        r.filter = "Bitmap files (*.bmp)";
        r.initial_dir = root.root();
        r.allow_new_name = c.allow_new_name;
        EXPECT_EQ(dialogs.open_file(r), c.expected);
        EXPECT_EQ(driver.file_mode, c.mode);
    }
}

TEST(WidgetFileDialogs, SaveAsksBeforeReplacingOnlyWhenAskedTo)
{
    TempRoot root;
    const QString existing = root.write("old.bmp", "BM");
    struct Case {
        bool confirm_replace;
        int boxes;
        std::optional<QString> expected;
    } cases[] = {
        {false, 0, existing},
        // The dialog's own question, answered No: nothing is chosen.
        {true, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confirm_replace);
        WidgetFileDialogs dialogs;
        DialogDriver driver(existing);
        FileDialogRequest r;
        r.title = "Save As...";
        r.filter = "Bitmap files (*.bmp)";
        r.initial_dir = root.root();
        r.confirm_replace = c.confirm_replace;
        EXPECT_EQ(dialogs.save_file(r), c.expected);
        EXPECT_EQ(driver.confirms_overwrite, c.confirm_replace);
        EXPECT_EQ(driver.boxes, c.boxes);
    }
}

// The filter the user leaves selected comes back with the path: the one
// picked, or the request's own when none was picked.
TEST(WidgetFileDialogs, SaveReportsTheFilterLeftSelected)
{
    TempRoot root;
    const struct {
        const char* picked;
        const char* reported;
    } rows[] = {
        {"Portable (*.png)", "Portable (*.png)"},
        {"", "Targa (*.tga)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.picked);
        WidgetFileDialogs dialogs;
        DialogDriver driver(root.root() + "/new.png");
        driver.pick_filter = QString::fromLatin1(r.picked);
        FileDialogRequest request;
        request.title = "Save";
        request.filter = "Jpeg (*.jpg);;Portable (*.png);;Targa (*.tga)";
        request.selected_filter = "Targa (*.tga)";
        request.initial_dir = root.root();
        QString chosen;
        EXPECT_TRUE(dialogs.save_file(request, &chosen).has_value());
        EXPECT_EQ(chosen, QString::fromLatin1(r.reported));
    }
}

}  // namespace
