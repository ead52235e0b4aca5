#include "platform/registry_store.h"

#include "platform/folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QtDebug>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <atomic>
#include <cerrno>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace registry {
namespace {

// Whole-store checks run by this process, for tests.
std::atomic<int> whole_checks{0};

// Reads begun by this process, and the number of the read a test has fail.
std::atomic<int> reads_begun{0};
std::atomic<int> failing_read{0};

// The stores this process has open, by path, with the number of Store
// objects on each. Only beside a store that no connection of this process
// uses may a file be opened and closed: closing any descriptor of a file
// gives back every lock the process holds on it, SQLite's included.
std::mutex stores_open_here_mutex;
QHash<QString, int> stores_open_here;

// The byte of a WAL store's -shm file that every connection using the
// store holds a read lock on for as long as it does (SQLite's unix VFS).
constexpr off_t k_shm_in_use_byte = 128;

// Counts a read in; true when it is the one a test has fail.
bool read_fails()
{
    const int number = reads_begun.fetch_add(1) + 1;
    return number == failing_read.load();
}

// How long one operation waits for another process's write to finish, once
// the store is open.
constexpr int k_busy_timeout_ms = 5000;

// How long opening waits for another process that holds the store, unless
// JACKETEER_REGISTRY_WAIT_MS says otherwise: long enough for another
// program's write (a few values) to finish, short enough that a user is not
// left without an answer.
constexpr int k_default_wait_ms = 10000;

// The longest key level the classic registry allows.
constexpr int k_max_level_length = 255;

constexpr int k_schema_version = 1;

// How long a store that failed to open is left alone before the next try.
constexpr qint64 k_reopen_lapse_ms = 1000;

// The most key levels one statement looks up. A deeper path has its leading
// levels looked up first, in the same transaction.
constexpr int k_chain_levels = 16;

// The three roots are rows of reg_key with fixed ids and no parent, so that
// a key path of no levels names the root and the root can hold values.
constexpr const char* k_schema[] = {
    "CREATE TABLE IF NOT EXISTS reg_key("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER,"         // NULL for the three roots
    " name TEXT NOT NULL,"     // spelling as created
    " folded TEXT NOT NULL)",  // case-folded name, what lookups compare
    "CREATE UNIQUE INDEX IF NOT EXISTS reg_key_by_name ON reg_key(parent, folded)",
    "CREATE TABLE IF NOT EXISTS reg_value("
    " id INTEGER PRIMARY KEY,"
    " key_id INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data,"  // TEXT for types 1 and 2, INTEGER for 4, BLOB otherwise
    " UNIQUE(key_id, folded))",
    "INSERT OR IGNORE INTO reg_key(id, parent, name, folded) VALUES"
    " (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),"
    " (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),"
    " (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine')",
};

qint64 root_id(Root root)
{
    switch (root) {
    case classes_root:
        return 1;
    case current_user:
        return 2;
    case local_machine:
        return 3;
    }
    return 0;
}

// A name as lookups compare it: case-folded, in UTF-8. Most names are
// ASCII, whose folding is plain lower case.
QByteArray folded(const QString& name)
{
    QByteArray out(name.size(), Qt::Uninitialized);
    char* p = out.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toCaseFolded().toUtf8();
        *p++ = char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
    }
    return out;
}

// Splits a key path into its levels; false when a level is not a valid name.
bool split_path(const QString& key, QStringList* levels)
{
    const QChar* chars = key.constData();
    const qsizetype size = key.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && chars[i] == u'\0')
            return false;
        if (i < size && chars[i] != u'\\' && chars[i] != u'/')
            continue;
        if (i - start > k_max_level_length)
            return false;
        if (i > start)
            levels->append(key.mid(start, i - start));
        start = i + 1;
    }
    return true;
}

// Every statement the store runs. Those from key_id on exist once for each
// count from 0 to k_chain_levels. All but tree find their key by its path in
// the same statement, the count being the number of levels: ?1 is the row id
// of the key the path starts from, ?2 ... the path's levels case-folded, and
// their own parameters follow. For tree the count is the number of keys it
// and tree_values start from.
enum class Sql {
    begin_read,
    begin_write,
    commit,
    rollback,
    insert_key,
    upsert_value,
    has_subkey,
    delete_values_of_key,
    delete_key_row,
    delete_tree_values,
    delete_tree_keys,
    key_spelling,
    get_by_id,
    // Once for each count:
    tree_keys,
    tree_values,
    tree_counts,
    key_id,
    get,
    subkeys,
    value_names,
    delete_value,
    end,
};
constexpr int k_first_chained = int(Sql::tree_keys);
constexpr int k_slot_count = k_first_chained + (int(Sql::end) - k_first_chained) * (k_chain_levels + 1);

int slot_of(Sql kind, int levels)
{
    const int k = int(kind);
    return k < k_first_chained ? k : k_first_chained + (k - k_first_chained) * (k_chain_levels + 1) + levels;
}

std::string concat(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts)
        out += part;
    return out;
}

// An expression for the row id of the key `levels` levels below the key ?1,
// NULL when a level is missing. The levels are compared as bound
// parameters ?2 ...; each is one search of the index on (parent, folded).
std::string key_chain(int levels)
{
    if (levels == 0)
        return "?1";
    std::string sql = concat({"(SELECT k", std::to_string(levels), ".id FROM reg_key k1"});
    for (int i = 2; i <= levels; ++i) {
        const std::string k = concat({"k", std::to_string(i)});
        sql += concat({" JOIN reg_key ", k, " ON ", k, ".parent = k", std::to_string(i - 1), ".id AND ", k,
                       ".folded = ?", std::to_string(i + 1)});
    }
    sql += " WHERE k1.parent = ?1 AND k1.folded = ?2)";
    return sql;
}

// What a statement over the trees below `starts` keys gives.
enum class TreePart { keys, values, counts };

// The keys of the trees below `starts` keys: the start keys and every key
// below them. Start i is key ?(2i+1), spelled ?(2i+2) (for values and
// counts, it is ?(i+1) alone). keys: each key's id, path and a sort key that
// puts a key before its subkeys, subkeys in creation order and the trees in
// the order of their starts. values: their key, name, type and data in row
// order, which is creation order. counts: each key that has values and how
// many, counted on the index of (key_id, folded) without reading the values.
std::string tree_text(int starts, TreePart part)
{
    const bool ids_only = part != TreePart::keys;
    std::string sql = ids_only ? "WITH RECURSIVE tree(id) AS (" : "WITH RECURSIVE tree(id, path, ord) AS (";
    for (int i = 0; i < starts; ++i) {
        if (ids_only) {
            sql += concat({"SELECT ?", std::to_string(i + 1), " UNION ALL "});
            continue;
        }
        char ord[16];
        std::snprintf(ord, sizeof ord, "%04x", unsigned(i));
        sql += concat(
            {"SELECT ?", std::to_string(2 * i + 1), ", ?", std::to_string(2 * i + 2), ", '", ord, "' UNION ALL "});
    }
    if (part == TreePart::values)
        return sql + "SELECT k.id FROM reg_key k JOIN tree t ON k.parent = t.id)"
                     " SELECT key_id, name, type, data FROM reg_value WHERE +key_id IN tree ORDER BY id";
    if (part == TreePart::counts)
        return sql + "SELECT k.id FROM reg_key k JOIN tree t ON k.parent = t.id)"
                     " SELECT key_id, count(*) FROM reg_value WHERE key_id IN tree GROUP BY key_id";
    return sql + "SELECT k.id, CASE WHEN t.path = '' THEN k.name ELSE t.path || '\\' || k.name END,"
                 " t.ord || printf('%016x', k.id) FROM reg_key k JOIN tree t ON k.parent = t.id)"
                 " SELECT id, path, ord FROM tree ORDER BY ord";
}

// The text of a statement. Texts are made from these constant pieces only:
// every name and value reaches SQLite as a bound parameter.
std::string sql_text(Sql kind, int levels)
{
    const std::string key = key_chain(levels);
    const std::string own = concat({"?", std::to_string(levels + 2)});  // the first parameter after the path
    switch (kind) {
    case Sql::begin_read:
        return "BEGIN";
    // Writers take the write lock at BEGIN: a reader that later upgrades
    // could meet a snapshot that another process has moved past, which no
    // busy timeout resolves.
    case Sql::begin_write:
        return "BEGIN IMMEDIATE";
    case Sql::commit:
        return "COMMIT";
    case Sql::rollback:
        return "ROLLBACK";
    case Sql::insert_key:
        return "INSERT INTO reg_key(parent, name, folded) VALUES (?1, ?2, ?3)";
    // An existing value keeps its place in the creation order and its spelling.
    case Sql::upsert_value:
        return "INSERT INTO reg_value(key_id, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
               " ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data";
    case Sql::has_subkey:
        return "SELECT 1 FROM reg_key WHERE parent = ?1 LIMIT 1";
    case Sql::delete_values_of_key:
        return "DELETE FROM reg_value WHERE key_id = ?1";
    case Sql::delete_key_row:
        return "DELETE FROM reg_key WHERE id = ?1";
    // tree: key ?1 and every key below it.
    case Sql::delete_tree_values:
        return "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_key k JOIN tree t ON k.parent = "
               "t.id)"
               " DELETE FROM reg_value WHERE key_id IN tree";
    case Sql::delete_tree_keys:
        return "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_key k JOIN tree t ON k.parent = "
               "t.id)"
               " DELETE FROM reg_key WHERE id IN tree";
    // The levels from the root down to key ?1, in their spelling.
    case Sql::key_spelling:
        return "WITH RECURSIVE up(id, parent, name, depth) AS (SELECT id, parent, name, 0 FROM reg_key WHERE id = ?1"
               " UNION ALL SELECT k.id, k.parent, k.name, u.depth + 1 FROM reg_key k JOIN up u ON k.id = u.parent)"
               " SELECT name FROM up WHERE parent IS NOT NULL ORDER BY depth DESC";
    case Sql::get_by_id:
        return "SELECT type, data FROM reg_value WHERE key_id = ?1 AND folded = ?2";
    case Sql::tree_keys:
        return tree_text(levels, TreePart::keys);
    case Sql::tree_values:
        return tree_text(levels, TreePart::values);
    case Sql::tree_counts:
        return tree_text(levels, TreePart::counts);
    case Sql::key_id:
        return concat({"SELECT ", key});
    // One row: the key's id (NULL when it is missing) and the value's type
    // and data (NULL when the value is missing).
    case Sql::get:
        return concat({"SELECT k.id, v.type, v.data FROM (SELECT ", key,
                       " AS id) k LEFT JOIN reg_value v ON v.key_id = k.id AND v.folded = ", own});
    case Sql::subkeys:
        return concat({"SELECT name FROM reg_key WHERE parent = ", key, " ORDER BY id"});
    // Read in row order rather than through the index on (key_id, folded):
    // the names come in creation order without a sort, which is what counts
    // for a key that holds many values.
    case Sql::value_names:
        return concat({"SELECT name FROM reg_value WHERE +key_id = ", key, " ORDER BY id"});
    case Sql::delete_value:
        return concat({"DELETE FROM reg_value WHERE key_id = ", key, " AND folded = ", own});
    case Sql::end:
        break;
    }
    return {};
}

// A statement prepared once for a connection and kept for its life.
struct Slot {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;  // a Query is using it
};

// One SQLite connection and the statements prepared on it.
struct Connection {
    sqlite3* db = nullptr;
    std::array<Slot, k_slot_count> prepared{};
    bool saw_damage = false;  // a statement found pages that do not hold together

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    // Statements first: SQLite does not close a connection that has some.
    void close()
    {
        for (Slot& s : prepared) {
            sqlite3_finalize(s.stmt);
            s = Slot{};
        }
        sqlite3_close(db);
        db = nullptr;
    }

    // Runs a statement that takes no parameters and gives no rows.
    bool run(Sql kind);
};

// One use of a statement of the connection's cache: bound, stepped, and at
// the end reset, so that it holds no transaction open between uses and
// keeps no pointer into the texts bound to it. A statement that failed is
// not kept: the next use prepares it afresh. A statement that is already in
// use (a lookup inside a loop over another) gets a copy of its own for this
// use.
class Query {
public:
    Query(Connection& c, Sql kind, int levels = 0) : m_db(c.db), m_damage(&c.saw_damage)
    {
        Slot& slot = c.prepared[size_t(slot_of(kind, levels))];
        if (!slot.busy) {
            m_slot = &slot;
            slot.busy = true;
            if (!slot.stmt)
                m_rc = prepare(kind, levels, SQLITE_PREPARE_PERSISTENT, &slot.stmt);
            m_stmt = slot.stmt;
        } else {
            m_rc = prepare(kind, levels, 0, &m_stmt);
        }
    }
    ~Query()
    {
        if (!m_slot) {
            sqlite3_finalize(m_stmt);
            return;
        }
        m_slot->busy = false;
        if (!ok()) {
            sqlite3_finalize(m_stmt);
            m_slot->stmt = nullptr;
            return;
        }
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool ok() const { return m_rc == SQLITE_OK || m_rc == SQLITE_ROW || m_rc == SQLITE_DONE; }

    void bind(int i, qint64 v)
    {
        if (ok())
            m_rc = sqlite3_bind_int64(m_stmt, i, v);
    }
    // Texts and bytes are kept by the query (a QByteArray copy shares its
    // data) until the statement is reset, or copied by SQLite once the
    // query keeps as many as it can. constData() is never null, so an empty
    // text stays an empty text rather than becoming NULL.
    void bind_text(int i, QByteArray utf8)
    {
        const bool kept = keep(utf8);
        const QByteArray& text = kept ? m_texts[m_kept - 1] : utf8;
        if (ok())
            m_rc = sqlite3_bind_text(m_stmt, i, text.constData(), int(text.size()),
                                     kept ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    void bind_text(int i, const QString& v) { bind_text(i, v.toUtf8()); }
    void bind_blob(int i, QByteArray bytes)
    {
        const bool kept = keep(bytes);
        const QByteArray& blob = kept ? m_texts[m_kept - 1] : bytes;
        if (ok())
            m_rc = sqlite3_bind_blob(m_stmt, i, blob.constData(), int(blob.size()),
                                     kept ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    // ?1 the key the path starts from, ?2 ... the levels [from, from + count).
    // The levels are bound where they are: they must outlive the query.
    void bind_path(qint64 base, const std::vector<QByteArray>& levels, size_t from, int count)
    {
        bind(1, base);
        for (int i = 0; i < count && ok(); ++i) {
            const QByteArray& level = levels[from + size_t(i)];
            m_rc = sqlite3_bind_text(m_stmt, i + 2, level.constData(), int(level.size()), SQLITE_STATIC);
        }
    }

    // True while a row is there; check ok() afterwards for errors.
    bool step()
    {
        if (!ok())
            return false;
        m_rc = sqlite3_step(m_stmt);
        if (m_rc != SQLITE_ROW && m_rc != SQLITE_DONE) {
            qWarning("registry: statement failed: %s", sqlite3_errmsg(m_db));
            if ((m_rc & 0xff) == SQLITE_CORRUPT || (m_rc & 0xff) == SQLITE_NOTADB)
                *m_damage = true;
        }
        return m_rc == SQLITE_ROW;
    }

    bool is_null(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
    qint64 int_at(int i) const { return sqlite3_column_int64(m_stmt, i); }
    QString text_at(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i));
    }
    QByteArray blob_at(int i) const { return blob_view(i).toByteArray(); }
    // Views into the row, valid until the next step.
    QByteArrayView text_view(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return {p, sqlite3_column_bytes(m_stmt, i)};
    }
    QByteArrayView blob_view(int i) const
    {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return {p, sqlite3_column_bytes(m_stmt, i)};
    }
    // Column i as data of the given type: QString, int or QByteArray.
    QVariant data_at(int i, int type) const
    {
        if (type == type_text || type == type_expand_text)
            return text_at(i);
        if (type == type_number)
            return int(qint32(int_at(i)));
        return blob_at(i);
    }

private:
    int prepare(Sql kind, int levels, unsigned flags, sqlite3_stmt** out)
    {
        const std::string sql = sql_text(kind, levels);
        const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), flags, out, nullptr);
        if (rc != SQLITE_OK)
            qWarning("registry: cannot prepare statement: %s", sqlite3_errmsg(m_db));
        return rc;
    }
    // Whether text is now kept in m_texts (moved there); false, leaving
    // text as it was, when every place is taken.
    bool keep(QByteArray& text)
    {
        if (m_kept == m_texts.size())
            return false;
        m_texts[m_kept++] = std::move(text);
        return true;
    }

    sqlite3* m_db;
    bool* m_damage;
    Slot* m_slot = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
    std::array<QByteArray, 3> m_texts;  // what bind_text and bind_blob bound (at most a name twice and data)
    size_t m_kept = 0;
};

bool Connection::run(Sql kind)
{
    Query q(*this, kind);
    q.step();
    return q.ok();
}

// A one-off statement for opening and checking; finalized when it goes out
// of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
        if (m_rc != SQLITE_OK)
            qWarning("registry: cannot prepare statement: %s", sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK || m_rc == SQLITE_ROW || m_rc == SQLITE_DONE; }
    bool step()
    {
        if (!ok())
            return false;
        m_rc = sqlite3_step(m_stmt);
        return m_rc == SQLITE_ROW;
    }
    qint64 int_at(int i) const { return sqlite3_column_int64(m_stmt, i); }
    QString text_at(int i) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

bool exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        qWarning("registry: %s: %s", sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// One transaction; rolled back unless committed. A read is one statement
// and needs none: a transaction holds together the reads of an operation
// that takes several statements, and every write.
class Transaction {
public:
    enum Kind { read, write };
    Transaction(Connection& c, Kind kind) : m_c(c)
    {
        m_open = c.run(kind == write ? Sql::begin_write : Sql::begin_read);
    }
    ~Transaction()
    {
        // A failed COMMIT may already have ended the transaction.
        if (m_open && !sqlite3_get_autocommit(m_c.db))
            m_c.run(Sql::rollback);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool is_open() const { return m_open; }
    bool commit()
    {
        if (!m_open)
            return false;
        if (!m_c.run(Sql::commit))
            return false;  // the destructor rolls back
        m_open = false;
        return true;
    }

private:
    Connection& m_c;
    bool m_open = false;
};

// Creates the file with mode 0600 before SQLite opens it: SQLite gives the
// -wal and -shm files the mode of the database file. A link in the store's
// place is not followed here: the mode of whatever it names is not ours to
// change (SQLite then opens the link and refuses a file that is no store).
void prepare_file(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return;  // sqlite3_open_v2 reports the failure
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, 0600);
    ::close(fd);
}

// Who has the store open, kept in a small file beside it ("-users"), so that
// the start-up can tell whether the store needs its every page read. Reading
// every page costs as much as the store is large; it is only needed when the
// last use of the store did not end cleanly (a program killed or crashed
// while it held the store) or when the file was changed by something other
// than these programs since their last clean end. The file holds the number
// of uses that began and did not end cleanly, and then either the identity
// of the store file (device, inode, size, modification time) as the last
// clean end left it, "open" while in use, or "due" after damage was found.
// A use that owes a whole check changes nothing in the file until the check
// passed, so a broken store is left as it was found. Byte 0 of the file is locked while the file is read and changed;
// byte 1 is held shared by every use for its life, so that a use can tell
// whether it is alone. The locks are tied to the open file and vanish with a
// process that dies.
class UseMarker {
public:
    // Registers a use of the store at path; whole_check_due() then tells
    // whether this use owes a whole check.
    explicit UseMarker(const QString& path) : m_store(QFile::encodeName(path))
    {
        // No marker yet: the whole check is owed, and the marker is made
        // once it passed.
        m_fd = ::open(marker_path().constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0)
            return;
        if (!lock(0, F_WRLCK, true)) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        State s = read_state();
        const bool alone = lock(1, F_WRLCK, false);
        // Alone, every earlier use has ended, and any it left counted ended
        // uncleanly. Beside others, the first of them has looked already.
        m_due = alone ? (!s.valid || s.count != 0 || s.mark != identity()) : (!s.valid || s.mark != "open");
        lock(1, F_RDLCK, true);
        // A use that owes a whole check leaves the file as it is until the
        // check passes: what it says still owes the check to the next use,
        // and a store that turns out broken is left with nothing changed.
        if (!m_due)
            enter(alone, s);
        lock(0, F_UNLCK, false);
    }
    ~UseMarker()
    {
        if (m_fd < 0)
            return;
        if (m_entered && lock(0, F_WRLCK, true)) {
            State s = read_state();
            s.count = std::max<qint64>(0, s.count - 1);
            if (!s.valid || m_damaged)
                s.mark = "due";
            else if (s.count == 0 && s.mark == "open" && lock(1, F_WRLCK, false))
                s.mark = identity();
            write_state(s);
        }
        ::close(m_fd);  // gives back both locks
    }
    UseMarker(const UseMarker&) = delete;
    UseMarker& operator=(const UseMarker&) = delete;

    bool whole_check_due() const { return m_due; }

    // A whole check found every page sound: later uses need not read them all.
    void checked()
    {
        m_due = false;
        if (m_fd < 0)
            m_fd = ::open(marker_path().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0 || m_entered || !lock(0, F_WRLCK, true))
            return;
        State s = read_state();
        enter(lock(1, F_WRLCK, false), s);
        lock(1, F_RDLCK, true);
        lock(0, F_UNLCK, false);
    }

    // SQLite found damage: the next start checks the whole store again.
    void damaged() { m_damaged = true; }

private:
    struct State {
        bool valid = false;
        qint64 count = 0;
        QByteArray mark;
    };

    QByteArray marker_path() const { return m_store + "-users"; }

    // Counts this use in, under the lock of byte 0.
    void enter(bool alone, State s)
    {
        s.count = alone || !s.valid ? 1 : s.count + 1;
        s.mark = "open";
        s.valid = true;
        write_state(s);
        m_entered = true;
    }

    bool lock(off_t byte, short type, bool wait)
    {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = byte;
        fl.l_len = 1;
        for (;;) {
            if (::fcntl(m_fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
                return true;
            if (errno != EINTR)
                return false;
        }
    }

    State read_state()
    {
        char buf[256];
        const ssize_t n = ::pread(m_fd, buf, sizeof buf - 1, 0);
        State s;
        if (n <= 0)
            return s;  // a new marker: nothing is known of earlier uses
        const QList<QByteArray> parts = QByteArray(buf, int(n)).trimmed().split(' ');
        if (parts.size() != 2)
            return s;
        bool ok = false;
        s.count = parts[0].toLongLong(&ok);
        s.valid = ok && s.count >= 0;
        s.mark = parts[1];
        return s;
    }

    void write_state(const State& s)
    {
        // A marker that cannot be written (a full disk) is read next time as
        // unknown, which owes a whole check: never a wrong "clean".
        const QByteArray text = QByteArray::number(s.count) + ' ' + s.mark + '\n';
        if (::pwrite(m_fd, text.constData(), size_t(text.size()), 0) != text.size() ||
            ::ftruncate(m_fd, text.size()) != 0)
            qWarning("registry: cannot note the use of %s", m_store.constData());
    }

    // The store file as it stands: a change by any other writer shows here.
    QByteArray identity() const
    {
        struct stat st {};
        if (::stat(m_store.constData(), &st) != 0)
            return "none";
        return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ':' +
               QByteArray::number(qint64(st.st_size)) + ':' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
               QByteArray::number(qint64(st.st_mtim.tv_nsec));
    }

    QByteArray m_store;
    int m_fd = -1;
    bool m_due = true;
    bool m_entered = false;  // counted in the file
    bool m_damaged = false;
};

// A key path that passed the checks every operation starts with.
struct KeyPath {
    qint64 root = 0;                 // row id of the root
    QStringList levels;              // as the caller spelled them
    std::vector<QByteArray> folded;  // the same, as lookups bind them
};

// Whether an operation accepts the empty path, which names the root itself.
enum class RootPath { allowed, refused };

// invalid_root, invalid_name, or ok with *out filled. name is the value name
// the operation works on, empty when it names none.
int check_path(Root root, const QString& key, RootPath rule, KeyPath* out, const QString& name = {})
{
    out->root = root_id(root);
    if (out->root == 0)
        return invalid_root;
    if (!split_path(key, &out->levels) || name.contains(QChar(u'\0')) ||
        (rule == RootPath::refused && out->levels.isEmpty()))
        return invalid_name;
    out->folded.reserve(size_t(out->levels.size()));
    for (const QString& level : out->levels)
        out->folded.push_back(folded(level));
    return ok;
}

// What an SQLite failure says about the store as a whole.
Health health_of(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Health::locked;
    case SQLITE_NOTADB:
        return Health::not_a_database;
    case SQLITE_CORRUPT:
        return Health::damaged;
    case SQLITE_READONLY:
        return Health::read_only;
    default:
        return Health::cannot_open;
    }
}

}  // namespace

bool parse_root(const QString& text, Root* out)
{
    const QString t = text.trimmed().toUpper();
    Root r;
    if (t == "HKCU" || t == "HKEY_CURRENT_USER")
        r = current_user;
    else if (t == "HKLM" || t == "HKEY_LOCAL_MACHINE")
        r = local_machine;
    else if (t == "HKCR" || t == "HKEY_CLASSES_ROOT")
        r = classes_root;
    else
        return false;
    if (out)
        *out = r;
    return true;
}

QString root_name(Root root)
{
    switch (root) {
    case classes_root:
        return QStringLiteral("HKCR");
    case current_user:
        return QStringLiteral("HKCU");
    case local_machine:
        return QStringLiteral("HKLM");
    }
    return {};
}

struct Store::Impl {
    QString path;
    // Ended after the connection: SQLite's last close writes the store.
    std::unique_ptr<UseMarker> marker;
    Connection c;
    std::mutex mutex;  // one connection, shared by the threads of a process
    Health health = Health::usable;
    bool read_only = false;

    ~Impl()
    {
        c.close();
        if (counted) {
            std::lock_guard lock(stores_open_here_mutex);
            if (--stores_open_here[path] == 0)
                stores_open_here.remove(path);
        }
        if (c.saw_damage && marker)
            marker->damaged();
    }

    bool open();
    bool open_store(bool* laid_out);
    // Opens the store for reading as a file nothing changes, when that is
    // what it is; answers false with why as the health: the store is open
    // for reading at most.
    bool open_unchanging(Health why);
    int no_follow = SQLITE_OPEN_NOFOLLOW;  // how the store file was opened
    bool out_of_space = false;             // opening failed for want of room on the disk
    bool set_read_only = false;            // the file's mode or folder keeps its owner from writing it
    bool counted = false;                  // in stores_open_here

    // What stood at the store's path and beside it before this open, so
    // that a failed open takes away only what it made itself.
    bool store_stood = true;
    bool wal_stood = true;
    bool shm_stood = true;
    void note_what_stands();
    // With the connection closed after a failed open: removes the -wal and
    // -shm files the open made (the -wal only while empty, for a store
    // that stood before), and the store file itself when the open made it
    // and nothing could be written to it; nothing while any connection uses
    // them.
    void remove_what_opening_made();
    QString detail;  // what opening found out about a health other than usable

    // Opening waits for another process at most wait_ms() in all, whatever
    // journal that process left the store in: each of its statements may
    // wait what is left.
    QElapsedTimer opening;
    int open_wait_ms = 0;
    int wait_left_ms() const { return int(std::max<qint64>(0, open_wait_ms - opening.elapsed())); }
    // Record why the store cannot be used; both answer false.
    bool fail(Health why, const QString& about = {});
    bool fail_with_db();
    bool run_with_retry(const char* sql);

    // A path of at most k_chain_levels levels, found by the statement that
    // uses it: the key the path starts from and the levels left to find.
    struct Tail {
        qint64 base = 0;
        size_t from = 0;
        int levels = 0;
    };
    // Finds the leading levels of a longer path, so that at most
    // k_chain_levels remain: status ok with *tail set, not_found or
    // store_failed. Call inside a transaction when it has levels to find.
    int find_lead(const KeyPath& path, Tail* tail);

    // Id of the key, 0 when missing; nullopt on a store failure.
    std::optional<qint64> find_key(const KeyPath& path);

    // Runs body(tail) under the lock: a read that one statement answers, in
    // a transaction of its own only when the path is too deep for one.
    template <typename Body>
    int read(const KeyPath& path, Body body);

    // Runs body() under the lock in one write transaction, committed when
    // body answers ok; store_failed when the store is not open or the
    // transaction cannot begin.
    template <typename Body>
    int write(Body body);
    // Keeps the account of the failure of the write under way in
    // write_failure; answers store_failed.
    int note_write_failure();
    QString write_failure;  // of the last write that failed, empty after a success

    // write() with the key looked up first: store_failed or not_found, or
    // what body(id) answers.
    template <typename Body>
    int write_in_key(const KeyPath& path, Body body);

    // check_path() and write_in_key() in one: the preamble of most writes.
    template <typename Body>
    int write_on_key(Root root, const QString& key, RootPath rule, const QString& name, Body body);

    // Runs each statement with ?1 bound to id.
    int run_on_key(qint64 id, std::initializer_list<Sql> statements);

    // The first column of a chained statement for each row; empty when the
    // key is missing or on a failure.
    QStringList names(Root root, const QString& key, Sql kind);

    // The key that the last get or set went to. Programs read and write
    // several values of one key in a row; while the store has not changed
    // since the key was found, its id is known without a lookup. Any commit
    // to the store, of this connection or of another process, changes the
    // data version, which is read within the transaction that relies on it.
    struct KnownKey {
        Root root{};
        QString key;    // as the caller spelled it
        qint64 id = 0;  // 0: none
        unsigned version = 0;
    } known;
    std::optional<unsigned> data_version();
    // Remembers the key as found in the current (or just committed) transaction.
    void remember(Root root, const QString& key, qint64 id);
    // The known id of the key, or 0 when it has to be looked up: call inside
    // the transaction that uses it.
    qint64 known_id(Root root, const QString& key);

    // Runs body(id) in a write transaction with the key found first (known
    // or looked up): store_failed or not_found, or what body answers. For
    // writes that leave the keys as they are.
    template <typename Body>
    int write_value(Root root, const QString& key, const KeyPath& path, Body body);

    // The trees below at most k_chain_levels keys: their keys appended to
    // keys in the order of the starts (with their value_count when
    // count_values), their values to each_value. Call inside a transaction.
    int read_trees(const TreeStart* starts, int count, QList<TreeKey>* keys,
                   const std::function<void(const TreeRow&)>& each_value, bool count_values);
    // read_trees() for every start, in one read transaction.
    int read_all_trees(const QList<TreeStart>& starts, QList<TreeKey>* keys,
                       const std::function<void(const TreeRow&)>& each_value, bool count_values);
};

// Statements that SQLite refuses at once while another connection holds a
// lock (the first switch to WAL), without asking the busy handler.
bool Store::Impl::run_with_retry(const char* sql)
{
    for (;;) {
        sqlite3_busy_timeout(c.db, wait_left_ms());
        const int rc = sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            break;
        if (wait_left_ms() == 0)
            break;
        QThread::msleep(10);
    }
    qWarning("registry: %s: %s", sql, sqlite3_errmsg(c.db));
    return false;
}

bool Store::Impl::fail(Health why, const QString& about)
{
    health = why;
    detail = about;
    return false;
}

bool Store::Impl::fail_with_db()
{
    // Reading a WAL store makes its -shm file (and grows it): a full disk
    // fails the open itself, which is no fault of the store.
    const int rc = sqlite3_extended_errcode(c.db);
    if ((rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && sqlite3_system_errno(c.db) == ENOSPC))
        out_of_space = true;
    // A read-only store fails in many ways (no journal can be made, no lock
    // file): the cause the user can act on is that it cannot be written.
    const Health why = read_only ? Health::read_only : health_of(rc);
    if (why != Health::cannot_open)
        return fail(why);
    return fail(why, sqlite3_system_errno(c.db) != 0 ? qt_error_string(sqlite3_system_errno(c.db))
                                                     : QString::fromUtf8(sqlite3_errmsg(c.db)));
}

bool Store::Impl::open()
{
    // Noted only once the store is known to be one of ours: a store that
    // cannot be used is left with nothing new beside it.
    bool laid_out = false;
    open_wait_ms = wait_ms();
    opening.start();
    const bool opened = open_store(&laid_out);
    if (c.db)
        sqlite3_busy_timeout(c.db, k_busy_timeout_ms);
    if (!opened)
        return false;
    marker = std::make_unique<UseMarker>(path);
    // A store laid out just now has no page to doubt.
    if (laid_out)
        marker->checked();
    return true;
}

void Store::Impl::note_what_stands()
{
    struct stat st {};
    store_stood = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    wal_stood = ::lstat(QFile::encodeName(path + QStringLiteral("-wal")).constData(), &st) == 0;
    shm_stood = ::lstat(QFile::encodeName(path + QStringLiteral("-shm")).constData(), &st) == 0;
}

void Store::Impl::remove_what_opening_made()
{
    // A -shm that stood before belongs to the store's users, and so does
    // what stands beside it.
    if (shm_stood)
        return;
    std::lock_guard lock(stores_open_here_mutex);
    if (stores_open_here.contains(path))
        return;
    const QByteArray store = QFile::encodeName(path);
    const QByteArray wal = store + "-wal";
    const QByteArray shm = store + "-shm";
    // Held until the files are gone: no connection starts on them meanwhile.
    const int fd = ::open(shm.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = k_shm_in_use_byte;
        fl.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            ::close(fd);  // another process uses the store
            return;
        }
    } else if (errno != ENOENT) {
        return;
    }
    struct stat st {};
    const auto regular = [&st](const QByteArray& file) {
        return ::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode);
    };
    if (!wal_stood && regular(wal) && (st.st_size == 0 || !store_stood))
        ::unlink(wal.constData());
    if (fd >= 0) {
        ::unlink(shm.constData());
        ::close(fd);
    }
    if (!store_stood && regular(store) && st.st_size == 0)
        ::unlink(store.constData());
}

bool Store::Impl::open_store(bool* laid_out)
{
    note_what_stands();
    const QFileInfo info(path);
    if (info.isDir())
        return fail(Health::cannot_open, QStringLiteral("a folder stands at its path"));
    if (info.exists() && !info.isFile())
        return fail(Health::cannot_open, QStringLiteral("it is no regular file"));
    // A link in the store's place that names nothing would have SQLite make
    // the store where the link points, with a new file's mode (0644), not
    // the store's 0600: no store is made through a link. Where no link
    // stands, SQLite is told to follow none put there meanwhile; a link to
    // an existing file is the user's choice and is opened as before.
    no_follow = SQLITE_OPEN_NOFOLLOW;
    struct stat named {};
    if (::lstat(QFile::encodeName(path).constData(), &named) == 0 && S_ISLNK(named.st_mode)) {
        struct stat target {};
        if (::stat(QFile::encodeName(path).constData(), &target) != 0) {
            const int error = errno;
            qWarning("registry: %s is a link to nothing; no store is made where it points",
                     QFile::encodeName(path).constData());
            return fail(Health::cannot_open,
                        QStringLiteral("%1 is a link to %2, which cannot be followed (%3); the link is left as it "
                                       "is and no store is made where it points")
                            .arg(info.fileName(), info.symLinkTarget(), qt_error_string(error)));
        }
        no_follow = 0;
    }
    // A store file without its owner's write bit has been set read-only on
    // purpose, even for a user (root) whose rights would let SQLite write
    // through the mode. It is not opened for writing: reading a WAL store
    // would still make its -wal and -shm files beside it.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) {
        set_read_only = true;
        return fail(Health::read_only);
    }
    // Nor is one in a folder that its user may not add files to (a shared or
    // archived copy): no reader could make the -shm file that a WAL store
    // is read through. One left in place lets SQLite read it the usual way.
    if (info.exists() && !QFileInfo::exists(path + QStringLiteral("-shm")) &&
        ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) != 0 && errno == EACCES) {
        set_read_only = true;
        return fail(Health::read_only);
    }
    prepare_file(path);
    const QByteArray native = path.toUtf8();
    if (sqlite3_open_v2(native.constData(), &c.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | no_follow,
                        nullptr) != SQLITE_OK) {
        qWarning("registry: cannot open %s: %s", native.constData(), c.db ? sqlite3_errmsg(c.db) : "out of memory");
        return fail(Health::cannot_open,
                    c.db && sqlite3_system_errno(c.db) != 0 ? qt_error_string(sqlite3_system_errno(c.db)) : QString());
    }
    sqlite3* db = c.db;
    // SQLite falls back to reading only when it cannot write the file.
    read_only = sqlite3_db_readonly(db, "main") == 1;
    // Every statement of the opening waits only what is left of the one
    // wait: a store that another process holds in a rollback journal blocks
    // even the reads, and each would otherwise wait anew.
    sqlite3_busy_timeout(db, wait_left_ms());
    // Room for the pages of a large store (16 MB; a page is taken only when
    // read), so that going through many values does not read the file
    // again page by page. It reads the layout first, which a holder of the
    // whole file can keep it from.
    if (!exec(db, "PRAGMA cache_size=-16384") && health_of(sqlite3_extended_errcode(db)) == Health::locked)
        return fail_with_db();
    if (!read_only && (!run_with_retry("PRAGMA journal_mode=WAL") || !run_with_retry("PRAGMA synchronous=NORMAL")))
        return fail_with_db();

    // Opening reads only: in WAL mode a reader never waits for another
    // process's write, so a store that another program is writing to opens
    // at once. The write lock is taken only to lay out a new store.
    int version = 0;
    bool foreign = false;
    sqlite3_busy_timeout(db, wait_left_ms());
    {
        Transaction tx(c, Transaction::read);
        if (!tx.is_open())
            return fail_with_db();
        Statement st(db, "PRAGMA user_version");
        if (st.step())
            version = int(st.int_at(0));
        if (!st.ok())
            return fail_with_db();
        // A database of some other program: never lay our tables into it.
        Statement other(db, "SELECT 1 FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"
                            " AND name NOT IN ('reg_key', 'reg_key_by_name', 'reg_value') LIMIT 1");
        foreign = other.step();
        if (!other.ok())
            return fail_with_db();
    }
    if (version > k_schema_version) {
        qWarning("registry: %s has a newer layout (%d) than this program knows", native.constData(), version);
        return fail(Health::newer_layout);
    }
    if (version == k_schema_version)
        return !read_only || fail(Health::read_only);
    if (foreign)
        return fail(Health::not_a_database);
    if (read_only)
        return fail(Health::read_only);

    sqlite3_busy_timeout(db, wait_left_ms());
    Transaction tx(c, Transaction::write);
    if (!tx.is_open())
        return fail_with_db();
    for (const char* sql : k_schema)
        if (!exec(db, sql))
            return fail_with_db();
    // Constant text: user_version takes no bound parameter.
    if (!exec(db, "PRAGMA user_version=1"))
        return fail_with_db();
    if (!tx.commit())
        return fail_with_db();
    *laid_out = true;
    return true;
}

// A store on a disk without room for the -shm file that every WAL reader
// shares, or one whose mode forbids writing, is read as an unchanging file:
// no -wal, no -shm, no lock, nothing written. That is only true while its
// last writer left all of its changes in the store itself (an empty or
// absent -wal, as every clean end leaves it); committed changes still in a
// -wal would be missed, so such a store is not read at all. Writes fail:
// the disk has no room for them, or the mode forbids them.
bool Store::Impl::open_unchanging(Health why)
{
    c.close();
    struct stat wal {};
    if (::stat(QFile::encodeName(path + QStringLiteral("-wal")).constData(), &wal) == 0 && wal.st_size > 0)
        return fail(why);
    const QByteArray uri = "file:" + QFile::encodeName(path).toPercentEncoding("/") + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &c.db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | no_follow,
                        nullptr) != SQLITE_OK) {
        c.close();
        return fail(why);
    }
    read_only = true;
    int version = -1;
    {
        Statement st(c.db, "PRAGMA user_version");
        if (st.step() && st.ok())
            version = int(st.int_at(0));
    }
    // Only a store of ours, laid out already: nothing can be laid out now.
    if (version != k_schema_version)
        c.close();
    return fail(why);
}

int Store::Impl::find_lead(const KeyPath& path, Tail* tail)
{
    tail->base = path.root;
    tail->from = 0;
    size_t left = path.folded.size();
    while (left > size_t(k_chain_levels)) {
        Query q(c, Sql::key_id, k_chain_levels);
        q.bind_path(tail->base, path.folded, tail->from, k_chain_levels);
        const bool row = q.step();
        if (!q.ok() || !row)
            return store_failed;
        if (q.is_null(0))
            return not_found;
        tail->base = q.int_at(0);
        tail->from += size_t(k_chain_levels);
        left -= size_t(k_chain_levels);
    }
    tail->levels = int(left);
    return ok;
}

std::optional<qint64> Store::Impl::find_key(const KeyPath& path)
{
    Tail tail;
    const int status = find_lead(path, &tail);
    if (status != ok)
        return status == not_found ? std::optional<qint64>(0) : std::nullopt;
    Query q(c, Sql::key_id, tail.levels);
    q.bind_path(tail.base, path.folded, tail.from, tail.levels);
    const bool row = q.step();
    if (!q.ok() || !row)
        return std::nullopt;
    return q.is_null(0) ? 0 : q.int_at(0);
}

template <typename Body>
int Store::Impl::read(const KeyPath& path, Body body)
{
    std::lock_guard lock(mutex);
    if (!c.db)
        return store_failed;
    if (path.folded.size() <= size_t(k_chain_levels))
        return body(Tail{path.root, 0, int(path.folded.size())});
    Transaction tx(c, Transaction::read);
    if (!tx.is_open())
        return store_failed;
    Tail tail;
    if (const int status = find_lead(path, &tail); status != ok)
        return status;
    return body(tail);
}

template <typename Body>
int Store::Impl::write(Body body)
{
    std::lock_guard lock(mutex);
    write_failure.clear();
    if (!c.db)
        return store_failed;
    // Each failure is read before the transaction's end rolls back, which
    // leaves SQLite without the account.
    Transaction tx(c, Transaction::write);
    if (!tx.is_open())
        return note_write_failure();
    const int status = body();
    if (status == store_failed)
        return note_write_failure();
    if (status != ok)
        return status;
    return tx.commit() ? ok : note_write_failure();
}

int Store::Impl::note_write_failure()
{
    const int rc = sqlite3_extended_errcode(c.db);
    const int system = sqlite3_system_errno(c.db);
    if ((rc & 0xff) == SQLITE_FULL)
        write_failure = qt_error_string(ENOSPC);
    else if ((rc & 0xff) == SQLITE_IOERR && system != 0)
        write_failure = qt_error_string(system);
    else if (rc != SQLITE_OK)
        write_failure = QString::fromUtf8(sqlite3_errstr(rc));
    return store_failed;
}

std::optional<unsigned> Store::Impl::data_version()
{
    unsigned version = 0;
    if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return version;
}

void Store::Impl::remember(Root root, const QString& key, qint64 id)
{
    const auto version = data_version();
    known = version ? KnownKey{root, key, id, *version} : KnownKey{};
}

qint64 Store::Impl::known_id(Root root, const QString& key)
{
    if (known.id == 0 || known.root != root || known.key != key || data_version() != known.version)
        return 0;
    return known.id;
}

template <typename Body>
int Store::Impl::write_value(Root root, const QString& key, const KeyPath& path, Body body)
{
    std::lock_guard lock(mutex);
    write_failure.clear();
    if (!c.db)
        return store_failed;
    Transaction tx(c, Transaction::write);
    if (!tx.is_open())
        return note_write_failure();
    qint64 id = known_id(root, key);
    if (id == 0) {
        const auto found = find_key(path);
        if (!found)
            return note_write_failure();
        if (*found == 0)
            return not_found;
        id = *found;
    }
    if (const int status = body(id); status != ok)
        return status == store_failed ? note_write_failure() : status;
    if (!tx.commit())
        return note_write_failure();
    // The keys are as they were: the commit moved the data version on.
    remember(root, key, id);
    return ok;
}

template <typename Body>
int Store::Impl::write_in_key(const KeyPath& path, Body body)
{
    return write([&]() -> int {
        const auto id = find_key(path);
        if (!id)
            return store_failed;
        if (*id == 0)
            return not_found;
        return body(*id);
    });
}

template <typename Body>
int Store::Impl::write_on_key(Root root, const QString& key, RootPath rule, const QString& name, Body body)
{
    KeyPath path;
    if (const int status = check_path(root, key, rule, &path, name); status != ok)
        return status;
    return write_in_key(path, body);
}

int Store::Impl::run_on_key(qint64 id, std::initializer_list<Sql> statements)
{
    for (const Sql kind : statements) {
        Query q(c, kind);
        q.bind(1, id);
        q.step();
        if (!q.ok())
            return store_failed;
    }
    return ok;
}

QStringList Store::Impl::names(Root root, const QString& key, Sql kind)
{
    if (read_fails())
        return {};
    KeyPath path;
    if (check_path(root, key, RootPath::allowed, &path) != ok)
        return {};
    QStringList out;
    const int status = read(path, [&](const Tail& tail) -> int {
        Query q(c, kind, tail.levels);
        q.bind_path(tail.base, path.folded, tail.from, tail.levels);
        while (q.step())
            out << q.text_at(0);
        return q.ok() ? ok : store_failed;
    });
    return status == ok ? out : QStringList();
}

int Store::Impl::read_trees(const TreeStart* starts, int count, QList<TreeKey>* keys,
                            const std::function<void(const TreeRow&)>& each_value, bool count_values)
{
    // Each start's key and its levels in their spelling.
    std::vector<std::pair<qint64, QString>> seeds;
    for (int i = 0; i < count; ++i) {
        KeyPath path;
        if (const int status = check_path(starts[i].root, starts[i].key, RootPath::allowed, &path); status != ok)
            return status;
        const auto id = find_key(path);
        if (!id)
            return store_failed;
        if (*id == 0)
            return not_found;
        QStringList spelling;
        Query q(c, Sql::key_spelling);
        q.bind(1, *id);
        while (q.step())
            spelling << q.text_at(0);
        if (!q.ok())
            return store_failed;
        seeds.emplace_back(*id, spelling.join(u'\\'));
    }

    QMultiHash<qint64, qsizetype> places;  // key id -> its places in keys (a key below two starts has two)
    {
        Query q(c, Sql::tree_keys, count);
        for (int i = 0; i < count; ++i) {
            q.bind(2 * i + 1, seeds[size_t(i)].first);
            q.bind_text(2 * i + 2, seeds[size_t(i)].second);
        }
        while (q.step()) {
            const int start = q.blob_at(2).left(4).toInt(nullptr, 16);
            places.insert(q.int_at(0), keys->size());
            keys->push_back(TreeKey{starts[start].root, q.text_at(1), {}});
        }
        if (!q.ok())
            return store_failed;
    }

    if (count_values) {
        Query q(c, Sql::tree_counts, count);
        for (int i = 0; i < count; ++i)
            q.bind(i + 1, seeds[size_t(i)].first);
        while (q.step()) {
            const qint64 key = q.int_at(0);
            for (auto place = places.constFind(key); place != places.constEnd() && place.key() == key; ++place)
                (*keys)[*place].value_count = q.int_at(1);
        }
        if (!q.ok())
            return store_failed;
    }

    Query q(c, Sql::tree_values, count);
    for (int i = 0; i < count; ++i)
        q.bind(i + 1, seeds[size_t(i)].first);
    qint64 last_key = 0;  // no key has the id 0
    auto at = places.constEnd();
    while (q.step()) {
        // Values of one key mostly come one after the other.
        if (const qint64 key = q.int_at(0); key != last_key) {
            last_key = key;
            at = places.constFind(key);
        }
        TreeRow row;
        row.name = q.text_view(1);
        row.type = int(q.int_at(2));
        if (row.type == type_text || row.type == type_expand_text)
            row.bytes = q.text_view(3);
        else if (row.type == type_number)
            row.number = qint32(q.int_at(3));
        else
            row.bytes = q.blob_view(3);
        for (auto place = at; place != places.constEnd() && place.key() == last_key; ++place) {
            row.key = *place;
            each_value(row);
        }
    }
    return q.ok() ? ok : store_failed;
}

Store::Store(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    // A store that SQLite could open for reading only stays open for
    // reading; writes fail on their own.
    if (!d->open() && !(d->health == Health::read_only && d->c.db)) {
        d->c.close();
        d->remove_what_opening_made();
        // So does one whose mode or folder forbids writing, and one on a full
        // disk, read as a file that does not change, when that is what it is.
        if (d->set_read_only)
            d->open_unchanging(Health::read_only);
        else if (d->out_of_space)
            d->open_unchanging(Health::disk_full);
    }
    if (d->c.db) {
        std::lock_guard lock(stores_open_here_mutex);
        ++stores_open_here[path];
        d->counted = true;
    }
}

Store::~Store() = default;

Store& Store::global()
{
    static std::mutex mutex;
    static std::unique_ptr<Store> store;
    static QElapsedTimer since_failure;
    std::lock_guard lock(mutex);
    const QString path = folders::registry_path();
    // A store read on a full disk is opened again too, once there may be
    // room for writing it.
    const bool retry = store && (!store->is_open() || store->health() == Health::disk_full) &&
                       since_failure.elapsed() >= k_reopen_lapse_ms;
    if (!store || store->path() != path || retry) {
        store = std::make_unique<Store>(path);
        if (!store->is_open() || store->health() == Health::disk_full)
            since_failure.start();
    }
    return *store;
}

void Store::set_page_cache_kib(int kib)
{
    std::lock_guard lock(d->mutex);
    if (!d->c.db)
        return;
    // Made of a number only: a pragma takes no bound parameter.
    const std::string sql = "PRAGMA cache_size=-" + std::to_string(std::max(1, kib));
    exec(d->c.db, sql.c_str());
}

QString Store::write_failure() const
{
    std::lock_guard lock(d->mutex);
    if (d->health == Health::disk_full)
        return qt_error_string(ENOSPC);
    return d->write_failure;
}

Health Store::health() const
{
    return d->health;
}

int Store::whole_checks_run()
{
    return whole_checks.load();
}

int Store::reads_run()
{
    return reads_begun.load();
}

void Store::fail_read_number(int number)
{
    failing_read.store(number);
}

QString Store::reason(Health health) const
{
    if (health != d->health || d->detail.isEmpty())
        return health_text(health);
    return health_text(health) + QStringLiteral(": ") + d->detail;
}

int wait_ms()
{
    bool ok = false;
    const int ms = qEnvironmentVariable("JACKETEER_REGISTRY_WAIT_MS").toInt(&ok);
    return ok && ms >= 0 ? ms : k_default_wait_ms;
}

Health Store::check(int wait_ms)
{
    std::lock_guard lock(d->mutex);
    if (!d->c.db || d->health != Health::usable)
        return d->health;
    sqlite3* db = d->c.db;
    // Every page is read only when the last use did not end cleanly or the
    // file changed since: a store damaged past its header is then found now
    // rather than by the first write that reaches the bad page. Otherwise
    // opening has read the header and the layout, which is all a store
    // left sound by a clean end needs.
    if (!d->marker || d->marker->whole_check_due()) {
        whole_checks.fetch_add(1);
        Statement st(db, "PRAGMA quick_check");
        const bool row = st.step();
        if (!st.ok()) {
            const int rc = sqlite3_extended_errcode(db);
            if (d->marker && ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB))
                d->marker->damaged();
            return health_of(rc);
        }
        if (!row || st.text_at(0) != QLatin1String("ok")) {
            if (d->marker)
                d->marker->damaged();
            return Health::damaged;
        }
        if (d->marker)
            d->marker->checked();
    }
    sqlite3_busy_timeout(db, std::max(0, wait_ms));
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, k_busy_timeout_ms);
    if (rc != SQLITE_OK)
        return health_of(rc);
    exec(db, "ROLLBACK");
    return Health::usable;
}

QString health_text(Health health)
{
    switch (health) {
    case Health::usable:
        return QStringLiteral("can be used");
    case Health::locked:
        return QStringLiteral("is in use by another program, which did not let go of it in time");
    case Health::not_a_database:
        return QStringLiteral("is not a Jacketeer registry store");
    case Health::newer_layout:
        return QStringLiteral("was written by a newer version of Jacketeer");
    case Health::damaged:
        return QStringLiteral("is damaged");
    case Health::read_only:
        return QStringLiteral("cannot be written");
    case Health::cannot_open:
        return QStringLiteral("cannot be opened");
    case Health::disk_full:
        return QStringLiteral("cannot be written: ") + qt_error_string(ENOSPC);
    }
    return {};
}

bool Store::is_open() const
{
    return d->c.db != nullptr;
}

QString Store::path() const
{
    return d->path;
}

int Store::create_key(Root root, const QString& key)
{
    KeyPath path;
    if (const int status = check_path(root, key, RootPath::allowed, &path); status != ok)
        return status;
    return d->write([&]() -> int {
        qint64 id = path.root;
        for (size_t i = 0; i < path.folded.size(); ++i) {
            {
                Query q(d->c, Sql::key_id, 1);
                q.bind_path(id, path.folded, i, 1);
                const bool row = q.step();
                if (!q.ok() || !row)
                    return store_failed;
                if (!q.is_null(0)) {
                    id = q.int_at(0);
                    continue;
                }
            }
            Query q(d->c, Sql::insert_key);
            q.bind(1, id);
            q.bind_text(2, path.levels[qsizetype(i)]);
            q.bind_text(3, path.folded[i]);
            q.step();
            if (!q.ok())
                return store_failed;
            id = sqlite3_last_insert_rowid(d->c.db);
        }
        return ok;
    });
}

bool Store::key_exists(Root root, const QString& key)
{
    if (read_fails())
        return false;
    KeyPath path;
    if (check_path(root, key, RootPath::allowed, &path) != ok)
        return false;
    return d->read(path, [&](const Impl::Tail& tail) -> int {
        Query q(d->c, Sql::key_id, tail.levels);
        q.bind_path(tail.base, path.folded, tail.from, tail.levels);
        const bool row = q.step();
        if (!q.ok() || !row)
            return store_failed;
        return q.is_null(0) ? not_found : ok;
    }) == ok;
}

int Store::set_value(Root root, const QString& key, const QString& name, int type, const QVariant& data)
{
    KeyPath path;
    if (const int status = check_path(root, key, RootPath::allowed, &path, name); status != ok)
        return status;
    qint64 number = 0;
    if (type == type_number) {
        bool converted = false;
        number = data.toLongLong(&converted);
        if (!converted || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            return invalid_data;
    }

    return d->write_value(root, key, path, [&](qint64 id) -> int {
        Query q(d->c, Sql::upsert_value);
        q.bind(1, id);
        q.bind_text(2, name);
        q.bind_text(3, folded(name));
        q.bind(4, qint64(type));
        if (type == type_text || type == type_expand_text)
            q.bind_text(5, data.toString());
        else if (type == type_number)
            q.bind(5, number);
        else
            q.bind_blob(5, data.toByteArray());
        q.step();
        return q.ok() ? ok : store_failed;
    });
}

int Store::query_value(Root root, const QString& key, const QString& name, int* type, QVariant* data)
{
    if (read_fails())
        return store_failed;
    if (root_id(root) == 0)
        return invalid_root;
    if (name.contains(QChar(u'\0')))
        return invalid_name;
    const QByteArray folded_name = folded(name);
    // The answer from a row holding the value's type and data at column at.
    const auto answer = [&](const Query& q, int at) -> int {
        const int t = int(q.int_at(at));
        if (type)
            *type = t;
        if (data)
            *data = q.data_at(at + 1, t);
        return ok;
    };

    {
        std::lock_guard lock(d->mutex);
        if (!d->c.db)
            return store_failed;
        if (d->known.id != 0 && d->known.root == root && d->known.key == key) {
            Query q(d->c, Sql::get_by_id);
            q.bind(1, d->known.id);
            q.bind_text(2, folded_name);
            const bool row = q.step();
            // The data version of the snapshot this read saw: the key is
            // where it was when nothing has changed since it was found.
            if (q.ok() && d->known_id(root, key) != 0)
                return row ? answer(q, 0) : not_found;
        }
    }

    KeyPath path;
    if (const int status = check_path(root, key, RootPath::allowed, &path); status != ok)
        return status;
    return d->read(path, [&](const Impl::Tail& tail) -> int {
        Query q(d->c, Sql::get, tail.levels);
        q.bind_path(tail.base, path.folded, tail.from, tail.levels);
        q.bind_text(tail.levels + 2, folded_name);
        const bool row = q.step();
        if (!q.ok() || !row)
            return store_failed;
        if (q.is_null(0))
            return not_found;
        d->remember(root, key, q.int_at(0));
        return q.is_null(1) ? not_found : answer(q, 1);
    });
}

int Store::delete_value(Root root, const QString& key, const QString& name)
{
    KeyPath path;
    if (const int status = check_path(root, key, RootPath::allowed, &path, name); status != ok)
        return status;
    return d->write([&]() -> int {
        Impl::Tail tail;
        if (const int status = d->find_lead(path, &tail); status != ok)
            return status;
        // A missing key deletes nothing either: not_found all the same.
        Query q(d->c, Sql::delete_value, tail.levels);
        q.bind_path(tail.base, path.folded, tail.from, tail.levels);
        q.bind_text(tail.levels + 2, folded(name));
        q.step();
        if (!q.ok())
            return store_failed;
        return sqlite3_changes(d->c.db) == 0 ? not_found : ok;
    });
}

int Store::delete_key(Root root, const QString& key)
{
    return d->write_on_key(root, key, RootPath::refused, {}, [&](qint64 id) -> int {
        {
            Query q(d->c, Sql::has_subkey);
            q.bind(1, id);
            if (q.step())
                return access_denied;
            if (!q.ok())
                return store_failed;
        }
        return d->run_on_key(id, {Sql::delete_values_of_key, Sql::delete_key_row});
    });
}

int Store::delete_key_tree(Root root, const QString& key)
{
    return d->write_on_key(root, key, RootPath::refused, {}, [&](qint64 id) -> int {
        // Values first, while the keys that lead to them are still there.
        return d->run_on_key(id, {Sql::delete_tree_values, Sql::delete_tree_keys});
    });
}

QStringList Store::subkeys(Root root, const QString& key)
{
    return d->names(root, key, Sql::subkeys);
}

QStringList Store::value_names(Root root, const QString& key)
{
    return d->names(root, key, Sql::value_names);
}

int Store::tree(const QList<TreeStart>& starts, QList<TreeKey>* out)
{
    QList<TreeKey> keys;
    const int status = d->read_all_trees(
        starts, &keys,
        [&](const TreeRow& row) {
        QVariant data;
        if (row.type == type_text || row.type == type_expand_text)
            data = QString::fromUtf8(row.bytes);
        else if (row.type == type_number)
            data = int(row.number);
        else
            data = row.bytes.toByteArray();
        keys[row.key].values.push_back(TreeValue{QString::fromUtf8(row.name), row.type, data});
        },
        false);
    if (status == ok && out)
        *out = std::move(keys);
    return status;
}

int Store::tree_rows(const QList<TreeStart>& starts, QList<TreeKey>* keys,
                     const std::function<void(const TreeRow&)>& each_value)
{
    return d->read_all_trees(starts, keys, each_value, true);
}

int Store::Impl::read_all_trees(const QList<TreeStart>& starts, QList<TreeKey>* keys,
                                const std::function<void(const TreeRow&)>& each_value, bool count_values)
{
    keys->clear();
    if (read_fails())
        return store_failed;
    std::lock_guard lock(mutex);
    if (!c.db)
        return store_failed;
    Transaction tx(c, Transaction::read);
    if (!tx.is_open())
        return store_failed;
    for (qsizetype from = 0; from < starts.size(); from += k_chain_levels) {
        const int count = int(std::min<qsizetype>(k_chain_levels, starts.size() - from));
        if (const int status = read_trees(starts.constData() + from, count, keys, each_value, count_values);
            status != ok)
            return status;
    }
    return ok;
}

}  // namespace registry
