// Scanning into image windows: each scanned picture in a window of its own
// ("Untitled", no title), no empty window, "No scanner available" without
// a device, a failure as a message; the chooser keeps its choice. Against
// SANE's own "test" backend, named alone in a private configuration
// folder, the pictures have the sizes scanimage gives for the same options.

#include "app/main_window_host.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_scan.h"
#include "editor/ui/image_windows.h"
#include "image_ui_fixture.h"
#include "platform/scan/sane_twain.h"
#include "platform/scan/twain.h"
#include "sane_test_config.h"
#include "support/env_guard.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <QFile>

namespace {

class ImageScan : public ImageUiFixture {
protected:
    void TearDown() override
    {
        scan::set_twain(nullptr);
        ImageUiFixture::TearDown();
    }
    void trigger(const char* item)
    {
        main_host().menu_item(QString::fromLatin1(item))->trigger();
        settle();
    }
    // The chooser's rows, then the row answered (an empty name: Cancel).
    QStringList choose_source(const QString& name)
    {
        QStringList rows;
        answers.set(QStringLiteral("scan_source"), [&rows, name, this](QDialog& d) {
            if (!shot.isEmpty())
                d.grab().save(shot);
            auto* list = d.findChild<QListWidget*>(QStringLiteral("lst_sources"));
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->data(Qt::UserRole).toString();
            if (name.isEmpty()) {
                d.reject();
                return;
            }
            list->setCurrentRow(static_cast<int>(rows.indexOf(name)));
            d.accept();
        });
        trigger("mnu_file_select_twain");
        return rows;
    }

    scan::ScriptedTwain scripted;
    // Where the chooser's picture goes; empty: none taken.
    QString shot;
};

TEST_F(ImageScan, EachScannedPictureOpensInAWindowOfItsOwn)
{
    scan::set_twain(&scripted);
    scripted.device_list = {{QStringLiteral("flatbed:1"), QStringLiteral("A flatbed")}};
    scripted.outcomes = {{{plain({100, 60}, Qt::red), plain({80, 50}, Qt::blue)}, {}, false}};
    trigger("mnu_file_acquire");

    const QList<frm_img_tool*> opened = windows();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0]->doc.picture, plain({100, 60}, Qt::red));
    EXPECT_EQ(opened[1]->doc.picture, plain({80, 50}, Qt::blue));
    for (frm_img_tool* w : opened) {
        EXPECT_EQ(w->caption(), QStringLiteral("Untitled"));
        EXPECT_TRUE(w->doc.tag.isEmpty());
        EXPECT_TRUE(w->doc.opened_path.isEmpty());
        EXPECT_FALSE(w->frame()->isMaximized());
    }
    EXPECT_EQ(current_image_window().data(), opened[1]);
    // The view shows the picture at 100 %, centred in the window.
    EXPECT_EQ(opened[1]->view_inner_size(), QSize(80, 50));
    const QImage view = opened[1]->grab_view();
    EXPECT_EQ(view.pixelColor(view.width() / 2, view.height() / 2), QColor(Qt::blue));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(main->isEnabled());
    // Nothing chosen: the first device there is.
    EXPECT_EQ(scripted.asked, QStringList{QString()});
}

TEST_F(ImageScan, WindowsOpenMaximisedWhileImageWindowsAre)
{
    scan::set_twain(&scripted);
    main_host().set_image_windows_maximized(true);
    scripted.outcomes = {{{plain({40, 30}), plain({40, 30})}, {}, false}};
    trigger("mnu_file_acquire");
    const QList<frm_img_tool*> opened = windows();
    ASSERT_EQ(opened.size(), 2);
    // The window area shows its active child maximised, the one scanned
    // last; the others take that state when they become active.
    EXPECT_EQ(main->mdi()->activeSubWindow(), opened[1]->frame());
    EXPECT_TRUE(opened[1]->frame()->isMaximized());
    EXPECT_TRUE(main_host().image_windows_maximized());
    main->mdi()->setActiveSubWindow(opened[0]->frame());
    settle();
    EXPECT_TRUE(opened[0]->frame()->isMaximized());
}

TEST_F(ImageScan, NoDeviceOrAFailureGivesAMessageAndNoEmptyWindow)
{
    scan::set_twain(&scripted);
    const struct {
        const char* what;
        scan::ScanOutcome outcome;
        int windows;
        const char* message;  // part of the one message; nullptr: none
    } rows[] = {
        {"no device", {{}, {}, true}, 0, "No scanner available"},
        {"jammed", {{}, QStringLiteral("Document feeder jammed"), false}, 0, "Document feeder jammed"},
        {"jammed after a page",
         {{plain({20, 20})}, QStringLiteral("Document feeder jammed"), false},
         1,
         "Document feeder jammed"},
        {"nothing scanned", {}, 0, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        prompts.clear_texts();
        scripted.outcomes = {r.outcome};
        trigger("mnu_file_acquire");
        EXPECT_EQ(windows().size(), r.windows);
        if (r.message) {
            ASSERT_EQ(prompts.texts().size(), 1);
            EXPECT_TRUE(prompts.texts().first().contains(QString::fromLatin1(r.message)))
                << prompts.texts().first().toStdString();
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty());
        }
        EXPECT_TRUE(main->isEnabled());
        for (frm_img_tool* w : windows())
            ASSERT_TRUE(close(w));
    }
}

TEST_F(ImageScan, ChooserKeepsTheChosenDeviceForTheNextScans)
{
    scan::set_twain(&scripted);
    scripted.device_list = {{QStringLiteral("one:0"), QStringLiteral("First")},
                            {QStringLiteral("two:0"), QStringLiteral("Second")}};
    shot = fresh_artifact("editor", "scan_source_dialog.png");
    EXPECT_EQ(choose_source(QStringLiteral("two:0")), (QStringList{"one:0", "two:0"}));
    EXPECT_FALSE(QImage(shot).isNull());
    shot.clear();
    EXPECT_EQ(chosen_scan_device(), QStringLiteral("two:0"));
    // Cancel keeps the earlier choice.
    choose_source(QString());
    EXPECT_EQ(chosen_scan_device(), QStringLiteral("two:0"));
    scripted.outcomes = {{{plain({10, 10})}, {}, false}};
    trigger("mnu_file_acquire");
    EXPECT_EQ(scripted.asked, QStringList{QStringLiteral("two:0")});

    // No devices: the message, no chooser.
    scripted.device_list.clear();
    prompts.clear_texts();
    EXPECT_TRUE(choose_source(QStringLiteral("two:0")).isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No scanner available")});
}

// SANE keeps the configuration folder it found first for the whole
// process: one folder serves every test of the program (its files written
// afresh by each), removed when the program ends.
QString sane_config_folder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// SANE with only the backends named.
class SaneScan : public ImageScan {
protected:
    void SetUp() override
    {
        ImageScan::SetUp();
        config = sane_config_folder();
        write_config({"test"});
        write_file("test.conf", k_sane_test_backend_conf);
        env.set("SANE_CONFIG_DIR", config);
    }
    void write_file(const QString& name, const QByteArray& bytes) const
    {
        QFile f(config + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void TearDown() override
    {
        env.restore();
        ImageScan::TearDown();
    }
    void write_config(const QStringList& backends) { write_file("dll.conf", (backends.join('\n') + '\n').toUtf8()); }
    // scanimage's run with the same configuration; its standard output.
    QByteArray scanimage(const QStringList& args, int* exit_code = nullptr) const
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("SANE_CONFIG_DIR", config);
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(root.root());
        p.start("scanimage", args);
        p.waitForFinished(60000);
        if (exit_code)
            *exit_code = p.exitCode();
        return p.readAllStandardOutput();
    }

    QString config;
    EnvGuard env;
};

TEST_F(SaneScan, ChooserListsTheTestBackendsDevices)
{
    scan::SaneTwain sane;
    scan::set_twain(&sane);
    QStringList expected;
    for (const QByteArray& line : scanimage({"-f", "%d%n"}).split('\n'))
        if (!line.trimmed().isEmpty())
            expected << QString::fromLocal8Bit(line.trimmed());
    ASSERT_EQ(expected, (QStringList{"test:0", "test:1"}));
    EXPECT_EQ(choose_source(QStringLiteral("test:1")), expected);
    EXPECT_EQ(chosen_scan_device(), QStringLiteral("test:1"));
}

TEST_F(SaneScan, AcquireOpensOneWindowOfTheSizeScanimageGives)
{
    // Each kind of frame the scanner may send: RGB in one frame or in
    // three, grey at 8 and 16 bits, line art at 1 bit.
    const struct {
        const char* name;
        QList<std::pair<const char*, const char*>> options;
        bool same_pixels;  // 16-bit samples may round apart
    } rows[] = {
        {"colour", {{"mode", "Color"}, {"resolution", "75"}}, true},
        {"colour in three passes", {{"mode", "Color"}, {"three-pass", "yes"}}, true},
        {"grey", {{"mode", "Gray"}, {"resolution", "50"}}, true},
        {"grey at 16 bits", {{"mode", "Gray"}, {"depth", "16"}}, false},
        {"colour at 16 bits", {{"mode", "Color"}, {"depth", "16"}}, false},
        {"line art", {{"mode", "Gray"}, {"depth", "1"}}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QList<scan::ScanOption> options;
        QStringList args{"-d", "test:0", "--format=pnm"};
        for (const auto& [name, value] : r.options) {
            options.append({QString::fromLatin1(name), QString::fromLatin1(value)});
            args << QStringLiteral("--%1=%2").arg(QString::fromLatin1(name), QString::fromLatin1(value));
        }
        scan::SaneTwain sane(options);
        scan::set_twain(&sane);
        const QImage reference = QImage::fromData(scanimage(args));
        ASSERT_FALSE(reference.isNull());
        ASSERT_GT(reference.width(), 100);
        ASSERT_GT(reference.height(), 100);
        trigger("mnu_file_acquire");
        ASSERT_EQ(windows().size(), 1) << prompts.texts().join('\n').toStdString();
        frm_img_tool* w = windows().first();
        EXPECT_EQ(w->doc.picture.size(), reference.size());
        EXPECT_EQ(w->caption(), QStringLiteral("Untitled"));
        // The pattern itself comes through: the same pixels as scanimage's.
        const QImage ours = w->doc.picture.convertToFormat(QImage::Format_RGB32);
        const QImage theirs = reference.convertToFormat(QImage::Format_RGB32);
        if (r.same_pixels) {
            EXPECT_EQ(ours, theirs);
        } else {
            int worst = 0;
            for (int y = 0; y < ours.height(); ++y)
                for (int x = 0; x < ours.width(); ++x) {
                    const QRgb a = ours.pixel(x, y);
                    const QRgb b = theirs.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            EXPECT_LE(worst, 1);
        }
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
        ASSERT_TRUE(close(w));
    }
}

TEST_F(SaneScan, DocumentFeederOpensAWindowPerPageScanimageWrites)
{
    const QString feeder = QStringLiteral("Automatic Document Feeder");
    scan::SaneTwain sane({{"mode", "Color"}, {"source", feeder}});
    scan::set_twain(&sane);
    QDir().mkpath(root.root() + "/batch");
    scanimage({"-d", "test:0", "--mode", "Color", "--source", feeder, "--format=pnm",
               "--batch=" + root.root() + "/batch/page%d.pnm"});
    const qsizetype pages = QDir(root.root() + "/batch").entryList(QDir::Files).size();
    ASSERT_GT(pages, 1);
    trigger("mnu_file_acquire");
    EXPECT_EQ(windows().size(), pages) << prompts.texts().join('\n').toStdString();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
}

// A scanner whose read fails mid-scan gives its failure, and no window of
// what came before it.
TEST_F(SaneScan, AReadThatFailsGivesItsReasonAndNoWindow)
{
    scan::SaneTwain sane({{"mode", "Gray"},
                          {"read-limit", "yes"},
                          {"read-limit-size", "512"},
                          {"read-return-value", "SANE_STATUS_IO_ERROR"}});
    scan::set_twain(&sane);
    trigger("mnu_file_acquire");
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains(QStringLiteral("Error during device I/O")))
        << prompts.texts().first().toStdString();
}

TEST_F(SaneScan, WithoutABackendThereIsNoScanner)
{
    write_config({});
    scan::SaneTwain sane;
    scan::set_twain(&sane);
    trigger("mnu_file_acquire");
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No scanner available")});
    prompts.clear_texts();
    trigger("mnu_file_select_twain");
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No scanner available")});
}

}  // namespace
