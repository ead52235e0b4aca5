#include "preferences/mod_shell.h"

#include "app/app_state.h"
#include "app/installation_check.h"
#include "app/mod_reg.h"
#include "app/settings.h"
#include "preferences/file_types.h"

namespace {

bool context_ticked(int row)
{
    const QList<ContextCommand>& context = integration_model().context;
    return row < context.size() && context.at(row).ticked;
}

// Writes a verb key with its display text (none for Open) and its command.
void write_verb(const QString& class_name, const char* verb, const char* text, const QString& command)
{
    const QString shell = class_name + QStringLiteral("\\shell");
    const QString verb_key = shell + QLatin1Char('\\') + QLatin1String(verb);
    const QString command_key = verb_key + QStringLiteral("\\command");
    reg_create_key(HKEY_CLASSES_ROOT, shell);
    reg_create_key(HKEY_CLASSES_ROOT, verb_key);
    if (text)
        reg_set_value(HKEY_CLASSES_ROOT, verb_key, reg_default_value, QString::fromLatin1(text));
    reg_create_key(HKEY_CLASSES_ROOT, command_key);
    reg_set_value(HKEY_CLASSES_ROOT, command_key, reg_default_value, command);
}

void delete_verb(const QString& class_name, const char* verb)
{
    reg_delete_key_tree(HKEY_CLASSES_ROOT, class_name + QStringLiteral("\\shell\\") + QLatin1String(verb));
}

// True when the filling found the image row ticked and the user has not
// changed it since: one registered
// extension ticks the whole row, and its other extensions may belong to
// another program (.jpg ours, .jpeg another's). Such a row, left ticked,
// writes only the extensions that are the program's already; a row the user
// ticked writes all of its extensions.
bool found_ticked(qsizetype row)
{
    const QList<bool>& found = integration_model().images_found;
    return row < found.size() && found.at(row);
}

// The extensions whose desktop default the user asks for at this OK: with
// the default box ticked, those of each row the user ticked, and, when the
// user ticked the box itself, also those the program holds already. A row
// left as the filling found it asks for nothing while the box was already
// ticked: its types' defaults stay the user's. Read before the rows are
// written.
QStringList asked_defaults()
{
    const IntegrationModel& model = integration_model();
    QStringList asked;
    if (!model.make_default)
        return asked;
    for (qsizetype i = 0; i < model.images.size(); ++i) {
        const ImageFileType& row = model.images.at(i);
        if (!row.ticked)
            continue;
        for (const QString& extension : extensions_of(row)) {
            if (!found_ticked(i) || (!model.make_default_found && is_registered_to_program(extension)))
                asked << extension;
        }
    }
    return asked;
}

template <typename Row>
void read_back(QList<Row>& rows, const QString& extension, int row)
{
    if (row < 1 || row > rows.size())
        return;
    if (is_registered_to_program(extension))
        rows[row - 1].ticked = true;
}

}  // namespace

void fill_integration_lists()
{
    IntegrationModel& model = integration_model();
    model = IntegrationModel{};
    model.loaded = true;
    model.tab = settings.Shell_Tab;
    model.images = image_type_rows();
    const QList<OtherFileType> other = other_type_rows();
    for (qsizetype i = 0; i < other.size(); ++i) {
        model.other << other.at(i);
        read_back_other_type(extension_of(other.at(i)), static_cast<int>(i) + 1);
    }
    const QStringList context = context_command_texts();
    model.context = {{context.at(context_view_row), settings.EXT_Open},
                     {context.at(context_print_row), settings.EXT_Print}};
    model.make_default = settings.Default_APP;
    register_image_types(false);
    for (const ImageFileType& row : std::as_const(model.images))
        model.images_found << row.ticked;
    model.make_default_found = model.make_default;
}

void register_image_types(bool apply)
{
    const IntegrationModel& model = integration_model();
    const QList<ImageFileType>& images = model.images;
    for (qsizetype i = 0; i < images.size(); ++i) {
        // The row is copied: read-back ticks rows of the list while it runs.
        const ImageFileType row = images.at(i);
        for (const QString& extension : extensions_of(row)) {
            if (!apply)
                read_back_image_type(extension, static_cast<int>(i) + 1);
            else if (!row.ticked || !found_ticked(i) || is_registered_to_program(extension))
                register_image_extension(extension, row.ticked);
        }
    }
}

void register_image_extension(const QString& extension, bool add)
{
    if (!add) {
        remove_file_type(extension);
        return;
    }
    const QString class_name = class_name_of(extension);
    reg_create_key(HKEY_CLASSES_ROOT, extension);
    reg_set_value(HKEY_CLASSES_ROOT, extension, reg_default_value, class_name);
    reg_create_key(HKEY_CLASSES_ROOT, class_name);

    if (integration_model().make_default)
        write_verb(class_name, verb_open, nullptr, open_command());
    else
        delete_verb(class_name, verb_open);

    if (context_ticked(context_view_row))
        write_verb(class_name, verb_view, verb_view_text, open_command());
    else
        delete_verb(class_name, verb_view);

    if (context_ticked(context_print_row))
        write_verb(class_name, verb_print, verb_print_text, print_command());
    else
        delete_verb(class_name, verb_print);
}

void read_back_image_type(const QString& extension, int row)
{
    read_back(integration_model().images, extension, row);
}

void read_back_other_type(const QString& extension, int row)
{
    read_back(integration_model().other, extension, row);
}

void load_integration_lists()
{
    IntegrationModel& model = integration_model();
    if (model.loaded)
        return;
    model = IntegrationModel{};
    model.loaded = true;
    if (startup_done)
        fill_integration_lists();
}

void set_make_default(bool ticked)
{
    IntegrationModel& model = integration_model();
    model.make_default = ticked;
    model.make_default_found = false;
}

void set_image_tick(int row, bool ticked)
{
    IntegrationModel& model = integration_model();
    if (row < 0 || row >= model.images.size() || model.images.at(row).ticked == ticked)
        return;
    model.images[row].ticked = ticked;
    if (row < model.images_found.size())
        model.images_found[row] = false;
}

void set_context_tick(int row, bool ticked)
{
    QList<ContextCommand>& context = integration_model().context;
    if (row >= 0 && row < context.size())
        context[row].ticked = ticked;
}

void tick_all_image_types(bool ticked)
{
    // The user's own choice for every row: a ticked row is written whole.
    IntegrationModel& model = integration_model();
    for (ImageFileType& row : model.images)
        row.ticked = ticked;
    model.images_found.fill(false);
}

void tick_all_other_types(bool ticked)
{
    for (OtherFileType& row : integration_model().other)
        row.ticked = ticked;
}

void confirm_integration()
{
    const IntegrationModel& model = integration_model();
    settings.Shell_Tab = static_cast<std::int16_t>(model.tab);
    // Lists loaded before the start was complete were never filled: they
    // hold no choice of the user's, and the settings stay as they are.
    if (model.context.size() == context_command_texts().size()) {
        settings.Default_APP = model.make_default;
        settings.EXT_Open = context_ticked(context_view_row);
        settings.EXT_Print = context_ticked(context_print_row);
    }
    const QStringList asked = asked_defaults();
    register_file_types();
    register_image_types(true);
    unload_integration_model();
    notify_registration_done(asked);
}

void apply_default_file_types()
{
    fill_integration_lists();
    for (OtherFileType& row : other_file_types())
        row.ticked = true;
    register_file_types();
    notify_registration_done();
}

void refill_and_apply_image_types()
{
    fill_integration_lists();
    // Not register_image_types(true): a row is ticked when one of its
    // extensions is ours, and its other extensions may belong to another
    // program (.jpg ours, .jpeg another's), which an upgrade must not take
    // over. Only the extensions still registered to the program are written
    // again; the rows found unticked are removed as before, which touches
    // nothing of another program's.
    for (const ImageFileType& row : integration_model().images) {
        for (const QString& extension : extensions_of(row)) {
            if (!row.ticked)
                register_image_extension(extension, false);
            else if (is_registered_to_program(extension))
                register_image_extension(extension, true);
        }
    }
    notify_registration_done();
}

void apply_image_types_after_settings()
{
    const InstallationFlags& flags = installation_flags();
    if (flags.first_install || flags.upgrade_install)
        refill_and_apply_image_types();
}
