#include "platform/desktop_mirror.h"

#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/desktop_exec.h"
#include "platform/folders.h"
#include "platform/mime_table.h"
#include "platform/registry_store.h"
#include "platform/test_mode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace desktop_mirror {
namespace {

std::function<void(const QString&)>& log_sink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

void log_failure(const QString& text)
{
    test_mode::log(QStringLiteral("desktop"), text);
    if (log_sink())
        log_sink()(text);
    else
        qWarning("desktop files: %s", qUtf8Printable(text));
}

// What the rows give one MIME type, its extensions' verbs together.
struct TypeVerbs {
    QString mime_type;
    QString extension;  // the first of its extensions found registered
    bool open = false;
    bool view = false;   // ZebNOpen
    bool print = false;  // Jacketeer
};

// The verbs of one class: which of shell\<verb>\command exist below it.
// A store that cannot answer is no proof that anything is missing: false
// then, and the caller leaves the files as they are.
bool read_verbs(registry::Store& store, const QString& class_name, TypeVerbs* t)
{
    QList<registry::TreeKey> keys;
    const int status = store.tree({{registry::classes_root, class_name}}, &keys);
    if (status == registry::not_found)
        return true;
    if (status != registry::ok)
        return false;
    for (const registry::TreeKey& key : std::as_const(keys)) {
        const QStringList levels = key.path.split(QLatin1Char('\\'));
        if (levels.size() != 4 || levels[1].compare(QLatin1String("shell"), Qt::CaseInsensitive) != 0 ||
            levels[3].compare(QLatin1String("command"), Qt::CaseInsensitive) != 0)
            continue;
        const QString& verb = levels[2];
        t->open = t->open || verb.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0;
        t->view = t->view || verb.compare(QLatin1String("ZebNOpen"), Qt::CaseInsensitive) == 0;
        t->print = t->print || verb.compare(QLatin1String("Jacketeer"), Qt::CaseInsensitive) == 0;
    }
    return true;
}

// The types whose extensions are registered to our class, in table order;
// std::nullopt when the store could not tell.
std::optional<QList<TypeVerbs>> registered_types(const QList<mime_table::Row>& table)
{
    registry::Store& store = registry::Store::global();
    QList<TypeVerbs> out;
    for (const mime_table::Row& row : table) {
        const QString class_name = QStringLiteral("Jacketeer") + row.extension;
        int type = 0;
        QVariant data;
        const int status = store.query_value(registry::classes_root, row.extension, QString(), &type, &data);
        if (status == registry::not_found)
            continue;
        if (status != registry::ok)
            return std::nullopt;
        if (type != registry::type_text || data.toString() != class_name)
            continue;
        auto it =
            std::find_if(out.begin(), out.end(), [&](const TypeVerbs& t) { return t.mime_type == row.mime_type; });
        if (it == out.end()) {
            out.append(TypeVerbs{row.mime_type, row.extension});
            it = out.end() - 1;
        }
        if (!read_verbs(store, class_name, &*it))
            return std::nullopt;
    }
    return out;
}

// Writes bytes as the whole file, or removes it for an empty content.
// True when the file changed.
bool put_file(const QString& path, const QByteArray& bytes)
{
    const bool exists = QFileInfo::exists(path);
    if (bytes.isEmpty()) {
        if (!exists)
            return false;
        if (!QFile::remove(path))
            log_failure(QStringLiteral("cannot remove %1").arg(path));
        return true;
    }
    // Unchanged content is not written again; the look goes through the
    // bounded reader like every read of these files.
    if (exists) {
        const BoundedReadResult now = read_bounded_file(path, file_caps::desktop);
        if (now.status == BoundedRead::ok && now.bytes == bytes)
            return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A link in the file's place (to a file of the user's, a device) is
    // left as it is, never written through.
    QString reason;
    if (!write_file_atomically(path, bytes, std::nullopt, &reason)) {
        log_failure(QStringLiteral("cannot write %1: %2").arg(path, reason));
        return false;
    }
    return true;
}

// The file's current bytes, read through the bounded reader: std::nullopt,
// with a log line, when something other than a regular file of a sensible
// size stands there (a FIFO would hold the open for ever, a device or an
// endless file would fill memory); an empty text when there is no file.
// failed tells a file that is there but cannot be read.
std::optional<QByteArray> current_bytes(const QString& path, bool* failed = nullptr)
{
    BoundedReadResult read = read_bounded_file(path, file_caps::desktop);
    switch (read.status) {
    case BoundedRead::ok:
        return std::move(read.bytes);
    case BoundedRead::missing:
        return QByteArray();
    case BoundedRead::refused:
    case BoundedRead::failed:
        break;
    }
    if (failed)
        *failed = read.status == BoundedRead::failed;
    log_failure(QStringLiteral("cannot read %1: %2; left as it is").arg(path, read.reason));
    return std::nullopt;
}

// One of our own derived files: written (or removed, for an empty content)
// unless it holds the bytes already. Something that is not a regular file
// stays where it is, and refused is set: the desktop's database tools would
// read it too and wait as long. A file of ours that cannot be read is
// replaced, since nothing of it is kept. True when the file changed.
bool update_own_file(const QString& path, const QByteArray& bytes, bool& refused)
{
    bool failed = false;
    const std::optional<QByteArray> current = current_bytes(path, &failed);
    if (!current && !failed) {
        refused = true;
        return false;
    }
    if (current && *current == bytes && (!bytes.isEmpty() || !QFileInfo::exists(path)))
        return false;
    return put_file(path, bytes);
}

QByteArray mime_package(const QList<TypeVerbs>& own)
{
    if (own.isEmpty())
        return {};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const TypeVerbs& t : own) {
        const char* comment = t.extension == QLatin1String(".zcn") ? "Covers Needed List" : "Cover Print List";
        xml += "  <mime-type type=\"" + t.mime_type.toUtf8() + "\">\n";
        xml += QByteArray("    <comment>") + comment + "</comment>\n";
        xml += "    <glob pattern=\"*" + t.extension.toUtf8() + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return xml;
}

// The lines, each ended by a newline.
QByteArray lines(std::initializer_list<QByteArray> each)
{
    QByteArray out;
    for (const QByteArray& line : each)
        out += line + '\n';
    return out;
}

QByteArray type_list(const QStringList& types)
{
    return types.join(QLatin1Char(';')).toUtf8() + ";";
}

QByteArray files_entry(const QString& program, const QStringList& types, bool view, bool print)
{
    if (types.isEmpty())
        return {};
    const QByteArray open_exec = desktop_exec::exec_value(program, {}, QStringLiteral("%f")).toUtf8();
    const QByteArray print_exec =
        desktop_exec::exec_value(program, {QStringLiteral("/p")}, QStringLiteral("%f")).toUtf8();
    QByteArray actions;
    QByteArray action_groups;
    if (view) {
        actions += "view;";
        action_groups += "\n[Desktop Action view]\nName=View with Jacketeer\nExec=" + open_exec + "\n";
    }
    if (print) {
        actions += "print;";
        action_groups += "\n[Desktop Action print]\nName=Print with Jacketeer\nExec=" + print_exec + "\n";
    }
    QByteArray entry = lines({"[Desktop Entry]", "Type=Application", "Name=Jacketeer", "Icon=jacketeer",
                              "Exec=" + open_exec, "NoDisplay=true", "Terminal=false", "MimeType=" + type_list(types)});
    if (!actions.isEmpty())
        entry += "Actions=" + actions + "\n";
    return entry + action_groups;
}

QByteArray print_entry(const QString& program, const QStringList& types)
{
    if (types.isEmpty())
        return {};
    const QByteArray exec = desktop_exec::exec_value(program, {QStringLiteral("/p")}, QStringLiteral("%f")).toUtf8();
    return lines({"[Desktop Entry]", "Type=Application", "Name=Print with Jacketeer", "Icon=jacketeer", "Exec=" + exec,
                  "NoDisplay=true", "Terminal=false", "MimeType=" + type_list(types)});
}

bool is_our_id(const QByteArray& id)
{
    return id == files_entry_id || id == print_entry_id;
}

// Runs a database tool on a folder, when it is on PATH.
void run_tool(const QString& name, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProgram(program);
    process.setArguments({folder});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(10000)) {
        log_failure(QStringLiteral("%1 did not start: %2").arg(name, process.errorString()));
        return;
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(2000);
        log_failure(QStringLiteral("%1 did not finish").arg(name));
        return;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        log_failure(QStringLiteral("%1 failed (%2): %3")
                        .arg(name)
                        .arg(process.exitCode())
                        .arg(QString::fromLocal8Bit(process.readAll()).trimmed()));
}

}  // namespace

QByteArray mimeapps_with_defaults(const QByteArray& current, QStringList ours, const QStringList& kept)
{
    const QByteArray section = "[Default Applications]";
    // A type named twice would get two lines, and the second would lose our
    // id at the next merge.
    ours.removeDuplicates();
    QList<QByteArray> lines;
    if (!current.isEmpty())
        lines = current.split('\n');
    const bool final_newline = current.endsWith('\n');
    if (final_newline)
        lines.removeLast();
    QList<QByteArray> out;
    bool in_defaults = false;
    auto add_remaining = [&] {
        for (const QString& type : std::as_const(ours))
            out.append(type.toUtf8() + "=" + files_entry_id + ";");
        ours.clear();
    };
    for (const QByteArray& line : std::as_const(lines)) {
        const QByteArray bare = line.trimmed();
        if (bare.startsWith('[')) {
            if (in_defaults)
                add_remaining();
            in_defaults = bare == section;
            out.append(line);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!in_defaults || equals < 0 || bare.startsWith('#')) {
            out.append(line);
            continue;
        }
        const QByteArray key = line.left(equals).trimmed();
        QByteArray value = line.mid(equals + 1);
        const bool cr = value.endsWith('\r');
        if (cr)
            value.chop(1);
        QList<QByteArray> ids;
        bool named_ours = false;
        for (const QByteArray& id : value.split(';')) {
            const QByteArray t = id.trimmed();
            if (t.isEmpty())
                continue;
            if (is_our_id(t))
                named_ours = true;
            else
                ids.append(t);
        }
        const bool want = ours.removeAll(QString::fromUtf8(key)) > 0;
        if (!want && (!named_ours || kept.contains(QString::fromUtf8(key)))) {
            out.append(line);
            continue;
        }
        if (want)
            ids.prepend(files_entry_id);
        if (ids.isEmpty())
            continue;
        out.append(key + "=" + ids.join(';') + ";" + (cr ? "\r" : ""));
    }
    if (in_defaults)
        add_remaining();
    if (!ours.isEmpty()) {
        if (!out.isEmpty() && !out.last().trimmed().isEmpty())
            out.append(QByteArray());
        out.append(section);
        add_remaining();
    }
    if (out.isEmpty())
        return {};
    QByteArray joined = out.join('\n');
    if (final_newline || current.isEmpty())
        joined += '\n';
    return joined;
}

QString mime_package_path()
{
    return folders::xdg_data_home() + QStringLiteral("/mime/packages/jacketeer.xml");
}

QString files_entry_path()
{
    return folders::xdg_data_home() + QStringLiteral("/applications/") + QLatin1String(files_entry_id);
}

QString print_entry_path()
{
    return folders::xdg_data_home() + QStringLiteral("/applications/") + QLatin1String(print_entry_id);
}

QString mimeapps_path()
{
    return folders::xdg_config_home() + QStringLiteral("/mimeapps.list");
}

void set_log_sink(std::function<void(const QString&)> sink)
{
    log_sink() = std::move(sink);
}

void rewrite(const QStringList& asked_defaults)
{
    const std::optional<QList<TypeVerbs>> own = registered_types(mime_table::own_types());
    const std::optional<QList<TypeVerbs>> images = registered_types(mime_table::image_types());
    if (!own || !images) {
        log_failure(QStringLiteral("the registry store could not be read; desktop files left as they are"));
        return;
    }
    QList<TypeVerbs> all = *own + *images;

    // The default of a type goes to us only when the user asked for it just
    // now, or when the type is one of our own lists that no other program
    // reads; any other type we open keeps the line the user has.
    QStringList asked_types;
    for (const QString& extension : asked_defaults)
        asked_types << mime_table::mime_type_of(extension);
    QStringList own_types;
    for (const TypeVerbs& t : std::as_const(*own))
        own_types << t.mime_type;
    QStringList open_types;
    QStringList kept_types;
    QStringList files_types;
    QStringList print_types;
    bool view = false;
    bool print = false;
    for (const TypeVerbs& t : std::as_const(all)) {
        if (t.open && (own_types.contains(t.mime_type) || asked_types.contains(t.mime_type)))
            open_types << t.mime_type;
        else if (t.open)
            kept_types << t.mime_type;
        if (t.open || t.view)
            files_types << t.mime_type;
        if (t.print)
            print_types << t.mime_type;
        view = view || t.view;
        print = print || t.print;
    }

    const QString program = folders::program_path(QStringLiteral("jacketeer"));
    bool mime_refused = false;
    bool entries_refused = false;
    const bool mime_changed = update_own_file(mime_package_path(), mime_package(*own), mime_refused);
    bool entries_changed =
        update_own_file(files_entry_path(), files_entry(program, files_types, view, print), entries_refused);
    entries_changed =
        update_own_file(print_entry_path(), print_entry(program, print_types), entries_refused) || entries_changed;

    // The user's own list: merged into, never written without its lines.
    // An existing list is never removed, only rewritten.
    if (const std::optional<QByteArray> current = current_bytes(mimeapps_path())) {
        const bool exists = QFileInfo::exists(mimeapps_path());
        const QByteArray wanted = mimeapps_with_defaults(*current, open_types, kept_types);
        if ((exists || !open_types.isEmpty()) && wanted != *current && !wanted.isEmpty())
            put_file(mimeapps_path(), wanted);
    }

    const QString mime_dir = folders::xdg_data_home() + QStringLiteral("/mime");
    if (!mime_refused && (mime_changed || (!own->isEmpty() && !QFile::exists(mime_dir + QStringLiteral("/globs2")))))
        run_tool(QStringLiteral("update-mime-database"), mime_dir);
    if (entries_changed && !entries_refused)
        run_tool(QStringLiteral("update-desktop-database"), folders::xdg_data_home() + QStringLiteral("/applications"));
}

}  // namespace desktop_mirror
