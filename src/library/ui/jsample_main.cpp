// jsample: draws the sample cover images of the local stand-in of the
// maker's server, so that the demo catalogue ships without any pictures.
//
//   jsample OUTPUT_FOLDER CATALOGUE_FILE
//
// CATALOGUE_FILE is a catalogue as the server offers it: for each media type
// T (CD, DVD, PSX, PSX2, VCD, XBOX) the sections [T] ... [/T] and
// [NEWT] ... [/NEWT], markers on lines of their own and found without regard
// to case, one image file name per line between them (CR LF, LF or CR line
// ends; text outside the sections is ignored). For every image file name
// listed, jsample draws OUTPUT_FOLDER/<t>/<name>, <t> being the media type
// of its section in lower case (the server's own layout below
// "content/jacketeersoft"), unless that file is there already.
//
// Each image is a card, never artwork: its title (the file name without its
// suffix, "_" shown as blanks) in white on a vertical gradient, dark at the
// top and light at the bottom, at the size of a real image of its kind:
// "_full.jpg" 1075 x 725 pixels, "-cd.jpg" and "-front.jpg" 709 x 709,
// "-back.jpg" 905 x 709.
//
// Exit status 0 when every image listed is there afterwards, 1 when the
// catalogue cannot be read, a name is no plain file name or has no known
// suffix (it is skipped; the others are drawn), or an image cannot be
// written; 2 for wrong arguments. Runs without a display.

#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/safe_names.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <utility>

namespace {

const QStringList k_media_types = {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"};

struct ImageKind {
    const char* suffix;
    QSize size;  // pixels
};

const ImageKind k_kinds[] = {
    {"_full.jpg", {1075, 725}},
    {"-cd.jpg", {709, 709}},
    {"-front.jpg", {709, 709}},
    {"-back.jpg", {905, 709}},
};

struct ListedImage {
    QString media_type;  // upper case
    QString name;
};

void say(const QString& text)
{
    std::fprintf(stderr, "jsample: %s\n", text.toLocal8Bit().constData());
}

// The image file names of every section, in file order, each once.
QList<ListedImage> listed_images(const QString& catalogue)
{
    QList<ListedImage> out;
    QSet<QString> seen;
    QString section;  // the media type whose section is open, or empty
    static const QRegularExpression line_end(QStringLiteral("\r\n|\r|\n"));
    for (const QString& raw : catalogue.split(line_end)) {
        const QString line = raw.trimmed();
        const QString upper = line.toUpper();
        if (section.isEmpty()) {
            for (const QString& t : k_media_types) {
                if (upper == "[" + t + "]" || upper == "[NEW" + t + "]")
                    section = t;
            }
            continue;
        }
        if (upper == "[/" + section + "]" || upper == "[/NEW" + section + "]") {
            section.clear();
            continue;
        }
        if (line.isEmpty())
            continue;
        const QString key = section + "/" + line;
        if (!seen.contains(key)) {
            seen.insert(key);
            out.append({section, line});
        }
    }
    return out;
}

const ImageKind* kind_of(const QString& name)
{
    for (const ImageKind& k : k_kinds) {
        if (name.endsWith(QLatin1String(k.suffix)))
            return &k;
    }
    return nullptr;
}

// A hue of its own for each title, the same at every run, so that the
// samples of one list are told apart at a glance.
int hue_of(const QString& title)
{
    unsigned h = 0;
    for (const QChar c : title)
        h = h * 31 + c.unicode();
    return static_cast<int>(h % 360);
}

// The title in white, as large as fits the box, broken at blanks.
void draw_title(QPainter& p, const QRect& box, const QString& title)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    for (int px = box.height() / 3; px >= 8; px -= 2) {
        font.setPixelSize(px);
        p.setFont(font);
        const QRect needed = p.boundingRect(box, flags, title);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
    }
    p.setPen(Qt::white);
    p.drawText(box, flags, title);
}

QImage draw_sample(const QString& title, const ImageKind& kind)
{
    const QSize size = kind.size;
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Every channel at most 70 at the top and at least 180 at the bottom.
    const int hue = hue_of(title);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor::fromHsv(hue, 110, 70));
    ground.setColorAt(1, QColor::fromHsv(hue, 40, 235));
    p.fillRect(image.rect(), ground);

    // The title stays in the darker upper part, clear of the first and the
    // last rows. A full cover is back, spine and front side by side: the
    // title goes on the front, the right half.
    const int margin = size.width() / 16;
    QRect box(margin, size.height() / 10, size.width() - 2 * margin, size.height() * 2 / 5);
    if (QLatin1String(kind.suffix) == QLatin1String("_full.jpg")) {
        box.setLeft(size.width() / 2 + margin);
        p.setPen(QPen(QColor(255, 255, 255, 90), 2));
        p.drawLine(size.width() / 2 - 20, 0, size.width() / 2 - 20, size.height());
        p.drawLine(size.width() / 2 + 20, 0, size.width() / 2 + 20, size.height());
    }
    draw_title(p, box, title);
    p.end();
    return image;
}

bool write_jpeg(const QString& path, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 90))
        return false;
    QString reason;
    if (!write_file_atomically(path, bytes, std::nullopt, &reason)) {
        say("cannot write " + path + ": " + reason);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; jsample never shows a window, so it runs
    // on the offscreen platform whatever the session offers.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: jsample OUTPUT_FOLDER CATALOGUE_FILE\n");
        return 2;
    }
    const QString& output = args[1];
    const BoundedReadResult catalogue = read_bounded_file(args[2], file_caps::catalogue);
    if (catalogue.status != BoundedRead::ok) {
        say("cannot read " + args[2] + ": " + catalogue.reason);
        return 1;
    }
    const QList<ListedImage> images = listed_images(codec1252::decode(catalogue.bytes));

    int failures = 0;
    int drawn = 0;
    for (const ListedImage& image : images) {
        const ImageKind* kind = kind_of(image.name);
        const QString folder = output + "/" + image.media_type.toLower();
        // A name from the catalogue never chooses a path outside its folder.
        const QString path = file_in_folder(folder, image.name);
        if (!kind || path.isEmpty()) {
            say("skipped " + image.media_type + " " + image.name + ": " +
                (kind ? "no plain file name" : "no known image suffix"));
            ++failures;
            continue;
        }
        if (QFileInfo::exists(path))
            continue;
        QString title = image.name.chopped(static_cast<qsizetype>(qstrlen(kind->suffix)));
        title.replace('_', ' ');
        if (!QDir().mkpath(folder) || !write_jpeg(path, draw_sample(title, *kind))) {
            say("cannot draw " + path);
            ++failures;
            continue;
        }
        ++drawn;
    }
    std::printf("jsample: %d images listed, %d drawn\n", static_cast<int>(images.size()), drawn);
    return failures == 0 ? 0 : 1;
}
