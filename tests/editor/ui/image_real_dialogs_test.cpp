// The image editor's file dialogs as the user meets them: Qt's own widget
// dialogs (WidgetFileDialogs, as the program installs them), driven in the
// test process by typing a name, picking a file type and pressing the
// button. File > Save in each of the ten formats (the bytes on disk are that
// format, with the format's ending), Open in Editor, and the save that
// closing a changed new picture asks for.

#include "image_ui_fixture.h"

#include "app/main_window_host.h"
#include "editor/save_formats.h"
#include "platform/gui/gui_seams.h"
#include "platform/gui/picture_reader.h"
#include "support/pdf_tools.h"
#include "support/real_file_dialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The real dialogs, with what each save dialog handed back kept.
class KeptRealDialogs : public WidgetFileDialogs {
public:
    using WidgetFileDialogs::WidgetFileDialogs;
    std::optional<QString> save_file(const FileDialogRequest& request, QString* chosen_filter) override
    {
        const std::optional<QString> path = WidgetFileDialogs::save_file(request, chosen_filter);
        saved.append(path);
        return path;
    }
    QList<std::optional<QString>> saved;
};

QByteArray first_bytes(const QString& path, int count)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(count) : QByteArray();
}

// Whether the bytes at the start of a file are those of a format, by the
// format's own marks (not by the program's reader).
bool has_magic(const QString& format, const QByteArray& b)
{
    const auto at = [&b](int i) { return i < b.size() ? quint8(b.at(i)) : -1; };
    if (format == QLatin1String("png"))
        return b.startsWith(QByteArray::fromHex("89504e470d0a1a0a"));
    if (format == QLatin1String("tif"))
        return b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4));
    if (format == QLatin1String("bmp"))
        return b.startsWith("BM");
    if (format == QLatin1String("pcx"))  // maker 10, version 0 to 5, encoding 0 or 1
        return at(0) == 0x0a && at(1) <= 5 && at(2) <= 1;
    if (format == QLatin1String("tga"))  // no colour map, true colour, plain or run-length
        return at(1) == 0 && (at(2) == 2 || at(2) == 10);
    if (format == QLatin1String("psd"))
        return b.startsWith("8BPS");
    if (format == QLatin1String("wbmp"))  // type 0, fixed header 0
        return at(0) == 0 && at(1) == 0;
    if (format == QLatin1String("jpg"))
        return b.startsWith(QByteArray::fromHex("ffd8ff"));
    if (format == QLatin1String("wmf"))  // the placeable metafile's key
        return b.startsWith(QByteArray::fromHex("d7cdc69a"));
    if (format == QLatin1String("emf"))  // header record (type 1), " EMF" at 40
        return b.startsWith(QByteArray::fromHex("01000000")) && b.mid(40, 4) == " EMF";
    return false;
}

class ImageRealDialogs : public ImageUiFixture {
protected:
    void SetUp() override
    {
        ImageUiFixture::SetUp();
        real.emplace(main.get());
        set_file_dialogs(&*real);
    }
    void TearDown() override
    {
        set_file_dialogs(&dialogs);
        real.reset();
        ImageUiFixture::TearDown();
    }
    void trigger(const char* item) { main_host().menu_item(QString::fromLatin1(item))->trigger(); }
    QString file(const QString& name) const { return root.root() + QLatin1Char('/') + name; }
    QString problems() const { return driver.problems().join(QLatin1Char('\n')); }

    std::optional<KeptRealDialogs> real;
    RealFileDialogDriver driver;
};

// For each of the ten formats, typed without its ending and with it: the
// picked file type decides the bytes and the ending, and an ending typed
// already is not doubled. WMF and EMF are written by the metafile writer.
TEST_F(ImageRealDialogs, SaveWritesThePickedFormatUnderItsEnding)
{
    frm_img_tool* w = open(quadrants({64, 48}), QString());
    w->doc.opened_path.clear();
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    ASSERT_FALSE(identify.isEmpty()) << "identify (ImageMagick) is needed: bash scripts/deps.sh installs it";
    const struct {
        int filter;            // the dialog's row
        const char* identify;  // ImageMagick's name of the format; empty: not a raster format
    } rows[] = {
        {2, "PNG"}, {4, "TIFF"}, {8, "BMP"},  {5, "PCX"}, {6, "TGA"},
        {3, "PSD"}, {7, "WBMP"}, {1, "JPEG"}, {9, ""},    {10, ""},
    };
    for (const auto& r : rows) {
        const save_formats::SaveFormat format = *save_formats::format_at(r.filter);
        for (const bool typed_ending : {false, true}) {
            const QString base = QStringLiteral("picture_") + format.extension;
            const QString typed = typed_ending ? base + QLatin1Char('.') + format.extension : base;
            const QString written = file(base + QLatin1Char('.') + format.extension);
            SCOPED_TRACE(typed.toStdString());
            QFile::remove(written);
            prompts.clear_texts();
            real->saved.clear();
            // The name typed as a whole path: the dialog starts elsewhere.
            // One dialog is kept as a picture, to be looked at.
            driver.add({.filter = save_formats::dialog_filter_at(r.filter),
                        .name = file(typed),
                        .grab_to = r.filter == 9 && !typed_ending
                                       ? artifacts_dir(QStringLiteral("dialogs")) + QStringLiteral("/editor_save.png")
                                       : QString()});
            trigger("mnu_file_save");
            ASSERT_TRUE(driver.all_taken()) << problems().toStdString();
            EXPECT_TRUE(driver.problems().isEmpty()) << problems().toStdString();
            // The dialog's part: the file type picked, the name with one ending.
            EXPECT_EQ(driver.seen().last().suffix_at_accept, format.extension);
            ASSERT_EQ(real->saved.size(), 1);
            EXPECT_EQ(real->saved.first(), written);
            EXPECT_EQ(w->save_filter_index, r.filter);
            // The writer's part.
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
            EXPECT_FALSE(QFile::exists(written + QLatin1Char('.') + format.extension));
            const QByteArray start = first_bytes(written, 64);
            EXPECT_TRUE(has_magic(format.extension, start)) << start.left(16).toHex(' ').toStdString();
            if (*r.identify) {
                QProcess p;
                p.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), written});
                ASSERT_TRUE(p.waitForFinished(30000));
                // "BMP3" for a version 3 bitmap.
                const QString said = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
                EXPECT_TRUE(said.startsWith(QLatin1String(r.identify))) << said.toStdString();
                EXPECT_TRUE(said.endsWith(QLatin1String(" 64x48"))) << said.toStdString();
            }
        }
    }
}

// A window opened from a file preselects its kind in the real dialog, and a
// name typed without an ending gets that kind's.
TEST_F(ImageRealDialogs, SaveOfAnOpenedPictureStartsOnItsKind)
{
    const QString opened = file(QStringLiteral("scan.tif"));
    ASSERT_TRUE(plain({20, 10}, Qt::red).save(opened, "TIFF"));
    open(read_picture(opened), opened);
    driver.add({.name = file(QStringLiteral("test3"))});
    trigger("mnu_file_save");
    ASSERT_TRUE(driver.all_taken()) << problems().toStdString();
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().first().filter_shown, save_formats::dialog_filter_at(4).simplified());
    EXPECT_EQ(driver.seen().first().name_shown, QStringLiteral("scan.tif"));
    EXPECT_TRUE(driver.problems().isEmpty()) << problems().toStdString();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
    EXPECT_TRUE(has_magic(QStringLiteral("tif"), first_bytes(file(QStringLiteral("test3.tif")), 8)))
        << QDir(root.root()).entryList(QDir::Files).join(' ').toStdString();
}

// File > Save As on a picture opened from a file: the real dialog opens in
// the file's folder with its name and kind proposed. Pressing Save on that
// name brings Qt's replace question: refused, the file stays byte for byte.
// A name typed with another format's ending, the box left on JPG, gets
// that format.
TEST_F(ImageRealDialogs, SaveAsProposesTheOpenedFileAndReplacesItOnlyWhenTold)
{
    const QString opened = file(QStringLiteral("harbor.jpg"));
    ASSERT_TRUE(quadrants({64, 48}).save(opened, "JPEG"));
    const QByteArray original = first_bytes(opened, 1 << 20);
    frm_img_tool* w = open(read_picture(opened), opened);
    w->doc.picture.fill(Qt::white);

    // The proposed name kept; the replace question answered No, then the
    // dialog cancelled. The dialog as it opened is kept, to be looked at.
    driver.add({.grab_to = artifacts_dir(QStringLiteral("dialogs")) + QStringLiteral("/editor_save_as.png")});
    driver.add({.cancel = true});
    trigger("mnu_file_save_as");
    ASSERT_TRUE(driver.all_taken()) << problems().toStdString();
    EXPECT_TRUE(driver.problems().isEmpty()) << problems().toStdString();
    // One dialog, met twice: before the question and after it.
    ASSERT_EQ(driver.seen().size(), 2);
    const SeenFileDialog& seen = driver.seen().first();
    EXPECT_EQ(seen.accept_mode, QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(seen.directory), QDir(root.root()));
    EXPECT_EQ(seen.name_shown, QStringLiteral("harbor.jpg"));
    EXPECT_EQ(seen.filter_shown, save_formats::dialog_filter_at(1).simplified());
    EXPECT_TRUE(seen.confirms_replace);
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_TRUE(driver.boxes().first().contains(QStringLiteral("harbor.jpg"))) << driver.boxes().first().toStdString();
    EXPECT_EQ(first_bytes(opened, 1 << 20), original);

    // Another format's ending typed, the box left as it was.
    driver.add({.name = QStringLiteral("harbor.tif")});
    trigger("mnu_file_save_as");
    ASSERT_TRUE(driver.all_taken()) << problems().toStdString();
    EXPECT_TRUE(driver.problems().isEmpty()) << problems().toStdString();
    EXPECT_EQ(driver.seen().last().filter_at_accept, save_formats::dialog_filter_at(1).simplified());
    EXPECT_TRUE(has_magic(QStringLiteral("tif"), first_bytes(file(QStringLiteral("harbor.tif")), 8)))
        << QDir(root.root()).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(first_bytes(opened, 1 << 20), original);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
}

// File > Open > Open in Editor: the "Open..." dialog in the user's pictures
// folder (never the folder the program was started from) with the picture
// filters, the first one shown; the typed file opens in a window of its own,
// and the next Open starts in its folder.
TEST_F(ImageRealDialogs, OpenInEditorTakesTheTypedFile)
{
    const QString path = file(QStringLiteral("holiday.bmp"));
    ASSERT_TRUE(quadrants({40, 30}).save(path, "BMP"));
    driver.add({.name = path});
    trigger("mnu_file_open_in_editor");
    settle();
    ASSERT_TRUE(driver.all_taken()) << problems().toStdString();
    EXPECT_TRUE(driver.problems().isEmpty()) << problems().toStdString();
    ASSERT_EQ(driver.seen().size(), 1);
    const SeenFileDialog& seen = driver.seen().first();
    EXPECT_EQ(seen.title, QStringLiteral("Open..."));
    EXPECT_EQ(seen.accept_mode, QFileDialog::AcceptOpen);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    EXPECT_EQ(QDir(seen.directory), QDir(QFileInfo(pictures).isDir() ? pictures : QDir::homePath()));
    EXPECT_EQ(seen.filters, (QStringList{"All picture files (*.bmp *.gif *.jpeg *.jpg)", "Bitmap files (*.bmp)",
                                         "Jpeg files (*.jpg *.jpeg)", "Gif files (*.gif)", "All files (*)"}));
    EXPECT_EQ(seen.filter_shown, seen.filters.value(0));
    const QList<frm_img_tool*> opened = windows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->doc.opened_path, path);
    EXPECT_EQ(opened.first()->doc.picture.convertToFormat(QImage::Format_RGB32), quadrants({40, 30}));

    driver.add({.cancel = true});
    trigger("mnu_file_open_in_editor");
    settle();
    ASSERT_EQ(driver.seen().size(), 2);
    EXPECT_EQ(QDir(driver.seen()[1].directory), QFileInfo(path).absoluteDir());
}

// Closing a changed new picture and answering Yes shows the common "Save
// As..." dialog in the user's home folder: a name without an ending becomes a
// bitmap file (the first filter's ending); a folder that is not there and
// a file that is there (not to be replaced) each bring the dialog back.
TEST_F(ImageRealDialogs, SaveOnCloseGoesThroughTheCommonSaveAsDialog)
{
    const QString kept = file(QStringLiteral("kept.bmp"));
    const QByteArray kept_bytes("BM kept");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kept_bytes);
    }
    const struct {
        const char* what;
        QStringList typed;  // one dialog each
        QList<PromptAnswer> answers;
        int dialogs;
        const char* written;
    } rows[] = {
        {"a new name", {"newcover"}, {PromptAnswer::yes}, 1, "newcover.bmp"},
        {"a folder that is not there",
         {"nowhere/newcover", "second"},
         {PromptAnswer::yes, PromptAnswer::ok},
         2,
         "second.bmp"},
        {"an existing file not replaced", {"kept", "third"}, {PromptAnswer::yes, PromptAnswer::no}, 2, "third.bmp"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        frm_img_tool* w = open(quadrants({30, 20}), QStringLiteral("Untitled 1"));
        w->doc.opened_path.clear();
        w->set_dirty(true);
        for (const PromptAnswer a : r.answers)
            prompts.queue_answer(a);
        const int seen_before = int(driver.seen().size());
        for (const QString& name : r.typed)
            driver.add({.name = file(name)});
        EXPECT_TRUE(close(w));
        ASSERT_TRUE(driver.all_taken()) << problems().toStdString();
        EXPECT_TRUE(driver.problems().isEmpty()) << problems().toStdString();
        ASSERT_EQ(driver.seen().size() - seen_before, r.dialogs);
        const SeenFileDialog& seen = driver.seen().at(seen_before);
        EXPECT_EQ(seen.title, QStringLiteral("Save As..."));
        EXPECT_EQ(seen.accept_mode, QFileDialog::AcceptSave);
        EXPECT_EQ(QDir(seen.directory), QDir(QDir::homePath()));
        EXPECT_EQ(seen.filter_shown, QStringLiteral("All picture files (*.bmp *.gif *.jpeg *.jpg)"));
        // The replace question is the program's own, asked once.
        EXPECT_FALSE(seen.confirms_replace);
        EXPECT_TRUE(has_magic(QStringLiteral("bmp"), first_bytes(file(QString::fromLatin1(r.written)), 2)));
        EXPECT_EQ(first_bytes(kept, 100), kept_bytes);
    }
}

}  // namespace
