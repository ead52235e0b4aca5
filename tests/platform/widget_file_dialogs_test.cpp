// The real file dialogs (QFileDialog on the offscreen platform), driven by a
// timer while they wait: which names they take and which questions they ask
// themselves.

#include "platform/gui/gui_seams.h"
#include "support/real_file_dialog.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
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

// The editor's save formats as its dialog lists them: two blanks before the
// angle bracket, which Qt shows as one.
const QString k_picture_filters = QStringLiteral("Joint Photographic Experts Group  <JPG> (*.jpg);;"
                                                 "Portable Network Graphics  <PNG> (*.png);;"
                                                 "Tagged Image File  <TIF> (*.tif);;"
                                                 "All files (*)");

QString picture_filter(int number)
{
    return k_picture_filters.split(QStringLiteral(";;")).value(number - 1);
}

// The filter the user leaves selected comes back in the request's own text,
// whatever Qt made of its blanks, and a typed name without an ending gets
// that filter's ending; the request's selected filter is the one shown.
TEST(WidgetFileDialogs, SaveGivesBackTheRequestsFilterAndItsEnding)
{
    TempRoot root;
    const struct {
        const char* what;
        int selected;  // the request's, from 1; 0: none set
        int picked;    // by the user; 0: none picked
        const char* typed;
        const char* written;
        int reported;
        const char* suffix_shown;  // the dialog's ending when it opened
    } rows[] = {
        {"png picked", 0, 2, "holiday", "holiday.png", 2, "jpg"},
        {"tif preselected", 3, 0, "test3", "test3.tif", 3, "tif"},
        {"typed with its ending", 3, 2, "holiday.png", "holiday.png", 2, "tif"},
        {"the ending follows the switch", 2, 1, "newcover", "newcover.jpg", 1, "png"},
        {"all files", 0, 4, "notes", "notes", 4, "jpg"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WidgetFileDialogs dialogs;
        RealFileDialogDriver driver;
        driver.add({.filter = r.picked ? picture_filter(r.picked) : QString(), .name = QString::fromLatin1(r.typed)});
        FileDialogRequest request;
        request.title = "Save Image";
        request.filter = k_picture_filters;
        if (r.selected)
            request.selected_filter = picture_filter(r.selected);
        request.initial_dir = root.root();
        QString chosen;
        EXPECT_EQ(dialogs.save_file(request, &chosen), root.root() + "/" + QString::fromLatin1(r.written));
        EXPECT_EQ(chosen, picture_filter(r.reported));
        EXPECT_TRUE(driver.all_taken());
        EXPECT_TRUE(driver.problems().isEmpty()) << driver.problems().join('\n').toStdString();
        ASSERT_EQ(driver.seen().size(), 1);
        const SeenFileDialog& seen = driver.seen().first();
        EXPECT_EQ(seen.filter_shown, picture_filter(r.selected ? r.selected : 1).simplified());
        EXPECT_EQ(seen.suffix_shown, QString::fromLatin1(r.suffix_shown));
        EXPECT_EQ(seen.suffix_at_accept, filter_default_suffix(picture_filter(r.reported)));
    }
}

// Qt's own replace question is asked about the file with its ending, the
// one that would be written, and only when the request wants it.
TEST(WidgetFileDialogs, ReplaceQuestionIsAboutTheNameWithItsEnding)
{
    TempRoot root;
    const QString existing = root.write("old.png", "PNG");
    const struct {
        bool confirm_replace;
        int boxes;
        std::optional<QString> expected;
    } rows[] = {
        {false, 0, existing},
        // Answered No: nothing is chosen.
        {true, 1, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.confirm_replace);
        WidgetFileDialogs dialogs;
        RealFileDialogDriver driver;
        driver.box_answer = QMessageBox::No;
        driver.add({.filter = picture_filter(2), .name = "old"});
        FileDialogRequest request;
        request.title = "Save Image";
        request.filter = k_picture_filters;
        request.initial_dir = root.root();
        request.confirm_replace = r.confirm_replace;
        EXPECT_EQ(dialogs.save_file(request), r.expected);
        ASSERT_EQ(driver.boxes().size(), r.boxes);
        if (r.boxes)
            EXPECT_TRUE(driver.boxes().first().contains("old.png")) << driver.boxes().first().toStdString();
        // The box left the dialog open: the driver cancelled it.
        EXPECT_EQ(driver.problems().size(), r.boxes) << driver.problems().join('\n').toStdString();
    }
}

// Open, save and folder dialogs are Qt's own widgets wherever the program
// runs; each comes back with what was typed, and with nothing when
// cancelled.
TEST(WidgetFileDialogs, EveryKindIsQtsOwnDialogAndTakesTheTypedPath)
{
    TempRoot root;
    const QString picture = root.write("in.bmp", "BM");
    ASSERT_TRUE(QDir(root.root()).mkpath("out"));
    const QString folder = root.root() + "/out";
    enum class Kind { open, save, folder };
    const struct {
        const char* what;
        Kind kind;
        QString typed;
        bool cancel;
        std::optional<QString> expected;
        QFileDialog::FileMode mode;
    } rows[] = {
        {"open", Kind::open, picture, false, picture, QFileDialog::ExistingFile},
        {"open cancelled", Kind::open, picture, true, std::nullopt, QFileDialog::ExistingFile},
        {"save", Kind::save, folder + "/new.bmp", false, folder + "/new.bmp", QFileDialog::AnyFile},
        {"save cancelled", Kind::save, folder + "/new.bmp", true, std::nullopt, QFileDialog::AnyFile},
        {"folder", Kind::folder, folder, false, folder, QFileDialog::Directory},
        {"folder cancelled", Kind::folder, folder, true, std::nullopt, QFileDialog::Directory},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WidgetFileDialogs dialogs;
        RealFileDialogDriver driver;
        driver.add({.name = r.typed, .cancel = r.cancel});
        FileDialogRequest request;
        request.title = QString::fromLatin1(r.what);
        request.filter = "Bitmap files (*.bmp);;All files (*)";
        request.initial_dir = root.root();
        std::optional<QString> got;
        switch (r.kind) {
        case Kind::open:
            got = dialogs.open_file(request);
            break;
        case Kind::save:
            got = dialogs.save_file(request);
            break;
        case Kind::folder:
            got = dialogs.choose_folder(request);
            break;
        }
        EXPECT_EQ(got, r.expected);
        EXPECT_TRUE(driver.problems().isEmpty()) << driver.problems().join('\n').toStdString();
        ASSERT_EQ(driver.seen().size(), 1);
        EXPECT_FALSE(driver.seen().first().asked_native);
        EXPECT_EQ(driver.seen().first().title, request.title);
        EXPECT_EQ(driver.seen().first().file_mode, r.mode);
        EXPECT_EQ(QDir(driver.seen().first().directory), QDir(root.root()));
    }
}

}  // namespace
