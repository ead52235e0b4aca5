// File > Save, Save As and Export Cover on an image window: the save
// dialog's filters and the one preselected, a 257 x 131 picture written in
// every format the editor writes and read back (by our reader and by
// ImageMagick's identify), WMF and EMF written with the picture in their
// bitmap record, Save As asking as Save does (the opened file proposed),
// the name's ending deciding the format written, the file saved to
// becoming the window's own, a write cut part-way leaving the old file byte
// for byte, the print list saved in multi-print mode, and temp.jpg opened
// as a cover by the export.

#include "image_ui_fixture.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "editor/save_formats.h"
#include "editor/ui/image_files.h"
#include "platform/folders.h"
#include "platform/gui/picture_reader.h"
#include "platform/gui/picture_writer.h"
#include "support/metafile_probe.h"
#include "support/provider_hooks.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <cstdlib>

namespace {

// Varied pixels: gradients, runs of one colour and bytes from 0 to 255.
QImage varied_picture()
{
    QImage image(257, 131, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 40 ? qRgb(230, 20, 60) : qRgb((x + 2 * y) % 256, (3 * x) % 256, (y * 2) % 256));
    return image;
}

QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The mean absolute difference of one channel over the whole picture.
double mean_difference(const QImage& a, const QImage& b, int channel)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int pv = channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
            const int qv = channel == 0 ? qRed(q) : channel == 1 ? qGreen(q) : qBlue(q);
            sum += std::abs(pv - qv);
        }
    return sum / (double(a.width()) * a.height());
}

class ImageFiles : public ImageUiFixture {
protected:
    void TearDown() override
    {
        fail_picture_writes_after(-1);
        open_path.clear();
        ImageUiFixture::TearDown();
    }

    void trigger(const char* item) { main->item(QString::fromLatin1(item))->trigger(); }
    QString file(const QString& name) const { return root.root() + QLatin1Char('/') + name; }
    // A picture opened from a file of its own, written in the given format.
    frm_img_tool* open_file_picture(const QString& name, const char* format, const QImage& picture)
    {
        const QString path = file(name);
        EXPECT_TRUE(picture.save(path, format));
        return open(read_picture(path), path);
    }
};

TEST_F(ImageFiles, SaveOfAnOpenedPictureStillAsksAndPreselectsItsKind)
{
    const struct {
        const char* name;
        const char* format;  // written with
        int preselected;     // filter index
    } rows[] = {
        {"a.bmp", "BMP", 8}, {"b.png", "PNG", 2}, {"c.jpg", "JPEG", 1}, {"d.psd", "psd", 3}, {"e.tif", "TIFF", 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = file(QString::fromLatin1(r.name));
        if (QByteArray(r.format) == "psd")
            ASSERT_TRUE(write_picture(path, plain({20, 10}, Qt::red)));
        else
            ASSERT_TRUE(plain({20, 10}, Qt::red).save(path, r.format));
        frm_img_tool* w = open(read_picture(path), path);
        dialogs.queue(std::nullopt);
        trigger("mnu_file_save");
        ASSERT_FALSE(dialogs.requests().isEmpty());
        const FileDialogRequest& request = dialogs.requests().last();
        EXPECT_EQ(request.filter, save_formats::dialog_filter());
        EXPECT_EQ(request.selected_filter, save_formats::dialog_filter_at(r.preselected));
        EXPECT_TRUE(request.confirm_replace);
        EXPECT_EQ(w->save_filter_index, r.preselected);
        close(w);
    }
}

TEST_F(ImageFiles, PictureOfNoKnownKindKeepsTheWindowsLastFilterChoice)
{
    frm_img_tool* w = open(plain({30, 20}), QString());
    w->doc.opened_path.clear();
    const QString first = file("first");
    dialogs.queue_save(first, 6);  // Targa, no extension given
    trigger("mnu_file_save");
    EXPECT_TRUE(QFile::exists(first + ".tga"));
    EXPECT_EQ(picture_file_format(first + ".tga"), QByteArray("tga"));
    dialogs.queue(std::nullopt);
    trigger("mnu_file_save");
    EXPECT_EQ(dialogs.requests().last().selected_filter, save_formats::dialog_filter_at(6));
    // A GIF file is none of the ten either.
    QImage gif_picture = plain({30, 20}, Qt::blue);
    const QString gif = file("g.gif");
    if (gif_picture.save(gif, "GIF")) {
        frm_img_tool* g = open(read_picture(gif), gif);
        g->save_filter_index = 5;
        dialogs.queue(std::nullopt);
        trigger("mnu_file_save");
        EXPECT_EQ(dialogs.requests().last().selected_filter, save_formats::dialog_filter_at(5));
    }
}

TEST_F(ImageFiles, EveryWritableFormatRoundTripsAndIdentifyAgrees)
{
    const QImage picture = varied_picture();
    frm_img_tool* w = open(picture, QString());
    w->doc.opened_path.clear();
    // Counted as changed, as an edit leaves it (without changing a pixel).
    w->set_dirty(true);
    settings.Jpeg_Quality = 70;
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    const struct {
        int filter;
        const char* name;      // as chosen in the dialog
        const char* written;   // the file that comes out
        const char* identify;  // ImageMagick's name of the format
        bool lossless;
    } rows[] = {
        {1, "q70", "q70.jpg", "JPEG", false},
        {2, "p.png", "p.png", "PNG", true},
        {3, "s", "s.psd", "PSD", true},
        {4, "t.tif", "t.tif", "TIFF", true},
        {5, "x.pcx", "x.pcx", "PCX", true},
        {6, "g", "g.tga", "TGA", true},
        {7, "m.wbmp", "m.wbmp", "WBMP", false},
        {8, "b", "b.bmp", "BMP", true},
        // A name whose ending says another of the ten: that one, whatever
        // the box held.
        {2, "named.jpg", "named.jpg", "JPEG", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.written);
        prompts.clear_texts();
        dialogs.queue_save(file(QString::fromLatin1(r.name)), r.filter);
        trigger("mnu_file_save");
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
        const QString written = file(QString::fromLatin1(r.written));
        QString error;
        const QImage back = read_picture(written, &error);
        ASSERT_FALSE(back.isNull()) << error.toStdString();
        ASSERT_EQ(back.size(), QSize(257, 131));
        if (r.lossless) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
        } else if (QByteArray(r.identify) == "JPEG") {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_LE(mean_difference(back.convertToFormat(QImage::Format_RGB32), picture, channel), 6.0)
                    << "channel " << channel;
        } else {
            // Two colours only.
            const QImage mono = back.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < mono.height(); ++y)
                for (int x = 0; x < mono.width(); ++x)
                    ASSERT_TRUE(mono.pixel(x, y) == qRgb(0, 0, 0) || mono.pixel(x, y) == qRgb(255, 255, 255));
        }
        if (!identify.isEmpty()) {
            QProcess p;
            p.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), written});
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString said = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
            EXPECT_EQ(said.section(' ', 1), QStringLiteral("257x131"));
            EXPECT_TRUE(said.section(' ', 0, 0).startsWith(QLatin1String(r.identify))) << said.toStdString();
        }
    }
    // The picture written whole no longer counts as changed.
    EXPECT_FALSE(w->doc.dirty);
    if (identify.isEmpty())
        GTEST_SKIP() << "identify (ImageMagick) is not installed: its checks were left out";
}

TEST_F(ImageFiles, JpegQualityComesFromTheSettings)
{
    frm_img_tool* w = open(varied_picture(), QString());
    w->doc.opened_path.clear();
    qint64 sizes[2] = {};
    const int qualities[2] = {30, 100};
    for (int i = 0; i < 2; ++i) {
        settings.Jpeg_Quality = std::int16_t(qualities[i]);
        const QString path = file(QStringLiteral("q%1.jpg").arg(qualities[i]));
        dialogs.queue_save(path, 1);
        trigger("mnu_file_save");
        sizes[i] = QFileInfo(path).size();
    }
    EXPECT_GT(sizes[0], 0);
    EXPECT_GT(sizes[1], sizes[0]);
}

TEST_F(ImageFiles, MetafilesAreWrittenWithThePictureInTheirBitmap)
{
    const QImage picture = quadrants({30, 20});
    open(picture, QString())->doc.opened_path.clear();
    const struct {
        int filter;
        const char* name;     // as chosen in the dialog
        const char* written;  // the file that comes out
        MetafileProbe (*probe)(const QByteArray&);
    } rows[] = {
        {9, "meta", "meta.wmf", probe_wmf},
        {10, "meta", "meta.emf", probe_emf},
        {9, "named.WMF", "named.WMF", probe_wmf},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.written);
        prompts.clear_texts();
        dialogs.queue_save(file(QString::fromLatin1(r.name)), r.filter);
        trigger("mnu_file_save");
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
        const MetafileProbe probe = r.probe(read_all(file(QString::fromLatin1(r.written))));
        ASSERT_TRUE(probe.error.isEmpty()) << probe.error.toStdString();
        EXPECT_EQ(probe.picture, picture);
    }
}

// Save As asks as Save does, the dialog proposing the file the picture came
// from (in its folder, its kind in the box): only a name confirmed there
// is written, and a cancelled dialog leaves the file byte for byte.
TEST_F(ImageFiles, SaveAsAsksStartingAtTheOpenedFile)
{
    const QImage picture = quadrants({40, 30});
    frm_img_tool* w = open_file_picture(QStringLiteral("opened.bmp"), "BMP", picture);
    const QByteArray opened_bytes = read_all(file("opened.bmp"));
    // An edit: a pixel changed, the window marked.
    w->doc.picture.setPixel(1, 1, qRgb(1, 2, 3));
    w->set_dirty(true);
    dialogs.queue(std::nullopt);
    trigger("mnu_file_save_as");
    ASSERT_EQ(dialogs.requests().size(), 1);
    const FileDialogRequest& request = dialogs.requests().first();
    EXPECT_EQ(request.initial_dir, root.root());
    EXPECT_EQ(request.file_name, QStringLiteral("opened.bmp"));
    EXPECT_EQ(request.selected_filter, save_formats::dialog_filter_at(8));
    EXPECT_TRUE(request.confirm_replace);
    EXPECT_EQ(read_all(file("opened.bmp")), opened_bytes);
    EXPECT_TRUE(w->doc.dirty);

    // The proposed name confirmed: written back in its kind.
    dialogs.queue(file("opened.bmp"));
    trigger("mnu_file_save_as");
    const QImage back = read_picture(file("opened.bmp"));
    EXPECT_EQ(picture_file_format(file("opened.bmp")), QByteArray("bmp"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), w->doc.picture);
    EXPECT_FALSE(w->doc.dirty);

    // Our own kinds likewise.
    frm_img_tool* p = open(plain({12, 8}, Qt::green), QString());
    p->doc.opened_path.clear();
    dialogs.queue_save(file("own.pcx"), 5);
    trigger("mnu_file_save");
    frm_img_tool* pcx = open(read_picture(file("own.pcx")), file("own.pcx"));
    pcx->doc.picture.fill(Qt::magenta);
    const qsizetype asked = dialogs.requests().size();
    dialogs.queue(file("own.pcx"));
    trigger("mnu_file_save_as");
    ASSERT_EQ(dialogs.requests().size(), asked + 1);
    EXPECT_EQ(dialogs.requests().last().file_name, QStringLiteral("own.pcx"));
    EXPECT_EQ(dialogs.requests().last().selected_filter, save_formats::dialog_filter_at(5));
    EXPECT_EQ(picture_file_format(file("own.pcx")), QByteArray("pcx"));
    EXPECT_EQ(read_picture(file("own.pcx")).pixel(3, 3), QColor(Qt::magenta).rgb());

    // A file of the ten under another spelling of its ending is proposed
    // under its own name, not beside it.
    ASSERT_TRUE(plain({12, 8}, Qt::yellow).save(file("photo.jpeg"), "JPEG"));
    open(read_picture(file("photo.jpeg")), file("photo.jpeg"));
    dialogs.queue(std::nullopt);
    trigger("mnu_file_save_as");
    ASSERT_EQ(dialogs.requests().size(), asked + 2);
    EXPECT_EQ(dialogs.requests().last().file_name, QStringLiteral("photo.jpeg"));

    // A new picture, and a GIF, go to the dialog; cancelled, nothing is written.
    open(plain({12, 8}), QString())->doc.opened_path.clear();
    dialogs.queue(std::nullopt);
    trigger("mnu_file_save_as");
    EXPECT_EQ(dialogs.requests().size(), asked + 3);
    const QString gif = file("g.gif");
    if (plain({12, 8}).save(gif, "GIF")) {
        open(read_picture(gif), gif);
        const QByteArray before = read_all(gif);
        dialogs.queue(std::nullopt);
        trigger("mnu_file_save_as");
        EXPECT_EQ(dialogs.requests().size(), asked + 4);
        EXPECT_EQ(read_all(gif), before);
    }
}

// A picture saved under a name the user chose, opened from a file or new:
// that file is the window's from then on. Its title shows it, the next save
// dialog starts there with its name and kind, and Yes to the close question
// writes the later change there; the file it was opened from stays as it was.
TEST_F(ImageFiles, SavedUnderAnotherNameTheWindowWorksOnThatFile)
{
    ASSERT_TRUE(QDir(root.root()).mkpath(QStringLiteral("copies")));
    const QString copy = file(QStringLiteral("copies/boxtest.png"));
    const struct {
        const char* name;
        const char* opened;  // the file opened (JPEG); none: a new picture
        const char* menu;
    } rows[] = {
        {"opened, Save As", "Blue_Summit_full.jpg", "mnu_file_save_as"},
        {"opened, Save", "Blue_Summit_full.jpg", "mnu_file_save"},
        {"new, Save", nullptr, "mnu_file_save"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(copy);
        const QString opened = r.opened ? file(QString::fromLatin1(r.opened)) : QString();
        frm_img_tool* w = nullptr;
        if (r.opened) {
            ASSERT_TRUE(quadrants({40, 30}).save(opened, "JPEG"));
            w = open(read_picture(opened), opened);
        } else {
            w = open(plain({40, 30}), QStringLiteral("Untitled cover"));
            w->doc.opened_path.clear();
            w->doc.opened_type.clear();
        }
        const QByteArray opened_bytes = r.opened ? read_all(opened) : QByteArray();
        w->doc.picture.setPixel(1, 1, qRgb(1, 2, 3));
        w->set_dirty(true);
        dialogs.queue_save(copy, 1);  // the box left on JPG; the name says PNG
        trigger(r.menu);
        ASSERT_EQ(picture_file_format(copy), QByteArray("png"));
        EXPECT_FALSE(w->doc.dirty);
        EXPECT_TRUE(w->windowTitle().startsWith(copy + QStringLiteral(" - "))) << w->windowTitle().toStdString();

        // The next dialog: the copy's folder, name and kind.
        const qsizetype asked = dialogs.requests().size();
        dialogs.queue(std::nullopt);
        trigger("mnu_file_save");
        ASSERT_EQ(dialogs.requests().size(), asked + 1);
        EXPECT_EQ(dialogs.requests().last().initial_dir, file(QStringLiteral("copies")));
        EXPECT_EQ(dialogs.requests().last().file_name, QStringLiteral("boxtest.png"));
        EXPECT_EQ(dialogs.requests().last().selected_filter, save_formats::dialog_filter_at(2));

        // Changed again and closed with Yes: the copy takes it, as a PNG.
        w->doc.picture.setPixel(5, 5, qRgb(4, 5, 6));
        w->set_dirty(true);
        prompts.queue_answer(PromptAnswer::yes);
        EXPECT_TRUE(close(w));
        EXPECT_EQ(picture_file_format(copy), QByteArray("png"));
        const QImage written = read_picture(copy);
        EXPECT_EQ(written.pixel(1, 1), qRgb(1, 2, 3));
        EXPECT_EQ(written.pixel(5, 5), qRgb(4, 5, 6));
        if (r.opened)
            EXPECT_EQ(read_all(opened), opened_bytes);
        EXPECT_EQ(dialogs.requests().size(), asked + 1) << "the close asked for no name";
    }
}

// The name's ending decides what is written when it is one of the ten (in
// any of its usual spellings), whatever the box was left on: a file's name
// and its content agree. Any other ending is refused with a message, and
// nothing is written.
TEST_F(ImageFiles, TheNamesEndingDecidesTheFormat)
{
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    ASSERT_FALSE(identify.isEmpty()) << "identify (ImageMagick) is needed: bash scripts/deps.sh installs it";
    frm_img_tool* w = open(quadrants({40, 30}), QString());
    w->doc.opened_path.clear();
    const struct {
        int filter;            // the box, as left
        const char* typed;     // the name typed
        const char* written;   // the file that comes out; none: refused
        const char* identify;  // ImageMagick's name of what it holds
    } rows[] = {
        {1, "harbor.tif", "harbor.tif", "TIFF"},
        {1, "harbor.bmp", "harbor.bmp", "BMP"},
        {1, "harbor.psd", "harbor.psd", "PSD"},
        {1, "harbor.png", "harbor.png", "PNG"},
        {2, "harbor.jpeg", "harbor.jpeg", "JPEG"},
        {2, "harbor.JPE", "harbor.JPE", "JPEG"},
        {1, "harbor.TIFF", "harbor.TIFF", "TIFF"},
        {1, "harbor.tga", "harbor.tga", "TGA"},
        {8, "harbor.pcx", "harbor.pcx", "PCX"},
        {1, "harbor.dib", "harbor.dib", "BMP"},
        {4, "harbor", "harbor.tif", "TIFF"},
        {1, "harbor.xyz", nullptr, ""},
        {1, "harbor.gif", nullptr, ""},
        {2, "harbor.", nullptr, ""},
        {1, "harbor.jpg.txt", nullptr, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        prompts.clear_texts();
        const QStringList before = QDir(root.root()).entryList(QDir::Files);
        dialogs.queue_save(file(QString::fromLatin1(r.typed)), r.filter);
        trigger("mnu_file_save");
        if (!r.written) {
            ASSERT_EQ(prompts.texts().size(), 1);
            EXPECT_TRUE(prompts.texts().first().startsWith("Jacketeer does not save pictures as files of this type: " +
                                                           file(QString::fromLatin1(r.typed))))
                << prompts.texts().first().toStdString();
            EXPECT_TRUE(
                prompts.texts().first().contains(".jpg, .png, .psd, .tif, .pcx, .tga, .wbmp, .bmp, .wmf or .emf"))
                << prompts.texts().first().toStdString();
            EXPECT_EQ(QDir(root.root()).entryList(QDir::Files), before);
            continue;
        }
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
        const QString written = file(QString::fromLatin1(r.written));
        QProcess p;
        p.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), written});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString said = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(said.startsWith(QLatin1String(r.identify))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QLatin1String(" 40x30"))) << said.toStdString();
        // The box's choice stays the window's for the next dialog.
        EXPECT_EQ(w->save_filter_index, r.filter);
        QFile::remove(written);
    }
}

TEST_F(ImageFiles, WriteCutPartWayTellsAndLeavesTheOldFileByteForByte)
{
    frm_img_tool* w = open_file_picture(QStringLiteral("kept.png"), "PNG", varied_picture());
    const QByteArray before = read_all(file("kept.png"));
    w->doc.picture.fill(Qt::black);
    // Both through the dialog, the picture's own file named there.
    for (const char* item : {"mnu_file_save_as", "mnu_file_save"}) {
        SCOPED_TRACE(item);
        prompts.clear_texts();
        fail_picture_writes_after(100);
        dialogs.queue_save(file("kept.png"), 2);
        trigger(item);
        fail_picture_writes_after(-1);
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts().first().startsWith(get_text(QStringLiteral("21131")) + " " + file("kept.png")))
            << prompts.texts().first().toStdString();
        EXPECT_EQ(read_all(file("kept.png")), before);
        EXPECT_TRUE(main->isEnabled());
    }
}

// The main window is disabled while the dialog is up, enabled after.
TEST_F(ImageFiles, MainWindowIsDisabledWhileSaving)
{
    struct Watching : ScriptedFileDialogs {
        std::optional<QString> save_file(const FileDialogRequest& request, QString* chosen_filter) override
        {
            enabled = main_host().dialog_owner()->isEnabled();
            return ScriptedFileDialogs::save_file(request, chosen_filter);
        }
        std::optional<bool> enabled;
    } watching;
    set_file_dialogs(&watching);
    open(plain({10, 10}), QString());
    trigger("mnu_file_save");
    set_file_dialogs(&dialogs);
    EXPECT_EQ(watching.enabled, std::optional<bool>(false));
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(ImageFiles, MultiPrintModeSavesThePrintListInstead)
{
    QList<bool> saved;
    ScopedHooks<LibraryHooks> library;
    library->on_save_print_list = [&saved](bool save_as) { saved << save_as; };
    open(plain({10, 10}), QString());
    main_host().set_active_app(QStringLiteral("Multi-Print"));
    trigger("mnu_file_save");
    trigger("mnu_file_save_as");
    EXPECT_EQ(saved, (QList<bool>{false, true}));
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(ImageFiles, ExportWritesTempJpgAndOpensItAsACover)
{
    QStringList opened;
    QList<QImage> pictures;
    ScopedHooks<LibraryHooks> library;
    library->on_open_file = [&] {
        opened << open_path;
        pictures << read_picture(open_path);
        open_path.clear();
    };
    const QString temp = folders::app_path() + "/temp.jpg";
    settings.Jpeg_Quality = 90;
    open(plain({257, 131}, Qt::red), QString());
    trigger("mnu_file_export");
    open(plain({60, 40}, Qt::blue), QString());
    trigger("mnu_file_export");
    ASSERT_EQ(opened, (QStringList{temp, temp}));
    EXPECT_EQ(picture_file_format(temp), QByteArray("jpeg"));
    EXPECT_EQ(pictures[0].size(), QSize(257, 131));
    EXPECT_EQ(pictures[1].size(), QSize(60, 40));
    EXPECT_NEAR(QColor(pictures[1].pixel(30, 20)).blue(), 255, 8);
    EXPECT_TRUE(prompts.texts().isEmpty());

    // A write that fails with an old temp.jpg there: "21087", nothing opened
    // and no stale picture left to open.
    fail_picture_writes_after(50);
    trigger("mnu_file_export");
    EXPECT_EQ(prompts.texts(), QStringList{get_text(QStringLiteral("21087"))});
    EXPECT_EQ(opened.size(), 2);
    EXPECT_FALSE(QFile::exists(temp));
}

}  // namespace
