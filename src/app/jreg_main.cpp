// jreg: reads and changes the registry store from the shell, for people,
// test fixtures and scripts. Works on the same store as the programs.

#include "app/jreg_args.h"
#include "app/registry_check.h"
#include "platform/registry_store.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

namespace {

using registry::Root;
using registry::Store;
using namespace jreg;

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;  // not found (or, for set, no such key)
constexpr int exit_usage = 2;
constexpr int exit_store = registry_store_exit_code;  // the store could not be used or answer

// jreg reads the store once per run: a few pages for the lookups, and a
// dump goes through each page once.
constexpr int k_page_cache_kib = 256;

const char* const k_usage = R"(Usage:
  jreg get ROOT KEY NAME             print a value; exit 1, printing nothing,
                                     when the value or its key is missing
  jreg set [--type N] ROOT KEY NAME VALUE
                                     write a value under an existing key; when
                                     the key is missing nothing is written and
                                     jreg exits 1 (use "create" first)
  jreg create ROOT KEY               create a key and every missing level
                                     above it
  jreg delete ROOT KEY [NAME]        delete one value, or without NAME the key
                                     with everything below it; deleting what is
                                     not there does nothing and exits 0
  jreg list ROOT KEY                 the subkeys (each followed by "\") and the
                                     value names of a key
  jreg dump [ROOT [KEY]]             the tree below a key (or every root):
                                     key paths, then "  name = "text"",
                                     "  name = dword:N" lines for its values

ROOT is HKCU, HKLM or HKCR (or HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
HKEY_CLASSES_ROOT). KEY separates levels with "\" or "/"; "" is the root
itself. Key and value names match without regard to case; the NAME ""
(shown as @) is the key's default value.

--type N   the type "set" writes: 1 text (the default), 2 expandable text,
           4 32-bit number in decimal; for any other type VALUE is the bytes
           in hexadecimal ("01ab", "01 ab" or "01,ab"). "get" prints texts as
           they are, numbers in decimal and other types in hexadecimal.
--         ends the options (for a VALUE that starts with "--").

The store is $JACKETEER_REGISTRY, or $XDG_CONFIG_HOME/Tessaly/registry.db.
Before any command jreg checks the store as the programs do, waiting up to
$JACKETEER_REGISTRY_WAIT_MS milliseconds (ten seconds) for another program
that holds it; a store it cannot read and write is not touched, except that
get, list and dump read one that is read-only or on a full disk.
Exit status: 0 done, 1 not found, 2 usage error, 3 the store cannot be used
(held by another program, damaged, not a store, read-only) or failed; the
reason, with the store's path, goes to the standard error stream. A dump
that fails part way may have printed the keys before the failure.
)";

void write_bytes(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void write_out(const QString& text)
{
    write_bytes(text.toUtf8());
}

void write_err(const QString& text)
{
    const QByteArray bytes = ("jreg: " + text + "\n").toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int usage_error(const QString& text)
{
    write_err(text);
    write_err("see jreg --help");
    return exit_usage;
}

// One value's line of the dump, in UTF-8:
//   "  name = "text"", "  name = expand:"text"", "  name = dword:N",
//   "  name = hex(T):01,ab" (the name "" shown as @). Made from the stored
// bytes; a name that is no UTF-8 is shown as it reads as a text.
void append_value_line(QByteArray& out, const registry::TreeRow& row)
{
    out += "  ";
    if (row.name.isEmpty())
        out += '@';
    else if (row.name.isValidUtf8())
        out += row.name;
    else
        out += QString::fromUtf8(row.name).toUtf8();
    out += " = ";
    if (row.type == registry::type_text) {
        append_quoted_utf8(&out, row.bytes);
    } else if (row.type == registry::type_expand_text) {
        out += "expand:";
        append_quoted_utf8(&out, row.bytes);
    } else if (row.type == registry::type_number) {
        out += "dword:";
        out += QByteArray::number(row.number);
    } else {
        out += "hex(";
        out += QByteArray::number(row.type);
        out += "):";
        out += row.bytes.toByteArray().toHex(',');
    }
    out += '\n';
}

// Standard output through one buffer of a fixed size, reused: a dump of
// the whole store is never held in memory at once.
class Output {
public:
    Output() { m_pending.reserve(k_size); }
    ~Output() { flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The buffer to append to; call done() after each append.
    QByteArray& buffer() { return m_pending; }
    void done()
    {
        if (m_pending.size() >= k_size)
            flush();
    }
    void flush()
    {
        write_bytes(m_pending);
        m_pending.resize(0);  // keeps the buffer
    }
    // Forgets what is not printed yet: a failed dump prints no more.
    void drop() { m_pending.resize(0); }

private:
    static constexpr qsizetype k_size = qsizetype{64} * 1024;
    QByteArray m_pending;
};

// The dump of the keys and their values: each key's full name on a line,
// then its values. The values come in creation order, those of different
// keys interleaved: a value is printed at once when its key is the one
// being printed, and waits in memory only when it comes before its key's
// turn. A key is done once as many values as the store counted for it came.
class DumpPrinter {
public:
    DumpPrinter(const QList<registry::TreeKey>& keys, Output& out) : m_keys(keys), m_out(out) {}

    void value(const registry::TreeRow& row)
    {
        take_new_keys();
        advance();
        const size_t key = size_t(row.key);
        // A key already printed takes its values at once (it cannot get
        // one past its count within one read, but none is ever dropped).
        if (key <= m_next) {
            append_value_line(m_out.buffer(), row);
            m_out.done();
        } else {
            append_value_line(m_waiting[key], row);
        }
        if (m_left[key] > 0)
            --m_left[key];
        advance();
    }

    // Every value came: the keys not yet printed, with what waits for them.
    void finish()
    {
        take_new_keys();
        std::fill(m_left.begin(), m_left.end(), 0);
        advance();
    }

private:
    // Keys come before any of their values, a batch of trees at a time.
    void take_new_keys()
    {
        for (size_t i = m_left.size(); i < size_t(m_keys.size()); ++i)
            m_left.push_back(m_keys[qsizetype(i)].value_count);
        m_waiting.resize(m_left.size());
    }

    // Prints the key lines whose turn has come, each with the values that
    // waited for it, up to the first key with values still to come.
    void advance()
    {
        while (m_next < m_left.size()) {
            if (!m_line_printed) {
                const registry::TreeKey& key = m_keys[qsizetype(m_next)];
                QByteArray& out = m_out.buffer();
                out += registry::root_name(key.root).toLatin1();
                if (!key.path.isEmpty()) {
                    out += '\\';
                    out += key.path.toUtf8();
                }
                out += '\n';
                out += m_waiting[m_next];
                m_waiting[m_next] = QByteArray();
                m_out.done();
                m_line_printed = true;
            }
            if (m_left[m_next] > 0)
                return;
            ++m_next;
            m_line_printed = false;
        }
    }

    const QList<registry::TreeKey>& m_keys;
    Output& m_out;
    std::vector<qsizetype> m_left;      // values still to come, by place of the key
    std::vector<QByteArray> m_waiting;  // the lines of values that came before their key's turn
    size_t m_next = 0;                  // the key being printed
    bool m_line_printed = false;        // its line is out
};

int dump(Store& store, const QList<registry::TreeStart>& starts)
{
    Output out;
    QList<registry::TreeKey> keys;
    DumpPrinter printer(keys, out);
    const int status = store.tree_rows(starts, &keys, [&](const registry::TreeRow& row) { printer.value(row); });
    if (status != registry::ok) {
        out.drop();
        return status;
    }
    printer.finish();
    return registry::ok;
}

QString full_name(Root root, const QString& key)
{
    return registry::root_name(root) + (key.isEmpty() ? QString() : "\\" + key);
}

int run(const QStringList& arguments)
{
    QString error;
    const auto parsed = parse_args(arguments, &error);
    if (!parsed)
        return usage_error(error);
    if (parsed->help) {
        write_out(k_usage);
        return exit_ok;
    }
    const QStringList& p = parsed->positional;
    if (p.isEmpty())
        return usage_error("no command given");
    const QString command = p[0];
    const QStringList rest = p.mid(1);
    if (parsed->type && command != "set")
        return usage_error("--type goes with set only");

    struct Shape {
        const char* name;
        int min_args;
        int max_args;
    };
    static const Shape shapes[] = {
        {"get", 3, 3}, {"set", 4, 4}, {"create", 2, 2}, {"delete", 2, 3}, {"list", 2, 2}, {"dump", 0, 2},
    };
    const Shape* shape = nullptr;
    for (const Shape& s : shapes)
        if (command == s.name)
            shape = &s;
    if (!shape)
        return usage_error("unknown command " + command);
    if (rest.size() < shape->min_args || rest.size() > shape->max_args)
        return usage_error("wrong number of arguments for " + command);

    Root root = registry::current_user;
    if (!rest.isEmpty() && !registry::parse_root(rest[0], &root))
        return usage_error("unknown root " + rest[0] + " (HKCU, HKLM or HKCR)");
    const QString key = rest.size() > 1 ? rest[1] : QString();

    // The programs' own check: a store held past the wait or broken is
    // reported with its path and the reason, and left as it is; a value it
    // could not read is never reported as missing.
    // A command that only reads answers also from a store that its mode or
    // a full disk keeps from being written.
    const bool reads_only = command == "get" || command == "list" || command == "dump";
    Store::global().set_page_cache_kib(k_page_cache_kib);
    if (const QString problem =
            registry_store_problem("jreg", reads_only ? StoreUse::read_only : StoreUse::read_and_write);
        !problem.isEmpty()) {
        write_err(problem);
        return exit_store;
    }
    Store& store = Store::global();

    auto failed = [&](int status) {
        if (status == registry::invalid_name)
            return usage_error("not a valid key or value name");
        const QString why = store.write_failure();
        write_err(QString("the registry store %1 failed (status %2)%3")
                      .arg(store.path())
                      .arg(status)
                      .arg(why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        return exit_store;
    };

    if (command == "get") {
        int type = 0;
        QVariant data;
        const int status = store.query_value(root, key, rest[2], &type, &data);
        if (status == registry::not_found)
            return exit_failed;
        if (status != registry::ok)
            return failed(status);
        if (type == registry::type_text || type == registry::type_expand_text)
            write_out(data.toString() + "\n");
        else if (type == registry::type_number)
            write_out(QString::number(data.toInt()) + "\n");
        else
            write_out(hex_text(data.toByteArray()) + "\n");
        return exit_ok;
    }

    if (command == "set") {
        const int type = parsed->type.value_or(registry::type_text);
        const QString& text = rest[3];
        QVariant data;
        if (type == registry::type_text || type == registry::type_expand_text) {
            data = text;
        } else if (type == registry::type_number) {
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            if (!ok)
                return usage_error("not a 32-bit number: " + text);
            data = n;
        } else {
            const auto bytes = parse_hex(text);
            if (!bytes)
                return usage_error("not hexadecimal bytes: " + text);
            data = *bytes;
        }
        const int status = store.set_value(root, key, rest[2], type, data);
        if (status == registry::not_found) {
            write_err("no such key " + full_name(root, key) + " (nothing written; create it first)");
            return exit_failed;
        }
        return status == registry::ok ? exit_ok : failed(status);
    }

    if (command == "create") {
        const int status = store.create_key(root, key);
        return status == registry::ok ? exit_ok : failed(status);
    }

    if (command == "delete") {
        int status;
        if (rest.size() == 3) {
            status = store.delete_value(root, key, rest[2]);
        } else {
            if (key.split(QRegularExpression(R"([\\/])"), Qt::SkipEmptyParts).isEmpty())
                return usage_error("will not delete a whole root");
            status = store.delete_key_tree(root, key);
        }
        return status == registry::ok || status == registry::not_found ? exit_ok : failed(status);
    }

    if (command == "list") {
        if (!store.key_exists(root, key)) {
            write_err("no such key " + full_name(root, key));
            return exit_failed;
        }
        QString out;
        for (const QString& sub : store.subkeys(root, key))
            out += sub + "\\\n";
        for (const QString& name : store.value_names(root, key))
            out += (name.isEmpty() ? QString("@") : name) + "\n";
        write_out(out);
        return exit_ok;
    }

    // dump: one read of the store, whatever it holds.
    QList<registry::TreeStart> starts;
    if (rest.isEmpty()) {
        for (const Root r : {registry::current_user, registry::local_machine, registry::classes_root})
            starts.push_back({r, QString()});
    } else {
        starts.push_back({root, key});
    }
    const int status = dump(store, starts);
    if (status == registry::not_found || status == registry::invalid_name) {
        write_err("no such key " + full_name(root, key));
        return exit_failed;
    }
    return status == registry::ok ? exit_ok : failed(status);
}

}  // namespace

int main(int argc, char** argv)
{
    // No application object: jreg has no events and needs nothing the
    // object sets up, whose locale set-up alone reads a dozen files. Of the
    // C locale jreg uses only the system's messages (a failed write's
    // reason), in the user's language and characters.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    return run(arguments);
}
