/*
 * Builds the class names, extensions and commands that tie file types to the program, and writes
 * or removes those of the program's own list types in the classes root. The ticks in the one
 * shared integration_model decide: register_file_types walks its own-types list, writing ticked
 * rows and passing unticked ones to remove_file_type. The list must be filled beforehand, since an
 * empty one changes nothing. Registration does not call the listener; notify_registration_done
 * does that as a separate step, once the rows are written.
 */
#include "preferences/file_types.h"

#include "app/mod_reg.h"
#include "platform/folders.h"
#include "platform/registry_store.h"

namespace {

RegistrationListener& registration_listener()
{
    static RegistrationListener listener;
    return listener;
}

QString program_command()
{
    // The path is quoted, so a program folder with blanks stays one word.
    return QLatin1Char('"') + folders::program_path(QStringLiteral("jacketeer")) + QLatin1Char('"');
}

}  // namespace

IntegrationModel& integration_model()
{
    static IntegrationModel model;
    return model;
}

void unload_integration_model()
{
    // Assigning a fresh model replaces the contents in place, so references from
    // integration_model() stay valid, while references to rows inside its lists do not.
    integration_model() = IntegrationModel{};
}

QList<ImageFileType> image_type_rows()
{
    return {
        {QStringLiteral("BMP"), QStringLiteral("Windows BitMap"), QStringLiteral("bmp dib rle")},
        {QStringLiteral("EMF"), QStringLiteral("Windows Enhanced Metafile"), QStringLiteral("emf")},
        {QStringLiteral("GIF"), QStringLiteral("CompuServe GIF"), QStringLiteral("gif")},
        {QStringLiteral("ICO"), QStringLiteral("ICO"), QStringLiteral("ico")},
        {QStringLiteral("JPEG"), QStringLiteral("JPEG"), QStringLiteral("jpg jpeg")},
        {QStringLiteral("PBM"), QStringLiteral("Portable Bitmap"), QStringLiteral("pbm")},
        {QStringLiteral("PCD"), QStringLiteral("Portable Photo CD"), QStringLiteral("pcd")},
        {QStringLiteral("PCX"), QStringLiteral("PCX"), QStringLiteral("pcx")},
        {QStringLiteral("PGM"), QStringLiteral("Portable Greymap"), QStringLiteral("pgm")},
        {QStringLiteral("PNG"), QStringLiteral("Portable Network Graphic"), QStringLiteral("png")},
        {QStringLiteral("PPM"), QStringLiteral("Portable Pixmap"), QStringLiteral("ppm")},
        {QStringLiteral("PSD"), QStringLiteral("PSD"), QStringLiteral("psd")},
        {QStringLiteral("PSP"), QStringLiteral("Paint Shop Pro"), QStringLiteral("psp")},
        {QStringLiteral("SGI"), QStringLiteral("SGI"), QStringLiteral("sgi")},
        {QStringLiteral("TGA"), QStringLiteral("TARGA"), QStringLiteral("tga")},
        {QStringLiteral("TIFF"), QStringLiteral("Tag Image File Format"), QStringLiteral("tif tiff")},
        {QStringLiteral("WBMP"), QStringLiteral("WBMP files"), QStringLiteral("wbmp")},
        {QStringLiteral("WMF"), QStringLiteral("Windows Metafiles"), QStringLiteral("wmf")},
    };
}

QList<OtherFileType> other_type_rows()
{
    return {
        {QStringLiteral("ZCN"), QStringLiteral("Covers Needed List"), false},
        {QStringLiteral("ZPL"), QStringLiteral("Cover Print List"), false},
    };
}

QStringList context_command_texts()
{
    // The order is fixed by context_view_row (0) and context_print_row (1), which number these
    // rows.
    return {QStringLiteral("View with Jacketeer"), QStringLiteral("Print with Jacketeer")};
}

QList<OtherFileType>& other_file_types()
{
    return integration_model().other;
}

void reset_other_file_types()
{
    unload_integration_model();
    registration_listener() = {};
}

void set_registration_listener(RegistrationListener listener)
{
    registration_listener() = std::move(listener);
}

void notify_registration_done(const QStringList& asked_defaults)
{
    // An empty std::function would throw when called, so no listener means no call.
    if (registration_listener())
        registration_listener()(asked_defaults);
}

QString extension_of(const OtherFileType& row)
{
    return QLatin1Char('.') + row.text.toLower();
}

QStringList extensions_of(const ImageFileType& row)
{
    QStringList out;
    QString word;
    const QString& text = row.extensions;
    // i runs one past the last character so that the end of the text closes a word as a blank
    // does: "jpg jpeg" gives .jpg at i = 3 and .jpeg at i = 8.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != QLatin1Char(' ')) {
            word += text.at(i);
            continue;
        }
        if (!word.isEmpty())
            out << QLatin1Char('.') + word;
        word.clear();
    }
    return out;
}

QString class_name_of(const QString& extension)
{
    return QStringLiteral("Jacketeer") + extension;
}

QString open_command()
{
    // %1 stays in the stored text as it is, and its quotes keep a file path with blanks one word.
    return program_command() + QStringLiteral(" \"%1\"");
}

QString print_command()
{
    return program_command() + QStringLiteral(" /p \"%1\"");
}

bool is_registered_to_program(const QString& extension)
{
    const QVariant v = reg_get_value(HKEY_CLASSES_ROOT, extension, reg_default_value);
    // A default value that is not a string never counts as the program's, whatever text it
    // converts to.
    return v.typeId() == QMetaType::QString && v.toString() == class_name_of(extension);
}

void remove_file_type(const QString& extension)
{
    const QString class_name = class_name_of(extension);
    // The class key is the program's own and goes in any case; the extension key may belong to
    // another program by now, so it is touched only when its default still names this class.
    reg_delete_key_tree(HKEY_CLASSES_ROOT, class_name);
    if (!is_registered_to_program(extension))
        return;
    reg_delete_value(HKEY_CLASSES_ROOT, extension, reg_default_value);
    // Only a key this removal emptied goes; delete_key refuses one with
    // subkeys, and a key still holding a value is left alone.
    registry::Store& store = registry::Store::global();
    if (store.value_names(registry::classes_root, extension).isEmpty() &&
        store.subkeys(registry::classes_root, extension).isEmpty())
        store.delete_key(registry::classes_root, extension);
}

void register_file_types()
{
    const QString command = open_command();
    for (const OtherFileType& row : other_file_types()) {
        const QString extension = extension_of(row);
        const QString class_name = class_name_of(extension);
        if (!row.ticked) {
            remove_file_type(extension);
            continue;
        }
        const QString shell = class_name + QStringLiteral("\\shell");
        const QString open = shell + QStringLiteral("\\Open");
        const QString command_key = open + QStringLiteral("\\command");
        reg_create_key(HKEY_CLASSES_ROOT, extension);
        // The earlier default is overwritten and not kept here, so unticking the row later clears
        // the association instead of restoring it.
        reg_set_value(HKEY_CLASSES_ROOT, extension, reg_default_value, class_name);
        // Keys are created from the parent down: for .zcn, Jacketeer.zcn, then shell, Open and
        // command, and of these only command is given a value.
        reg_create_key(HKEY_CLASSES_ROOT, class_name);
        reg_create_key(HKEY_CLASSES_ROOT, shell);
        reg_create_key(HKEY_CLASSES_ROOT, open);
        reg_create_key(HKEY_CLASSES_ROOT, command_key);
        reg_set_value(HKEY_CLASSES_ROOT, command_key, reg_default_value, command);
    }
}
