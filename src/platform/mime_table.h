#pragma once
// The MIME types of the file extensions the program registers, named as the
// shared MIME database of the desktop names them, so that the desktop files
// we write speak of the same types a file manager finds for a file. The
// program's own list types are declared by our own MIME package
// (application/x-jacketeer-zcn and -zpl).

#include <QList>
#include <QString>

namespace mime_table {

struct Row {
    QString extension;  // with its dot, lower case: ".jpg"
    QString mime_type;  // "image/jpeg"
};

// Every image extension of the integration lists that the shared database
// knows, in the lists' order. An extension the database does not know
// (".psp") has no row: it stays a registry row only.
const QList<Row>& image_types();

// The program's own list types: ".zcn" and ".zpl".
const QList<Row>& own_types();

// The MIME type of an extension (with its dot, any case); empty when the
// table has none.
QString mime_type_of(const QString& extension);

}  // namespace mime_table
