#pragma once
// Reads back the Windows metafiles the picture writer makes, for tests: the
// records of a WMF (after its placeable and standard headers) or an EMF, in
// file order, and the picture in the bitmap of its one bitmap record. It
// reads only what such a file holds (an uncompressed 24-bit bitmap) and
// says where a file differs from that.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

struct MetafileRecord {
    quint32 kind = 0;    // the WMF record function or the EMF record type
    qsizetype at = 0;    // offset of the record in the file
    qsizetype size = 0;  // in bytes, as its size field gives it
};

struct MetafileProbe {
    QString error;  // empty when the file could be walked to its end record
    QList<MetafileRecord> records;
    QImage picture;      // the bitmap record's pixels, Format_RGB32
    qsizetype dib = -1;  // offset of the bitmap's header in the file
};

// The records of a WMF with a placeable header (its mark checked); the
// walk ends at META_EOF, which must be the file's last bytes.
MetafileProbe probe_wmf(const QByteArray& file);

// The records of an EMF (starting with its header, the signature checked);
// the walk ends at EMR_EOF, which must be the file's last bytes.
MetafileProbe probe_emf(const QByteArray& file);

// Little-endian numbers of the file at an offset (0 past its end).
quint32 le16_at(const QByteArray& file, qsizetype at);
quint32 le32_at(const QByteArray& file, qsizetype at);
qint32 le32s_at(const QByteArray& file, qsizetype at);
qint16 le16s_at(const QByteArray& file, qsizetype at);
