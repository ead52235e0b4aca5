#pragma once
// The formats the image editor saves in: the ten rows of its save dialog's
// filter list, in the dialog's order, with the default extension and the
// save type code of each. The type codes are the editor's numbers for the
// formats (1 JPEG, 2 PNG, 3 TIFF, 4 PCX, 5 Targa, 6 BMP, 7 WMF, 8 EMF,
// 9 Photoshop, 10 WBMP); the dialog's order differs from theirs. WMF and EMF
// are written as metafiles that hold the picture as a bitmap.

#include <QByteArray>
#include <QString>

#include <optional>

namespace save_formats {

struct SaveFormat {
    QString description;  // "Portable Network Graphics  <PNG>"
    QString pattern;      // "*.png"
    QString extension;    // "png", without a dot
    int type = 0;         // the save type code
    QByteArray writer;    // the picture writer's format; empty: not written
};

inline constexpr int k_format_count = 10;

// The row of a filter index, 1 to 10; none for any other index.
std::optional<SaveFormat> format_at(int filter_index);

// The dialog's filter list in Qt's form, the ten rows joined by ";;".
QString dialog_filter();

// The filter of one row as the dialog's list names it; empty for an index
// outside 1 to 10.
QString dialog_filter_at(int filter_index);

// The filter index of a filter as the dialog reports it (its text in the
// list); none for a text that is not one of the ten.
std::optional<int> filter_index_of(const QString& dialog_filter);

// The default extension of a filter index and, through type, its save type
// code; an empty text and type left as it was for an index outside 1 to 10.
QString default_extension(int filter_index, int& type);

// The filter index that carries a save type code; none for a code outside
// 1 to 10 (the dialog keeps its last choice).
std::optional<int> filter_index_for_type(int type);

// The save type code of a picture file's kind as the picture reader names
// it ("jpeg", "png", "tiff", "pcx", "tga", "bmp", "psd", "wbmp" ...); 0 for
// a kind that is none of the ten (GIF, an empty name).
int type_for_format(const QString& format);

// The save type code a file name's ending names: the ten rows' endings and
// their other usual spellings (".jpeg", ".jpe", ".tiff", ".dib"), in any
// case; 0 for a name without an ending or with any other one.
int type_for_file_name(const QString& path);

// The ten rows' endings as a list for a message: ".jpg, .png, ... or .emf".
QString endings_text();

// The picture writer's format of a save type code ("jpeg" for 1 ...);
// empty for any code outside 1 to 10.
QByteArray writer_for_type(int type);

}  // namespace save_formats
