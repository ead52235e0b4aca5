// Open in Editor and Open from URL: the picture in a window of its own, and
// every refusal or failure a message and no window. The web pictures come
// from a local HTTP server.

#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_open.h"
#include "editor/ui/image_windows.h"
#include "image_ui_fixture.h"
#include "app/main_window_host.h"
#include "support/local_servers.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QUrl>
#include <QtEndian>

namespace {

// Queues scripted answers, runs the open commands, calls settle() and then compares the windows,
// the recorded texts and, for web pictures, the requests the server saw. An answer has to be
// queued before its command starts, because the command takes it while it runs. The address prompt
// is itself among the recorded texts, so a failed web open leaves two texts and a good one leaves
// one. Tests that loop over rows share one fixture, so they clear the texts before each row and
// count on no row leaving a window behind.
class ImageOpen : public ImageUiFixture {
protected:
    // A missing menu item counts as not ticked, so a false result alone does not prove that the
    // item exists.
    bool image_tool_ticked() const
    {
        const QAction* item = main_host().menu_item(QStringLiteral("mnu_view_imgtool"));
        return item && item->isChecked();
    }
    static QByteArray encoded(const QImage& picture, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    }
    QString messages() const { return prompts.texts().join(QLatin1Char('\n')); }
};

TEST_F(ImageOpen, OpenInEditorPutsTheFileIntoAWindowOfItsOwn)
{
    const QImage picture = quadrants({640, 480});
    const QString path = root.root() + "/pictures/holiday.bmp";
    QDir().mkpath(root.root() + "/pictures");
    ASSERT_TRUE(picture.save(path, "BMP"));
    // Queued before the menu item is triggered, since the open dialog takes its answer from this
    // queue.
    dialogs.queue(path);
    // As the user reaches it: File > Open > Open in Editor.
    main_host().menu_item(QStringLiteral("mnu_file_open_in_editor"))->trigger();
    settle();

    ASSERT_EQ(dialogs.requests().size(), 1);
    const FileDialogRequest& asked = dialogs.requests().first();
    EXPECT_EQ(asked.title, QStringLiteral("Open..."));
    EXPECT_EQ(asked.filter, QStringLiteral("All picture files (*.bmp *.gif *.jpeg *.jpg);;Bitmap files (*.bmp);;"
                                           "Jpeg files (*.jpg *.jpeg);;Gif files (*.gif);;All files (*)"));
    EXPECT_FALSE(asked.allow_new_name);

    const QList<frm_img_tool*> opened = windows();
    ASSERT_EQ(opened.size(), 1);
    frm_img_tool* w = opened.first();
    EXPECT_EQ(w->doc.tag, path);
    EXPECT_EQ(w->doc.opened_path, path);
    EXPECT_EQ(w->doc.opened_type, QStringLiteral("bmp"));
    EXPECT_EQ(w->caption(), path + QStringLiteral(" - 100%"));
    // Both sides are brought to RGB32 because QImage's comparison also looks at the pixel format,
    // and a file read back need not have the format it was saved from.
    EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(current_image_window().data(), w);
    EXPECT_TRUE(image_tool_ticked());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(prompts.texts().isEmpty()) << messages().toStdString();
}

TEST_F(ImageOpen, CancelledOrUnreadableFileLeavesNoWindow)
{
    const QString text_file = root.write("notes/not-a-picture.jpg", "just some words, no picture at all\n");
    const QString empty_file = root.write("notes/empty.bmp", "");
    // A PNG whose header claims 4000 x 4000 pixels and whose data stops
    // after a few bytes.
    QByteArray cut_png;
    {
        QImage big(4000, 4000, QImage::Format_RGB32);
        big.fill(Qt::red);
        QBuffer buffer(&cut_png);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "PNG");
    }
    // 200 bytes keep the 8 byte signature and the 25 byte header chunk whole, so the size can
    // still be read and only the pixel data is cut off.
    const QString cut_file = root.write("notes/cut.png", cut_png.left(200));
    const struct {
        const char* what;
        // No value stands for a cancelled dialog; otherwise it is the path the dialog returns.
        std::optional<QString> answer;
        bool message;
        QString cause;  // what the message says of why, beside the file's name
    } rows[] = {
        {"cancelled", std::nullopt, false, {}},
        {"text named .jpg", text_file, true, "no readable picture"},
        {"empty file", empty_file, true, "no readable picture"},
        {"PNG data too short for its size", cut_file, true, "too short"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        prompts.clear_texts();
        dialogs.queue(r.answer);
        open_in_editor();
        settle();
        EXPECT_TRUE(windows().isEmpty());
        EXPECT_TRUE(main->isEnabled());
        if (r.message) {
            ASSERT_EQ(prompts.texts().size(), 1);
            // The answer can be dereferenced here because each row that expects a message also has
            // a path.
            EXPECT_TRUE(prompts.texts().first().contains(*r.answer)) << messages().toStdString();
            EXPECT_TRUE(prompts.texts().first().contains(r.cause, Qt::CaseInsensitive)) << messages().toStdString();
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << messages().toStdString();
            // Looked at only for the cancelled row, which runs first, so no earlier row can have
            // changed the tick.
            EXPECT_FALSE(image_tool_ticked());
        }
    }
}

class OpenFromUrl : public ImageOpen {
protected:
    // The base set-up has to come first, as the server's folder lies under the root used here.
    void SetUp() override
    {
        ImageOpen::SetUp();
        server.emplace(root.root() + "/web");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
    }
    // The server goes before the base tear-down, the reverse of the set-up, so it is gone before
    // the fixture it was built on is taken down.
    void TearDown() override
    {
        server.reset();
        ImageOpen::TearDown();
    }
    QString url(const QString& path) const { return "http://" + server->host() + path; }
    // Answers the address prompt with the given text and runs the whole fetch; a test passes a
    // smaller cap to reach the size limit with a small picture.
    void open(const QString& address, qint64 cap = k_url_picture_max_bytes)
    {
        prompts.queue_input(address);
        open_from_url(cap);
        settle();
    }

    // Optional so that it can be built in SetUp, once the root is there, and ended in TearDown at
    // a chosen moment.
    std::optional<LocalHttpServer> server;
};

TEST_F(OpenFromUrl, PictureOpensCaptionedWithItsAddress)
{
    const QImage picture = quadrants({120, 90});
    server->put("/pictures/cover.png", encoded(picture, "PNG"));
    const QString address = url("/pictures/cover.png");
    open(address);

    // The one text is the prompt itself, so this also shows that no error message followed.
    ASSERT_EQ(prompts.texts().size(), 1) << messages().toStdString();
    EXPECT_EQ(prompts.texts().first(), QStringLiteral("Enter URL to open:"));
    const QList<frm_img_tool*> opened = windows();
    ASSERT_EQ(opened.size(), 1);
    frm_img_tool* w = opened.first();
    EXPECT_EQ(w->caption(), address + QStringLiteral(" - 100%"));
    EXPECT_EQ(w->doc.tag, address);
    // A web picture has its address as tag but no opened path, unlike a picture opened from a
    // file, where both hold the path.
    EXPECT_TRUE(w->doc.opened_path.isEmpty());
    EXPECT_EQ(w->doc.picture.convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(current_image_window().data(), w);
    EXPECT_TRUE(main->isEnabled());
    // The view shows it at 100 %: red top left, yellow bottom right.
    EXPECT_EQ(w->view_inner_size(), QSize(120, 90));
    const QImage view = w->grab_view();
    // Each quarter of the 120 x 90 picture is 60 x 45, so 30 across and 20 down from the centre
    // lands near the middle of a quarter, well away from the colour edges.
    const QPoint centre(view.width() / 2, view.height() / 2);
    EXPECT_EQ(view.pixelColor(centre - QPoint(30, 20)), QColor(Qt::red));
    EXPECT_EQ(view.pixelColor(centre + QPoint(30, 20)), QColor(Qt::yellow));
}

TEST_F(OpenFromUrl, RedirectToAnotherWebAddressIsFollowed)
{
    const QImage picture = plain({30, 20}, Qt::magenta);
    server->put("/pictures/moved.png", encoded(picture, "PNG"));
    server->set_fault("redirect " + url("/pictures/moved.png"), "/pictures/old.png");
    const QString address = url("/pictures/old.png");
    open(address);
    ASSERT_EQ(windows().size(), 1) << messages().toStdString();
    // The caption keeps the address that was typed, not the one the redirect led to.
    EXPECT_EQ(windows().first()->caption(), address + QStringLiteral(" - 100%"));
    EXPECT_EQ(windows().first()->doc.picture.pixel(5, 5), QColor(Qt::magenta).rgb());
    EXPECT_EQ(server->requests(), (QStringList{"GET /pictures/old.png", "GET /pictures/moved.png"}));
}

TEST_F(OpenFromUrl, EmptyAnswerDoesNothing)
{
    // The three answers are a cancelled prompt, an empty text and a text of spaces only.
    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("   "))}) {
        prompts.clear_texts();
        prompts.queue_input(answer);
        open_from_url();
        settle();
        EXPECT_TRUE(windows().isEmpty());
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Enter URL to open:")});
        EXPECT_TRUE(main->isEnabled());
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(OpenFromUrl, AddressesOtherThanTheWebAreRefusedWithoutARequest)
{
    // A real picture that would decode, so the refusal has to come from the kind of address and
    // not from unreadable data.
    const QString secret = root.write("secret/local.png", encoded(plain({10, 10}, Qt::red), "PNG"));
    server->put("/pictures/p.png", encoded(plain({10, 10}), "PNG"));
    server->set_fault("redirect file://" + secret, "/pictures/trap.png");
    const struct {
        const char* what;
        QString address;
        QStringList requests;  // what the server saw
    } rows[] = {
        {"file", QUrl::fromLocalFile(secret).toString(), {}},
        {"ftp", "ftp://127.0.0.1:" + QString::number(server->port()) + "/pictures/p.png", {}},
        {"no scheme", server->host() + "/pictures/p.png", {}},
        {"redirect to file", url("/pictures/trap.png"), {"GET /pictures/trap.png"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        server->clear_requests();
        prompts.clear_texts();
        open(r.address);
        EXPECT_TRUE(windows().isEmpty());
        ASSERT_EQ(prompts.texts().size(), 2) << messages().toStdString();
        EXPECT_TRUE(prompts.texts()[1].contains(r.address)) << messages().toStdString();
        // In the redirect row the server sees the first request, so the refusal there comes only
        // after its reply has named the file address.
        EXPECT_EQ(server->requests(), r.requests);
        EXPECT_TRUE(main->isEnabled());
    }
}

// A PNG header claiming a size that no memory would hold.
QByteArray huge_png_header(quint32 width, quint32 height)
{
    // The chunk type goes in first because a PNG checksum covers the type and the data, but not
    // the length in front of them.
    QByteArray ihdr("IHDR");
    char size[8];
    // PNG numbers are big-endian: a width of 100000 is stored as the bytes 00 01 86 A0.
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    ihdr.append(size, 8);
    // The explicit length is needed because the zero bytes would otherwise end the string early.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    quint32 crc = 0xffffffffU;
    for (const char c : ihdr) {
        // The cast keeps a byte such as 86 from being sign-extended where char is signed, which
        // would disturb the upper 24 bits of the sum.
        crc ^= static_cast<quint8>(c);
        // One step per bit: with the lowest bit set, 0 - 1 gives a mask of all ones and the
        // polynomial is mixed in; with it clear, the mask is 0 and the value is only shifted.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    crc ^= 0xffffffffU;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char length[4];
    // The length counts the data alone: 4 bytes of width, 4 of height and the 5 after them.
    qToBigEndian<quint32>(13, length);
    png.append(length, 4);
    png.append(ihdr);
    char crc_bytes[4];
    qToBigEndian(crc, crc_bytes);
    png.append(crc_bytes, 4);
    // Filler where further chunks would stand; with a correct checksum before it, the header
    // itself can be read and its size judged.
    png.append(QByteArray(64, '\0'));
    return png;
}

TEST_F(OpenFromUrl, FailedFetchOrPictureGivesAMessageNamingTheAddressAndNoWindow)
{
    // Noise does not compress: well over the lowered cap.
    QImage noise(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, QRandomGenerator::global()->generate() | 0xff000000U);
    const QByteArray big = encoded(noise, "PNG");
    // Makes sure the picture really exceeds the 20000 byte cap used below; otherwise that row
    // would prove nothing.
    ASSERT_GT(big.size(), 20000);
    server->put("/pictures/big.png", big);
    // At 4 bytes a pixel this size would take 40 GB, while the file itself is only about a hundred
    // bytes and passes the byte cap.
    server->put("/pictures/huge.png", huge_png_header(100000, 100000));
    server->put("/pictures/words.png", "no picture here");
    // The stored picture is sound, so the failure in this row comes from the status alone.
    server->put("/pictures/broken.png", encoded(plain({50, 50}), "PNG"));
    server->set_fault("status 500", "/pictures/broken.png");
    const struct {
        const char* what;
        QString path;
        qint64 cap;
    } rows[] = {
        {"404", "/pictures/missing.png", k_url_picture_max_bytes},
        {"500", "/pictures/broken.png", k_url_picture_max_bytes},
        {"over the cap", "/pictures/big.png", 20000},
        {"100000 x 100000", "/pictures/huge.png", k_url_picture_max_bytes},
        {"no picture", "/pictures/words.png", k_url_picture_max_bytes},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        prompts.clear_texts();
        const QString address = url(r.path);
        open(address, r.cap);
        EXPECT_TRUE(windows().isEmpty());
        ASSERT_EQ(prompts.texts().size(), 2) << messages().toStdString();
        EXPECT_TRUE(prompts.texts()[1].contains(address)) << messages().toStdString();
        EXPECT_TRUE(main->isEnabled());
    }
    // The same picture under the cap opens.
    prompts.clear_texts();
    // The cap equals the exact size of the file, which shows that the limit is inclusive and that
    // the earlier refusal was due to the cap.
    open(url("/pictures/big.png"), big.size());
    EXPECT_EQ(windows().size(), 1) << messages().toStdString();
}

}  // namespace
