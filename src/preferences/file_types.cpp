#include "preferences/file_types.h"

#include "app/mod_reg.h"
#include "platform/folders.h"

namespace {

const QString k_default_value;  // the key's default (unnamed) value

QList<OtherFileType> default_rows()
{
    return {
        {QStringLiteral("ZCN"), QStringLiteral("Covers Needed List"), false},
        {QStringLiteral("ZPL"), QStringLiteral("Cover Print List"), false},
    };
}

}  // namespace

QList<OtherFileType>& other_file_types()
{
    static QList<OtherFileType> rows = default_rows();
    return rows;
}

void reset_other_file_types()
{
    other_file_types() = default_rows();
}

QString extension_of(const OtherFileType& row)
{
    return QLatin1Char('.') + row.text.toLower();
}

QString class_name_of(const QString& extension)
{
    return QStringLiteral("Jacketeer") + extension;
}

bool is_registered_to_program(const QString& extension)
{
    return reg_get_text(HKEY_CLASSES_ROOT, extension, k_default_value) == class_name_of(extension);
}

void tick_registered_file_types()
{
    for (OtherFileType& row : other_file_types())
        row.ticked = is_registered_to_program(extension_of(row));
}

void register_file_types()
{
    // The path is quoted, so a program folder with blanks stays one word.
    const QString command = QLatin1Char('"') + folders::program_path(QStringLiteral("jacketeer")) +
                            QStringLiteral("\" \"%1\"");
    for (const OtherFileType& row : other_file_types()) {
        const QString extension = extension_of(row);
        const QString class_name = class_name_of(extension);
        if (row.ticked) {
            const QString command_key = class_name + QStringLiteral("\\shell\\Open\\command");
            reg_create_key(HKEY_CLASSES_ROOT, extension);
            reg_set_value(HKEY_CLASSES_ROOT, extension, k_default_value, class_name);
            reg_create_key(HKEY_CLASSES_ROOT, command_key);
            reg_set_value(HKEY_CLASSES_ROOT, command_key, k_default_value, command);
        } else {
            reg_delete_key_tree(HKEY_CLASSES_ROOT, extension);
            reg_delete_key_tree(HKEY_CLASSES_ROOT, class_name);
        }
    }
}

void apply_default_file_types()
{
    for (OtherFileType& row : other_file_types())
        row.ticked = true;
    register_file_types();
}
