#include "platform/registry_store.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <QtDebug>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>

namespace registry {
namespace {

// How long one operation waits for another process's write to finish.
constexpr int k_busy_timeout_ms = 5000;

// The longest key level the classic registry allows.
constexpr int k_max_level_length = 255;

constexpr int k_schema_version = 1;

// How long a store that failed to open is left alone before the next try.
constexpr qint64 k_reopen_lapse_ms = 1000;

// The three roots are rows of reg_key with fixed ids and no parent, so that
// a key path of no levels names the root and the root can hold values.
constexpr const char* k_schema[] = {
    "CREATE TABLE IF NOT EXISTS reg_key("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER,"        // NULL for the three roots
    " name TEXT NOT NULL,"    // spelling as created
    " folded TEXT NOT NULL)", // case-folded name, what lookups compare
    "CREATE UNIQUE INDEX IF NOT EXISTS reg_key_by_name ON reg_key(parent, folded)",
    "CREATE TABLE IF NOT EXISTS reg_value("
    " id INTEGER PRIMARY KEY,"
    " key_id INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data,"                  // TEXT for types 1 and 2, INTEGER for 4, BLOB otherwise
    " UNIQUE(key_id, folded))",
    "INSERT OR IGNORE INTO reg_key(id, parent, name, folded) VALUES"
    " (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),"
    " (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),"
    " (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine')",
};

qint64 root_id(Root root)
{
    switch (root) {
    case classes_root: return 1;
    case current_user: return 2;
    case local_machine: return 3;
    }
    return 0;
}

QString fold(const QString& name)
{
    return name.toCaseFolded();
}

// Splits a key path into its levels; nullopt when a level is not a valid name.
std::optional<QStringList> split_path(const QString& key)
{
    QStringList levels;
    QString level;
    for (const QChar c : key) {
        if (c == u'\\' || c == u'/') {
            if (!level.isEmpty())
                levels << level;
            level.clear();
        } else if (c == u'\0') {
            return std::nullopt;
        } else {
            level += c;
        }
    }
    if (!level.isEmpty())
        levels << level;
    for (const QString& l : levels)
        if (l.size() > k_max_level_length)
            return std::nullopt;
    return levels;
}

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
        if (m_rc != SQLITE_OK)
            qWarning("registry: cannot prepare statement: %s", sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK || m_rc == SQLITE_ROW || m_rc == SQLITE_DONE; }

    void bind(int i, qint64 v)
    {
        if (ok())
            m_rc = sqlite3_bind_int64(m_stmt, i, v);
    }
    void bind(int i, const QString& v)
    {
        const QByteArray utf8 = v.toUtf8();
        // constData() is never null, so an empty text stays an empty text
        // rather than becoming NULL.
        if (ok())
            m_rc = sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, const QByteArray& v)
    {
        if (ok())
            m_rc = sqlite3_bind_blob(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }

    // True while a row is there; check ok() afterwards for errors.
    bool step()
    {
        if (!ok())
            return false;
        m_rc = sqlite3_step(m_stmt);
        if (m_rc != SQLITE_ROW && m_rc != SQLITE_DONE)
            qWarning("registry: statement failed: %s", sqlite3_errmsg(m_db));
        return m_rc == SQLITE_ROW;
    }

    qint64 int_at(int i) const { return sqlite3_column_int64(m_stmt, i); }
    QString text_at(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i));
    }
    QByteArray blob_at(int i) const
    {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return QByteArray(p, sqlite3_column_bytes(m_stmt, i));
    }

private:
    sqlite3* m_db;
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

// One transaction; rolled back unless committed. Writers take the write lock
// at BEGIN (IMMEDIATE): a reader that later upgrades could meet a snapshot
// that another process has moved past, which no busy timeout resolves.
class Transaction {
public:
    enum Kind { read, write };
    Transaction(sqlite3* db, Kind kind) : m_db(db)
    {
        m_open = exec(db, kind == write ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    ~Transaction()
    {
        // A failed COMMIT may already have ended the transaction.
        if (m_open && !sqlite3_get_autocommit(m_db))
            exec(m_db, "ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool is_open() const { return m_open; }
    bool commit()
    {
        if (!m_open)
            return false;
        if (!exec(m_db, "COMMIT"))
            return false;  // the destructor rolls back
        m_open = false;
        return true;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

// Creates the file with mode 0600 before SQLite opens it: SQLite gives the
// -wal and -shm files the mode of the database file.
void prepare_file(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;  // sqlite3_open_v2 reports the failure
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, 0600);
    ::close(fd);
}

// A key path that passed the checks every operation starts with.
struct KeyPath {
    qint64 root = 0;  // row id of the root
    QStringList levels;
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
    auto levels = split_path(key);
    if (!levels || name.contains(QChar(u'\0')) || (rule == RootPath::refused && levels->isEmpty()))
        return invalid_name;
    out->levels = std::move(*levels);
    return ok;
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
    case classes_root: return QStringLiteral("HKCR");
    case current_user: return QStringLiteral("HKCU");
    case local_machine: return QStringLiteral("HKLM");
    }
    return {};
}

struct Store::Impl {
    QString path;
    sqlite3* db = nullptr;
    std::mutex mutex;  // one connection, shared by the threads of a process
    Health health = Health::usable;
    bool read_only = false;

    bool open();
    // Record why the store cannot be used; both answer false.
    bool fail(Health why);
    bool fail_with_db();
    bool run_with_retry(const char* sql);

    // Runs body() (returning a status) under the lock in one transaction; a
    // write is committed when body answers ok, anything else rolls back.
    // store_failed when the store is not open or the transaction cannot begin.
    template <typename Body>
    int transact(Transaction::Kind kind, Body body);

    // transact() with the key looked up first: store_failed or not_found, or
    // what body(id) answers.
    template <typename Body>
    int in_key(const KeyPath& path, Transaction::Kind kind, Body body);

    // check_path() and in_key() in one: the preamble of most operations.
    template <typename Body>
    int on_key(Transaction::Kind kind, Root root, const QString& key, RootPath rule, const QString& name, Body body);

    // Id of the key, 0 when missing; nullopt on a store failure. Call inside
    // a transaction.
    std::optional<qint64> find_key(qint64 root, const QStringList& levels);
    std::optional<qint64> find_child(qint64 parent, const QString& name);

    // Runs each statement with ?1 bound to id, inside a transaction.
    int run_on_key(qint64 id, std::initializer_list<const char*> sqls);

    // The first column of sql (?1 bound to the key id) for each row; empty
    // when the key is missing or on a failure.
    QStringList names(Root root, const QString& key, const char* sql);
};

// Statements that SQLite refuses at once while another connection holds a
// lock (the first switch to WAL), without asking the busy handler.
bool Store::Impl::run_with_retry(const char* sql)
{
    for (int waited = 0;; waited += 10) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            break;
        if (waited >= k_busy_timeout_ms)
            break;
        QThread::msleep(10);
    }
    qWarning("registry: %s: %s", sql, sqlite3_errmsg(db));
    return false;
}

namespace {

// What an SQLite failure says about the store as a whole.
Health health_of(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Health::locked;
    case SQLITE_NOTADB: return Health::not_a_database;
    case SQLITE_CORRUPT: return Health::damaged;
    case SQLITE_READONLY: return Health::read_only;
    default: return Health::cannot_open;
    }
}

}  // namespace

bool Store::Impl::fail(Health why)
{
    health = why;
    return false;
}

bool Store::Impl::fail_with_db()
{
    // A read-only store fails in many ways (no journal can be made, no lock
    // file): the cause the user can act on is that it cannot be written.
    return fail(read_only ? Health::read_only : health_of(sqlite3_extended_errcode(db)));
}

bool Store::Impl::open()
{
    const QFileInfo info(path);
    if (info.isDir() || (info.exists() && !info.isFile()))
        return fail(Health::cannot_open);
    // A store file without its owner's write bit has been set read-only on
    // purpose, even for a user (root) whose rights would let SQLite write
    // through the mode. It is left alone: reading a WAL store would still
    // make its -wal and -shm files beside it.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return fail(Health::read_only);
    prepare_file(path);
    const QByteArray native = path.toUtf8();
    if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        qWarning("registry: cannot open %s: %s", native.constData(), db ? sqlite3_errmsg(db) : "out of memory");
        return fail(Health::cannot_open);
    }
    // SQLite falls back to reading only when it cannot write the file.
    read_only = sqlite3_db_readonly(db, "main") == 1;
    sqlite3_busy_timeout(db, k_busy_timeout_ms);
    if (!read_only && (!run_with_retry("PRAGMA journal_mode=WAL") || !run_with_retry("PRAGMA synchronous=NORMAL")))
        return fail_with_db();

    // Opening reads only: in WAL mode a reader never waits for another
    // process's write, so a store that another program is writing to opens
    // at once. The write lock is taken only to lay out a new store.
    int version = 0;
    bool foreign = false;
    {
        Transaction tx(db, Transaction::read);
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

    Transaction tx(db, Transaction::write);
    if (!tx.is_open())
        return fail_with_db();
    for (const char* sql : k_schema)
        if (!exec(db, sql))
            return fail_with_db();
    // Constant text: user_version takes no bound parameter.
    if (!exec(db, "PRAGMA user_version=1"))
        return fail_with_db();
    return tx.commit() || fail_with_db();
}

template <typename Body>
int Store::Impl::transact(Transaction::Kind kind, Body body)
{
    std::lock_guard lock(mutex);
    if (!db)
        return store_failed;
    Transaction tx(db, kind);
    if (!tx.is_open())
        return store_failed;
    const int status = body();
    if (status != ok || kind == Transaction::read)
        return status;
    return tx.commit() ? ok : store_failed;
}

template <typename Body>
int Store::Impl::in_key(const KeyPath& path, Transaction::Kind kind, Body body)
{
    return transact(kind, [&]() -> int {
        const auto id = find_key(path.root, path.levels);
        if (!id)
            return store_failed;
        if (*id == 0)
            return not_found;
        return body(*id);
    });
}

template <typename Body>
int Store::Impl::on_key(Transaction::Kind kind, Root root, const QString& key, RootPath rule, const QString& name, Body body)
{
    KeyPath path;
    if (const int status = check_path(root, key, rule, &path, name); status != ok)
        return status;
    return in_key(path, kind, body);
}

std::optional<qint64> Store::Impl::find_child(qint64 parent, const QString& name)
{
    Statement st(db, "SELECT id FROM reg_key WHERE parent = ?1 AND folded = ?2");
    st.bind(1, parent);
    st.bind(2, fold(name));
    const qint64 id = st.step() ? st.int_at(0) : 0;
    if (!st.ok())
        return std::nullopt;
    return id;
}

std::optional<qint64> Store::Impl::find_key(qint64 root, const QStringList& levels)
{
    qint64 id = root;
    for (const QString& level : levels) {
        const auto child = find_child(id, level);
        if (!child || *child == 0)
            return child;
        id = *child;
    }
    return id;
}

int Store::Impl::run_on_key(qint64 id, std::initializer_list<const char*> sqls)
{
    for (const char* sql : sqls) {
        Statement st(db, sql);
        st.bind(1, id);
        st.step();
        if (!st.ok())
            return store_failed;
    }
    return ok;
}

QStringList Store::Impl::names(Root root, const QString& key, const char* sql)
{
    QStringList out;
    const int status = on_key(Transaction::read, root, key, RootPath::allowed, {}, [&](qint64 id) -> int {
        Statement st(db, sql);
        st.bind(1, id);
        while (st.step())
            out << st.text_at(0);
        return st.ok() ? ok : store_failed;
    });
    return status == ok ? out : QStringList();
}

Store::Store(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    if (!d->open()) {
        // A read-only store stays open for reading; writes fail on their own.
        if (d->health == Health::read_only && d->db)
            return;
        sqlite3_close(d->db);
        d->db = nullptr;
    }
}

Store::~Store()
{
    sqlite3_close(d->db);
}

Store& Store::global()
{
    static std::mutex mutex;
    static std::unique_ptr<Store> store;
    static QElapsedTimer since_failure;
    std::lock_guard lock(mutex);
    const QString path = folders::registry_path();
    const bool retry = store && !store->is_open() && since_failure.elapsed() >= k_reopen_lapse_ms;
    if (!store || store->path() != path || retry) {
        store = std::make_unique<Store>(path);
        if (!store->is_open())
            since_failure.start();
    }
    return *store;
}

Health Store::health() const
{
    return d->health;
}

Health Store::check(int wait_ms)
{
    std::lock_guard lock(d->mutex);
    if (!d->db || d->health != Health::usable)
        return d->health;
    sqlite3* db = d->db;
    {
        // Reads every page, so a store damaged past its header is found
        // now rather than by the first write that reaches the bad page.
        Statement st(db, "PRAGMA quick_check");
        const bool row = st.step();
        if (!st.ok())
            return health_of(sqlite3_extended_errcode(db));
        if (!row || st.text_at(0) != QLatin1String("ok"))
            return Health::damaged;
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
    case Health::usable: return QStringLiteral("can be used");
    case Health::locked: return QStringLiteral("is in use by another program, which did not let go of it in time");
    case Health::not_a_database: return QStringLiteral("is not a Jacketeer registry store");
    case Health::newer_layout: return QStringLiteral("was written by a newer version of Jacketeer");
    case Health::damaged: return QStringLiteral("is damaged");
    case Health::read_only: return QStringLiteral("cannot be written");
    case Health::cannot_open: return QStringLiteral("cannot be opened");
    }
    return {};
}

bool Store::is_open() const
{
    return d->db != nullptr;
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
    return d->transact(Transaction::write, [&]() -> int {
        qint64 id = path.root;
        for (const QString& level : path.levels) {
            const auto child = d->find_child(id, level);
            if (!child)
                return store_failed;
            if (*child != 0) {
                id = *child;
                continue;
            }
            Statement st(d->db, "INSERT INTO reg_key(parent, name, folded) VALUES (?1, ?2, ?3)");
            st.bind(1, id);
            st.bind(2, level);
            st.bind(3, fold(level));
            st.step();
            if (!st.ok())
                return store_failed;
            id = sqlite3_last_insert_rowid(d->db);
        }
        return ok;
    });
}

bool Store::key_exists(Root root, const QString& key)
{
    return d->on_key(Transaction::read, root, key, RootPath::allowed, {}, [](qint64) -> int { return ok; }) == ok;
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

    return d->in_key(path, Transaction::write, [&](qint64 id) -> int {
        // An existing value keeps its place in the creation order and its spelling.
        Statement st(d->db,
                     "INSERT INTO reg_value(key_id, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
                     " ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
        st.bind(1, id);
        st.bind(2, name);
        st.bind(3, fold(name));
        st.bind(4, qint64(type));
        if (type == type_text || type == type_expand_text)
            st.bind(5, data.toString());
        else if (type == type_number)
            st.bind(5, number);
        else
            st.bind(5, data.toByteArray());
        st.step();
        return st.ok() ? ok : store_failed;
    });
}

int Store::query_value(Root root, const QString& key, const QString& name, int* type, QVariant* data)
{
    return d->on_key(Transaction::read, root, key, RootPath::allowed, name, [&](qint64 id) -> int {
        Statement st(d->db, "SELECT type, data FROM reg_value WHERE key_id = ?1 AND folded = ?2");
        st.bind(1, id);
        st.bind(2, fold(name));
        if (!st.step())
            return st.ok() ? not_found : store_failed;
        const int t = int(st.int_at(0));
        if (type)
            *type = t;
        if (data) {
            if (t == type_text || t == type_expand_text)
                *data = st.text_at(1);
            else if (t == type_number)
                *data = int(qint32(st.int_at(1)));
            else
                *data = st.blob_at(1);
        }
        return ok;
    });
}

int Store::delete_value(Root root, const QString& key, const QString& name)
{
    return d->on_key(Transaction::write, root, key, RootPath::allowed, name, [&](qint64 id) -> int {
        Statement st(d->db, "DELETE FROM reg_value WHERE key_id = ?1 AND folded = ?2");
        st.bind(1, id);
        st.bind(2, fold(name));
        st.step();
        if (!st.ok())
            return store_failed;
        return sqlite3_changes(d->db) == 0 ? not_found : ok;
    });
}

int Store::delete_key(Root root, const QString& key)
{
    return d->on_key(Transaction::write, root, key, RootPath::refused, {}, [&](qint64 id) -> int {
        Statement st(d->db, "SELECT 1 FROM reg_key WHERE parent = ?1 LIMIT 1");
        st.bind(1, id);
        if (st.step())
            return access_denied;
        if (!st.ok())
            return store_failed;
        return d->run_on_key(id, {"DELETE FROM reg_value WHERE key_id = ?1", "DELETE FROM reg_key WHERE id = ?1"});
    });
}

int Store::delete_key_tree(Root root, const QString& key)
{
    return d->on_key(Transaction::write, root, key, RootPath::refused, {}, [&](qint64 id) -> int {
        // Values first, while the keys that lead to them are still there.
        return d->run_on_key(id, {
            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_key k JOIN tree t ON k.parent = t.id)"
            " DELETE FROM reg_value WHERE key_id IN (SELECT id FROM tree)",
            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_key k JOIN tree t ON k.parent = t.id)"
            " DELETE FROM reg_key WHERE id IN (SELECT id FROM tree)",
        });
    });
}

QStringList Store::subkeys(Root root, const QString& key)
{
    return d->names(root, key, "SELECT name FROM reg_key WHERE parent = ?1 ORDER BY id");
}

QStringList Store::value_names(Root root, const QString& key)
{
    return d->names(root, key, "SELECT name FROM reg_value WHERE key_id = ?1 ORDER BY id");
}

}  // namespace registry
