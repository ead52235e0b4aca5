/*
 * Carries a JPEG file's bytes from the moment the file is read to the PDF in which its picture is
 * printed. note_jpeg_file judges the bytes while they are held, remember_jpeg_file files that note
 * under the decoded picture's cache key, and unchanged_jpeg_file later reads the file again and
 * gives its bytes if they still match the note. pass_jpegs_through then parses the written PDF,
 * pairs its image objects with the drawn pictures by position and splices the bytes in. The
 * remembered notes are shared by the whole process and held under one lock; the PDF work keeps no
 * state.
 */
#include "platform/print/jpeg_pass_through.h"

#include "platform/bounded_read.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <deque>

namespace {

// The cast matters where char is signed: 0xFF would otherwise come back as -1 and match no marker.
int byte_at(const QByteArray& bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes.at(at));
}

// JPEG stores its lengths and sizes high byte first: 0x01 0x2C is 1 * 256 + 44 = 300.
int big_endian_16(const QByteArray& bytes, qsizetype at)
{
    return byte_at(bytes, at) << 8 | byte_at(bytes, at + 1);
}

struct RememberedFile {
    qint64 cache_key = 0;
    QString path;
    qsizetype length = 0;
    std::optional<FileStamp> stamp;  // a file settled before it was read
    QByteArray sha256;               // any other
};

// How long before a read a file's last change must lie for its stamp to
// prove the bytes later: a write moves the change time only to the file
// system's tick, which is 2 s on FAT and a second on some others.
constexpr qint64 k_settled_ms = 2000;

// A cover window holds three pictures; a few more cover the pictures a
// print reads while the windows change.
constexpr std::size_t k_remembered = 12;

QMutex& remembered_lock()
{
    static QMutex lock;
    return lock;
}

std::deque<RememberedFile>& remembered()
{
    static std::deque<RememberedFile> files;
    return files;
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// ---- The PDF as Qt writes it: numbered objects, one classic cross-reference
// table with one section from object 0, "startxref" and its offset last.

bool is_space(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

qsizetype skip_space(const QByteArray& pdf, qsizetype at)
{
    while (at < pdf.size() && is_space(pdf.at(at)))
        ++at;
    return at;
}

// The unsigned number at at (after blanks); its end in *end.
std::optional<qint64> number_at(const QByteArray& pdf, qsizetype at, qsizetype* end = nullptr)
{
    at = skip_space(pdf, at);
    qsizetype stop = at;
    // Fifteen digits at most, so toLongLong cannot overflow.
    while (stop < pdf.size() && pdf.at(stop) >= '0' && pdf.at(stop) <= '9' && stop - at < 15)
        ++stop;
    if (stop == at)
        return std::nullopt;
    if (end)
        *end = stop;
    return pdf.mid(at, stop - at).toLongLong();
}

// Positions in the PDF as Qt wrote it; pass_jpegs_through converts them to those of the new file.
struct CrossReference {
    qsizetype table_at = 0;         // "xref"
    qsizetype entries_at = 0;       // its first 20-byte entry
    qsizetype start_number_at = 0;  // the offset after "startxref"
    qsizetype start_number_end = 0;
    QList<qsizetype> offsets;  // by object number; -1 for a free one
};

// Works back from the end: the last "startxref" gives the offset of "xref", whose header "0 12"
// announces twelve entries from object 0. A layout that departs from this gives none.
std::optional<CrossReference> read_cross_reference(const QByteArray& pdf)
{
    CrossReference x;
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return std::nullopt;
    x.start_number_at = skip_space(pdf, start + 9);
    const std::optional<qint64> table = number_at(pdf, x.start_number_at, &x.start_number_end);
    if (!table || *table <= 0 || *table >= start || !pdf.mid(*table).startsWith("xref"))
        return std::nullopt;
    x.table_at = static_cast<qsizetype>(*table);
    qsizetype at = 0;
    const std::optional<qint64> first = number_at(pdf, x.table_at + 4, &at);
    const std::optional<qint64> count = number_at(pdf, at, &at);
    if (!first || *first != 0 || !count || *count <= 0 || *count > 1000000)
        return std::nullopt;
    x.entries_at = skip_space(pdf, at);
    // With the whole table before "startxref", the fixed positions read below stay inside pdf.
    if (x.entries_at + *count * 20 > start)
        return std::nullopt;
    // An entry is ten digits of offset, a blank, five of generation, a blank, then n or f and a
    // two-byte line end: hence the blank at 10 and the letter at 17.
    for (qint64 i = 0; i < *count; ++i) {
        const qsizetype e = x.entries_at + static_cast<qsizetype>(i) * 20;
        const std::optional<qint64> offset = number_at(pdf, e);
        if (!offset || pdf.at(e + 10) != ' ' || (pdf.at(e + 17) != 'n' && pdf.at(e + 17) != 'f'))
            return std::nullopt;
        x.offsets << (pdf.at(e + 17) == 'n' ? static_cast<qsizetype>(*offset) : -1);
    }
    // The table must not end inside what it points at.
    for (const qsizetype o : std::as_const(x.offsets))
        if (o >= x.table_at)
            return std::nullopt;
    return x;
}

// dict_at to stream_end is the stretch an Edit replaces; the "12 0 obj" before it and the "endobj"
// after it stay.
struct ImageObject {
    int number = 0;
    qsizetype dict_at = 0;     // "<<"
    qsizetype stream_end = 0;  // just after "endstream"
    QHash<QByteArray, QByteArray> keys;
};

// The image object number n at offset: its dictionary (flat, one "/Key
// value" a line, as Qt writes images) and the end of its stream.
std::optional<ImageObject> read_image_object(const QByteArray& pdf, const CrossReference& x, int n)
{
    const qsizetype offset = x.offsets.at(n);
    const QByteArray head = QByteArray::number(n) + " 0 obj";
    if (offset < 0 || !pdf.mid(offset, head.size()).startsWith(head))
        return std::nullopt;
    ImageObject image;
    image.number = n;
    image.dict_at = skip_space(pdf, offset + head.size());
    if (!pdf.mid(image.dict_at, 2).startsWith("<<"))
        return std::nullopt;
    const qsizetype dict_end = pdf.indexOf(">>", image.dict_at + 2);
    // A nested dictionary would make the first ">>" the end of the inner one.
    if (dict_end < 0 || pdf.mid(image.dict_at + 2, dict_end - image.dict_at - 2).contains("<<"))
        return std::nullopt;
    const QByteArray dict = pdf.mid(image.dict_at + 2, dict_end - image.dict_at - 2);
    if (!dict.contains("/Subtype /Image"))
        return std::nullopt;
    for (const QByteArray& line : dict.split('\n')) {
        const QByteArray entry = line.trimmed();
        if (entry.isEmpty())
            continue;
        const qsizetype blank = entry.indexOf(' ');
        if (!entry.startsWith('/') || blank < 0)
            return std::nullopt;
        image.keys.insert(entry.left(blank), entry.mid(blank + 1).trimmed());
    }
    // The stream: "stream", one line end, Length bytes, "endstream".
    qsizetype at = skip_space(pdf, dict_end + 2);
    if (!pdf.mid(at, 6).startsWith("stream"))
        return std::nullopt;
    at += 6;
    if (pdf.mid(at, 2) == "\r\n")
        at += 2;
    else if (at < pdf.size() && pdf.at(at) == '\n')
        ++at;
    else
        return std::nullopt;
    const QByteArray length_text = image.keys.value("/Length");
    std::optional<qint64> length;
    // The length may stand in an object of its own: "12 0 R" loses its last four characters and
    // leads to the number in object 12.
    if (length_text.endsWith(" 0 R")) {
        const qint64 ref = length_text.chopped(4).toLongLong();
        if (ref <= 0 || ref >= x.offsets.size() || x.offsets.at(ref) < 0)
            return std::nullopt;
        const qsizetype ref_at = x.offsets.at(ref);
        const QByteArray ref_head = QByteArray::number(ref) + " 0 obj";
        if (!pdf.mid(ref_at, ref_head.size()).startsWith(ref_head))
            return std::nullopt;
        length = number_at(pdf, ref_at + ref_head.size());
    } else {
        bool ok = false;
        length = length_text.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!length || at + *length > pdf.size())
        return std::nullopt;
    // Stream data may hold the word "endstream" by chance, so the end is reached by the length and
    // then confirmed.
    const qsizetype end = skip_space(pdf, at + static_cast<qsizetype>(*length));
    if (!pdf.mid(end, 9).startsWith("endstream"))
        return std::nullopt;
    image.stream_end = end + 9;
    return image;
}

// The keys of an image object Qt writes for an opaque picture, which the
// file's own bytes replace whole; an object with any other key is kept.
bool only_opaque_picture_keys(const ImageObject& image)
{
    // An /SMask, for instance, carries transparency that the JPEG bytes could not replace.
    static const QList<QByteArray> known = {"/Type",       "/Subtype", "/Width",  "/Height",     "/BitsPerComponent",
                                            "/ColorSpace", "/Length",  "/Filter", "/Interpolate"};
    for (auto it = image.keys.cbegin(); it != image.keys.cend(); ++it)
        if (!known.contains(it.key()))
            return false;
    return true;
}

struct Edit {
    qsizetype at = 0;
    qsizetype length = 0;
    QByteArray text;
};

}  // namespace

// Walks the segments from the start-of-image marker up to the first frame header, whose fields are
// read without decoding a pixel.
std::optional<JpegFrame> passable_jpeg_frame(const QByteArray& bytes)
{
    if (bytes.size() < 4 || byte_at(bytes, 0) != 0xFF || byte_at(bytes, 1) != 0xD8)
        return std::nullopt;
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (byte_at(bytes, at) != 0xFF)
            return std::nullopt;
        const int marker = byte_at(bytes, at + 1);
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const int length = big_endian_16(bytes, at + 2);
        if (length < 2)
            return std::nullopt;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            // Baseline, extended or progressive Huffman: what every PDF
            // reader decodes.
            if (length < 8 || at + 10 > bytes.size())
                return std::nullopt;
            const int precision = byte_at(bytes, at + 4);
            const int height = big_endian_16(bytes, at + 5);
            const int width = big_endian_16(bytes, at + 7);
            const int components = byte_at(bytes, at + 9);
            // Four components would be CMYK, and a height of 0 is one that the file gives later,
            // after its first scan.
            if (precision != 8 || width <= 0 || height <= 0 || (components != 1 && components != 3))
                return std::nullopt;
            return JpegFrame{QSize(width, height), components};
        }
        // Any other frame (lossless, arithmetic-coded, hierarchical), or
        // scan data before a frame.
        if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
            marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        // Steps over a segment that holds no frame, such as the Huffman tables (C4). The length
        // counts its own two bytes but not the marker: with at 2 and a length of 16, the next
        // marker is at 2 + 2 + 16 = 20.
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<JpegFileNote> note_jpeg_file(const QByteArray& bytes, const std::optional<FileStamp>& stamp,
                                           const QDateTime& read_began)
{
    const std::optional<JpegFrame> frame = passable_jpeg_frame(bytes);
    if (!frame)
        return std::nullopt;
    JpegFileNote note{*frame, bytes.size(), std::nullopt, {}};
    // In nanoseconds, as the stamp is: a read begun at 10,000 ms sets the limit at 8,000 ms, so a
    // file changed at 7,500 ms is noted by its stamp and one changed at 9,000 ms by its hash.
    const qint64 settled_before_ns = (read_began.toMSecsSinceEpoch() - k_settled_ms) * 1000000;
    if (stamp && stamp->size == bytes.size() && stamp->changed_ns < settled_before_ns)
        note.stamp = stamp;
    else
        note.sha256 = sha256(bytes);
    return note;
}

void remember_jpeg_file(const QImage& picture, const QString& path, const JpegFileNote& note)
{
    // A picture decoded at another size is not the file's own picture, and the file's bytes must
    // not stand in for it.
    if (picture.isNull() || note.frame.size != picture.size())
        return;
    RememberedFile file{picture.cacheKey(), path, note.length, note.stamp, note.sha256};
    const QMutexLocker lock(&remembered_lock());
    std::deque<RememberedFile>& files = remembered();
    // A second note for the same picture replaces the first and counts as the newest, so it is the
    // last to be dropped.
    std::erase_if(files, [&file](const RememberedFile& f) { return f.cache_key == file.cache_key; });
    files.push_back(std::move(file));
    while (files.size() > k_remembered)
        files.pop_front();
}

std::optional<QByteArray> unchanged_jpeg_file(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    RememberedFile file;
    {
        // The entry is copied out and the lock let go before the file is read, so a slow disk does
        // not hold up other threads and the copy outlasts an entry dropped meanwhile.
        const QMutexLocker lock(&remembered_lock());
        const std::deque<RememberedFile>& files = remembered();
        const auto it = std::find_if(files.begin(), files.end(), [key = picture.cacheKey()](const RememberedFile& f) {
            return f.cache_key == key;
        });
        if (it == files.end())
            return std::nullopt;
        file = *it;
    }
    BoundedReadResult read = read_bounded_file(file.path, file_caps::picture);
    if (read.status != BoundedRead::ok || read.bytes.size() != file.length)
        return std::nullopt;
    if (file.stamp ? read.stamp != file.stamp : sha256(read.bytes) != file.sha256)
        return std::nullopt;
    return std::move(read.bytes);
}

// Gathers the image objects, pairs them with drawn, then builds a new file. pdf is assigned at the
// very end, so a return of false on the way leaves it untouched.
bool pass_jpegs_through(QByteArray& pdf, const QList<DrawnPicture>& drawn)
{
    const bool any = std::any_of(drawn.begin(), drawn.end(), [](const DrawnPicture& d) { return d.jpeg.has_value(); });
    if (!any)
        return false;
    const std::optional<CrossReference> x = read_cross_reference(pdf);
    if (!x)
        return false;

    // The image objects in the order Qt wrote them, without the masks of
    // other images.
    QList<ImageObject> images;
    QList<QByteArray> masks;
    for (int n = 1; n < x->offsets.size(); ++n) {
        if (x->offsets.at(n) < 0)
            continue;
        const QByteArray head = QByteArray::number(n) + " 0 obj";
        // Only a dictionary of this object's own counts.
        const qsizetype dict = skip_space(pdf, x->offsets.at(n) + head.size());
        // An object without a dictionary would otherwise be given the ">>" of a later object: the
        // one found must come before this object's "endobj".
        const qsizetype dict_end = pdf.indexOf(">>", dict);
        const qsizetype object_end = pdf.indexOf("endobj", dict);
        if (!pdf.mid(dict, 2).startsWith("<<") || dict_end < 0 || object_end < dict_end ||
            !pdf.mid(dict, dict_end - dict).contains("/Subtype /Image"))
            continue;
        std::optional<ImageObject> image = read_image_object(pdf, *x, n);
        // One unreadable image would shift the pairing by position, so the whole PDF is given up.
        if (!image)
            return false;
        for (const char* key : {"/SMask", "/Mask"})
            if (image->keys.contains(key))
                masks << image->keys.value(key);
        images << std::move(*image);
    }
    // A mask is an image object too, but no picture drawn: if an image has "/SMask 9 0 R", object
    // 9 leaves the list.
    images.removeIf([&masks](const ImageObject& i) { return masks.contains(QByteArray::number(i.number) + " 0 R"); });
    // Object numbers need not follow the order in the file, and both the pairing and the copying
    // below go by file order.
    std::sort(images.begin(), images.end(),
              [](const ImageObject& a, const ImageObject& b) { return a.dict_at < b.dict_at; });
    if (images.size() != drawn.size())
        return false;

    QList<Edit> edits;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const ImageObject& image = images.at(i);
        const DrawnPicture& picture = drawn.at(i);
        // A wrong size means the pairing is wrong, which ends everything; a picture that merely
        // cannot pass keeps Qt's encoding.
        if (image.keys.value("/Width").toInt() != picture.size.width() ||
            image.keys.value("/Height").toInt() != picture.size.height())
            return false;
        if (!picture.jpeg || !only_opaque_picture_keys(image))
            continue;
        const std::optional<JpegFrame> frame = passable_jpeg_frame(*picture.jpeg);
        if (!frame || frame->size != picture.size)
            continue;
        // DCTDecode turns three-component YCbCr data into RGB by itself, hence /DeviceRGB. The
        // length is written directly, so this image no longer needs a separate length object.
        QByteArray text = "<<\n/Type /XObject\n/Subtype /Image\n/Width " + QByteArray::number(frame->size.width()) +
                          "\n/Height " + QByteArray::number(frame->size.height()) + "\n/BitsPerComponent 8\n" +
                          (frame->components == 1 ? "/ColorSpace /DeviceGray\n" : "/ColorSpace /DeviceRGB\n") +
                          "/Length " + QByteArray::number(picture.jpeg->size()) + "\n/Filter /DCTDecode\n";
        if (image.keys.contains("/Interpolate"))
            text += "/Interpolate " + image.keys.value("/Interpolate") + '\n';
        // /Length counts the JPEG bytes alone, not the line end before "endstream".
        text += ">>\nstream\n" + *picture.jpeg + "\nendstream";
        edits << Edit{image.dict_at, image.stream_end - image.dict_at, std::move(text)};
    }
    if (edits.isEmpty())
        return false;

    // The new file, and where each old offset went (edits are in file
    // order and do not overlap: each is one object).
    const auto moved = [&edits](qsizetype offset) {
        // An edit moves what starts after it: 5000 bytes replaced by 3000 pull later offsets back
        // by 2000. The edited object's own offset lies before e.at, so its own edit does not move
        // it.
        qsizetype shift = 0;
        for (const Edit& e : edits)
            if (e.at < offset)
                shift += e.text.size() - e.length;
        return offset + shift;
    };
    QByteArray out;
    out.reserve(pdf.size());
    qsizetype from = 0;
    for (const Edit& e : edits) {
        out += QByteArrayView(pdf).sliced(from, e.at - from);
        out += e.text;
        from = e.at + e.length;
    }
    out += QByteArrayView(pdf).sliced(from, x->start_number_at - from);
    // The new number may have more or fewer digits than the old; it stands after the table, so no
    // entry is moved by that.
    out += QByteArray::number(moved(x->table_at));
    out += QByteArrayView(pdf).sliced(x->start_number_end);
    const qsizetype entries = moved(x->entries_at);
    // The offsets are overwritten in place, padded with zeros to ten digits (1234 becomes
    // 0000001234), which keeps the entries 20 bytes long. Free entries are left as they are.
    for (qsizetype n = 0; n < x->offsets.size(); ++n)
        if (x->offsets.at(n) >= 0)
            out.replace(entries + n * 20, 10, QByteArray::number(moved(x->offsets.at(n))).rightJustified(10, '0'));
    pdf = std::move(out);
    return true;
}
