/*
 * Walks a metafile from record to record by the size each one states, and decodes the bitmap of a
 * stretch record into an image. Both probes append a record only once its size is known to fit the
 * file, and stop at the first thing that differs, with the reason in error and the records so far
 * kept. They share read_dib, which returns an empty string on success, and the little-endian
 * readers.
 */
#include "support/metafile_probe.h"

namespace {

// The bitmap at the offset: a 40-byte BITMAPINFOHEADER, then rows of
// three bytes a pixel (blue, green, red), each padded to four bytes, the
// bottom row first when the height is positive.
QString read_dib(const QByteArray& file, qsizetype at, qsizetype end, QImage& out)
{
    // end is the end of the record, not of the file, so a bitmap cannot borrow bytes from the
    // record after it.
    if (end - at < 40)
        return QStringLiteral("bitmap header cut short at %1").arg(at);
    if (le32_at(file, at) != 40)
        return QStringLiteral("bitmap header of %1 bytes").arg(le32_at(file, at));
    const qint32 width = le32s_at(file, at + 4);
    const qint32 height = le32s_at(file, at + 8);
    if (le16_at(file, at + 14) != 24 || le32_at(file, at + 16) != 0)
        return QStringLiteral("bitmap of %1 bits, compression %2")
            .arg(le16_at(file, at + 14))
            .arg(le32_at(file, at + 16));
    // These limits come before the size sum: at most 300000 bytes a row times 100000 rows, which a
    // 64-bit qsizetype holds.
    if (width <= 0 || height == 0 || width > 100000 || qAbs(height) > 100000)
        return QStringLiteral("bitmap of %1 x %2").arg(width).arg(height);
    const qsizetype rows = qAbs(height);
    // Width 5 has 15 bytes of pixels and takes 16; width 4 has 12 and needs no padding.
    const qsizetype row_bytes = (qsizetype(width) * 3 + 3) / 4 * 4;
    if (end - at - 40 < row_bytes * rows)
        return QStringLiteral("bitmap rows cut short: %1 bytes for %2").arg(end - at - 40).arg(row_bytes * rows);
    out = QImage(width, int(rows), QImage::Format_RGB32);
    for (qsizetype r = 0; r < rows; ++r) {
        // With height 3 the first stored row lands on y = 2 and the last on y = 0; with height -3
        // row r is simply y = r.
        const int y = int(height > 0 ? rows - 1 - r : r);
        const qsizetype row = at + 40 + r * row_bytes;
        for (int x = 0; x < width; ++x) {
            const auto byte = [&](int i) { return int(quint8(file.at(row + qsizetype(x) * 3 + i))); };
            out.setPixel(x, y, qRgb(byte(2), byte(1), byte(0)));
        }
    }
    return {};
}

}  // namespace

quint32 le16_at(const QByteArray& file, qsizetype at)
{
    if (at < 0 || at + 2 > file.size())
        return 0;
    // The cast to quint8 comes first because char may be signed: 0xFF would otherwise widen to -1
    // and set all the upper bits.
    return quint32(quint8(file.at(at))) | quint32(quint8(file.at(at + 1))) << 8;
}

quint32 le32_at(const QByteArray& file, qsizetype at)
{
    if (at < 0 || at + 4 > file.size())
        return 0;
    // All four bytes are checked above, so a number cut by the file's end gives 0, not its lower
    // half. Bytes 01 02 03 04 give 0x04030201.
    return le16_at(file, at) | le16_at(file, at + 2) << 16;
}

qint32 le32s_at(const QByteArray& file, qsizetype at)
{
    return qint32(le32_at(file, at));
}

qint16 le16s_at(const QByteArray& file, qsizetype at)
{
    return qint16(le16_at(file, at));
}

MetafileProbe probe_wmf(const QByteArray& file)
{
    MetafileProbe probe;
    // The placeable header (22 bytes), then the standard one, whose size
    // the file gives in 16-bit words.
    qsizetype at = 22 + qsizetype(le16_at(file, 24)) * 2;
    // A header of 9 words puts the first record at 22 + 18 = 40, the smallest offset accepted. A
    // file too short for the size field reads 0 there and fails as well.
    if (file.size() < 40 || at < 40) {
        probe.error = QStringLiteral("headers cut short");
        return probe;
    }
    if (le32_at(file, 0) != 0x9AC6CDD7) {
        probe.error = QStringLiteral("no placeable header");
        return probe;
    }
    while (true) {
        if (at + 6 > file.size()) {
            probe.error = QStringLiteral("record at %1 past the end").arg(at);
            return probe;
        }
        // A WMF record starts with its size in words, then its function: a size of 3 means 6
        // bytes, just this head with no parameters.
        MetafileRecord record{le16_at(file, at + 4), at, qsizetype(le32_at(file, at)) * 2};
        // The lower bound also keeps the walk moving: a size of 0 would read the same record
        // forever.
        if (record.size < 6 || at + record.size > file.size()) {
            probe.error = QStringLiteral("record at %1 of %2 bytes").arg(at).arg(record.size);
            return probe;
        }
        probe.records.append(record);
        if (record.kind == 0x0F43) {
            // META_STRETCHDIB: 28 bytes before its bitmap.
            probe.dib = at + 28;
            // A record too short to reach its bitmap leaves read_dib fewer than 40 bytes, perhaps
            // a negative number, and is reported there.
            if (const QString why = read_dib(file, probe.dib, at + record.size, probe.picture); !why.isEmpty()) {
                probe.error = why;
                return probe;
            }
        }
        at += record.size;
        if (record.kind == 0x0000) {
            if (at != file.size())
                probe.error = QStringLiteral("%1 bytes after the end record").arg(file.size() - at);
            return probe;
        }
    }
}

MetafileProbe probe_emf(const QByteArray& file)
{
    MetafileProbe probe;
    // The EMF header is itself a record, of kind 1, so the walk below starts at 0 and it becomes
    // the first entry of records.
    if (le32_at(file, 0) != 1 || file.mid(40, 4) != " EMF") {
        probe.error = QStringLiteral("no EMF header");
        return probe;
    }
    qsizetype at = 0;
    while (true) {
        if (at + 8 > file.size()) {
            probe.error = QStringLiteral("record at %1 past the end").arg(at);
            return probe;
        }
        // The other way round than in a WMF: the kind comes first, then the size, already in
        // bytes.
        MetafileRecord record{le32_at(file, at), at, qsizetype(le32_at(file, at + 4))};
        if (record.size < 8 || record.size % 4 != 0 || at + record.size > file.size()) {
            probe.error = QStringLiteral("record at %1 of %2 bytes").arg(at).arg(record.size);
            return probe;
        }
        probe.records.append(record);
        if (record.kind == 81) {
            // EMR_STRETCHDIBITS: the bitmap header's offset in the record.
            probe.dib = at + qsizetype(le32_at(file, at + 48));
            // Both offsets count from the start of the record: a header at 80 needs its rows at
            // 120. read_dib relies on this, as it takes the rows from right behind the header.
            if (le32_at(file, at + 56) != quint32(probe.dib - at + 40)) {
                probe.error = QStringLiteral("bitmap rows not right after their header");
                return probe;
            }
            if (const QString why = read_dib(file, probe.dib, at + record.size, probe.picture); !why.isEmpty()) {
                probe.error = why;
                return probe;
            }
        }
        at += record.size;
        if (record.kind == 14) {
            if (at != file.size())
                probe.error = QStringLiteral("%1 bytes after the end record").arg(file.size() - at);
            return probe;
        }
    }
}
