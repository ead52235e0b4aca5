#include "lite/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lite {
namespace {

// Each of these is the Qt store's own (platform/registry_store.cpp): the
// two programs wait for each other as long, and lay out the same tables.
constexpr int k_busy_timeout_ms = 5000;
constexpr int k_default_wait_ms = 10000;
constexpr size_t k_max_level_length = 255;
constexpr int k_schema_version = 1;
constexpr off_t k_shm_in_use_byte = 128;

constexpr const char* k_schema[] = {
    "CREATE TABLE IF NOT EXISTS reg_key("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS reg_key_by_name ON reg_key(parent, folded)",
    "CREATE TABLE IF NOT EXISTS reg_value("
    " id INTEGER PRIMARY KEY,"
    " key_id INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data,"
    " UNIQUE(key_id, folded))",
    "INSERT OR IGNORE INTO reg_key(id, parent, name, folded) VALUES"
    " (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),"
    " (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),"
    " (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine')",
};

// Written as the Qt store's warnings are, one line on the error output.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fputs("registry: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

std::int64_t root_id(Root root)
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

bool is_ascii_name(std::string_view name)
{
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            return false;
    return true;
}

// ASCII names fold to plain lower case, as in the Qt store.
std::string folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return out;
}

struct KeyPath {
    std::int64_t root = 0;
    std::vector<std::string> levels;  // as spelled
};

// The Qt store's rules for a path: levels between "\" and "/", empty ones
// ignored, none longer than 255 characters, no NUL anywhere.
int check_path(Root root, std::string_view key, KeyPath* out, std::string_view name = {})
{
    out->root = root_id(root);
    if (out->root == 0)
        return invalid_root;
    if (!is_ascii_name(key) || !is_ascii_name(name))
        return invalid_name;
    size_t start = 0;
    for (size_t i = 0; i <= key.size(); ++i) {
        if (i < key.size() && key[i] != '\\' && key[i] != '/')
            continue;
        if (i - start > k_max_level_length)
            return invalid_name;
        if (i > start)
            out->levels.emplace_back(key.substr(start, i - start));
        start = i + 1;
    }
    return ok;
}

// The statements of a connection's reads and writes, kept prepared while it
// is open: a run asks for a handful of values, each through the same few
// queries, and on a store this size preparing a query costs more than
// running it. A statement handed back is reset, so it holds no read of the
// store open. Emptied before the connection closes.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    // A statement for sql (the same text, by its address) not in use now;
    // prepared when there is none. Null, with the error in *rc, when it
    // cannot be prepared.
    sqlite3_stmt* take(sqlite3* db, const char* sql, int* rc)
    {
        for (Entry& e : m_entries)
            if (!e.in_use && e.sql == sql && e.db == db) {
                e.in_use = true;
                *rc = SQLITE_OK;
                return e.stmt;
            }
        sqlite3_stmt* stmt = nullptr;
        *rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (*rc != SQLITE_OK || !stmt)
            return stmt;
        m_entries.push_back({db, sql, stmt, true});
        return stmt;
    }
    void give_back(sqlite3_stmt* stmt)
    {
        for (Entry& e : m_entries)
            if (e.stmt == stmt) {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
                e.in_use = false;
                return;
            }
        sqlite3_finalize(stmt);
    }
    void clear()
    {
        for (const Entry& e : m_entries)
            sqlite3_finalize(e.stmt);
        m_entries.clear();
    }

private:
    struct Entry {
        sqlite3* db;
        const char* sql;
        sqlite3_stmt* stmt;
        bool in_use;
    };
    std::vector<Entry> m_entries;
};

// One statement, finalized (or handed back to its cache) when it goes out
// of scope. Texts are bound as SQLite copies of the caller's bytes; an
// empty text or blob stays empty, never NULL (SQLite binds a null pointer
// as NULL).
class Statement {
public:
    Statement(sqlite3* db, const char* sql, bool* damage = nullptr) : m_db(db), m_damage(damage)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
        if (m_rc != SQLITE_OK)
            warn("cannot prepare statement: %s", sqlite3_errmsg(db));
    }
    Statement(StatementCache& cache, sqlite3* db, const char* sql, bool* damage)
        : m_db(db), m_damage(damage), m_cache(&cache)
    {
        m_stmt = cache.take(db, sql, &m_rc);
        if (m_rc != SQLITE_OK)
            warn("cannot prepare statement: %s", sqlite3_errmsg(db));
    }
    ~Statement()
    {
        if (m_cache && m_stmt)
            m_cache->give_back(m_stmt);
        else
            sqlite3_finalize(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK || m_rc == SQLITE_ROW || m_rc == SQLITE_DONE; }
    void bind(int i, std::int64_t v)
    {
        if (ok())
            m_rc = sqlite3_bind_int64(m_stmt, i, v);
    }
    void bind_text(int i, std::string_view v)
    {
        if (ok())
            m_rc = sqlite3_bind_text(m_stmt, i, v.empty() ? "" : v.data(), int(v.size()), SQLITE_TRANSIENT);
    }
    void bind_blob(int i, std::string_view v)
    {
        if (ok())
            m_rc = sqlite3_bind_blob(m_stmt, i, v.empty() ? "" : v.data(), int(v.size()), SQLITE_TRANSIENT);
    }
    // True while a row is there; ok() tells afterwards whether all went well.
    bool step()
    {
        if (!ok())
            return false;
        m_rc = sqlite3_step(m_stmt);
        if (m_rc != SQLITE_ROW && m_rc != SQLITE_DONE) {
            warn("statement failed: %s", sqlite3_errmsg(m_db));
            if (m_damage && ((m_rc & 0xff) == SQLITE_CORRUPT || (m_rc & 0xff) == SQLITE_NOTADB))
                *m_damage = true;
        }
        return m_rc == SQLITE_ROW;
    }
    // Ready for another use with new parameters.
    void reset()
    {
        if (!ok())
            return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    bool is_null(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
    std::int64_t int_at(int i) const { return sqlite3_column_int64(m_stmt, i); }
    std::string text_at(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return p ? std::string(p, size_t(sqlite3_column_bytes(m_stmt, i))) : std::string();
    }
    std::string blob_at(int i) const
    {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return p ? std::string(p, size_t(sqlite3_column_bytes(m_stmt, i))) : std::string();
    }

private:
    sqlite3* m_db;
    bool* m_damage;  // set when the statement finds pages that do not hold together
    StatementCache* m_cache = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

bool exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        warn("%s: %s", sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// A transaction, rolled back unless committed. Writers take the write lock
// at BEGIN, as the Qt store's do.
class Transaction {
public:
    enum Kind { read, write };
    Transaction(sqlite3* db, Kind kind) : m_db(db)
    {
        m_open = sqlite3_exec(db, kind == write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!m_open)
            warn("statement failed: %s", sqlite3_errmsg(db));
    }
    ~Transaction()
    {
        if (m_open && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool is_open() const { return m_open; }
    bool commit()
    {
        if (!m_open || sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        m_open = false;
        return true;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

std::string folder_of(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        char cwd[PATH_MAX];
        absolute = std::string(::getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + path;
    }
    const size_t slash = absolute.rfind('/');
    return slash == 0 ? "/" : absolute.substr(0, slash);
}

bool make_folders(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

// The store file made with mode 0600 before SQLite opens it (SQLite gives
// the -wal and -shm files the store's mode); a link in its place is not
// followed here.
void prepare_file(const std::string& path)
{
    make_folders(folder_of(path));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, 0600);
    ::close(fd);
}

bool stands(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The use of the store, counted in the "-users" file beside it exactly as
// the Qt store's UseMarker counts it: the number of uses that began and did
// not end cleanly, and the store file's identity as the last clean end left
// it, "open" while in use, or "due" after damage. Byte 0 is locked while
// the file is read and changed, byte 1 held shared for the use's life. A
// use that owes the whole check (which only the main program makes)
// changes nothing in the file.
class UseMarker {
public:
    explicit UseMarker(std::string store) : m_store(std::move(store))
    {
        m_fd = ::open(marker_path().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0)
            return;
        if (!lock(0, F_WRLCK, true)) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        const State s = read_state();
        const bool alone = lock(1, F_WRLCK, false);
        const bool due = alone ? (!s.valid || s.count != 0 || s.mark != identity()) : (!s.valid || s.mark != "open");
        lock(1, F_RDLCK, true);
        if (!due)
            enter(alone, s);
        lock(0, F_UNLCK, false);
    }
    ~UseMarker()
    {
        if (m_fd < 0)
            return;
        if (m_entered && lock(0, F_WRLCK, true)) {
            State s = read_state();
            s.count = s.count > 0 ? s.count - 1 : 0;
            if (!s.valid || m_damaged)
                s.mark = "due";
            else if (s.count == 0 && s.mark == "open" && lock(1, F_WRLCK, false))
                s.mark = identity();
            write_state(s);
        }
        ::close(m_fd);
    }
    UseMarker(const UseMarker&) = delete;
    UseMarker& operator=(const UseMarker&) = delete;

    // A store laid out just now has no page to doubt.
    void checked()
    {
        if (m_fd < 0)
            m_fd = ::open(marker_path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0 || m_entered || !lock(0, F_WRLCK, true))
            return;
        const State s = read_state();
        enter(lock(1, F_WRLCK, false), s);
        lock(1, F_RDLCK, true);
        lock(0, F_UNLCK, false);
    }

    // A statement found damage: the main program's next start checks every page.
    void damaged() { m_damaged = true; }

    // Whether this use counts in the file: false when the store owes the
    // whole check.
    bool entered() const { return m_entered; }

private:
    struct State {
        bool valid = false;
        long long count = 0;
        std::string mark;
    };

    std::string marker_path() const { return m_store + "-users"; }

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

    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

    // "COUNT MARK", surrounding white space ignored.
    State read_state()
    {
        char buf[256];
        const ssize_t n = ::pread(m_fd, buf, sizeof buf - 1, 0);
        State s;
        if (n <= 0)
            return s;
        std::string_view text(buf, size_t(n));
        while (!text.empty() && is_space(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && is_space(text.back()))
            text.remove_suffix(1);
        const size_t space = text.find(' ');
        if (space == std::string_view::npos || text.find(' ', space + 1) != std::string_view::npos)
            return s;
        const std::string count(text.substr(0, space));
        char* end = nullptr;
        errno = 0;
        s.count = std::strtoll(count.c_str(), &end, 10);
        s.valid = !count.empty() && !is_space(count.front()) && end == count.c_str() + count.size() && errno == 0 &&
                  s.count >= 0;
        s.mark = std::string(text.substr(space + 1));
        return s;
    }

    void write_state(const State& s)
    {
        const std::string text = std::to_string(s.count) + ' ' + s.mark + '\n';
        if (::pwrite(m_fd, text.data(), text.size(), 0) != ssize_t(text.size()) ||
            ::ftruncate(m_fd, off_t(text.size())) != 0)
            warn("cannot note the use of %s", m_store.c_str());
    }

    std::string identity() const
    {
        struct stat st {};
        if (::stat(m_store.c_str(), &st) != 0)
            return "none";
        return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ':' +
               std::to_string(static_cast<unsigned long long>(st.st_ino)) + ':' +
               std::to_string(static_cast<long long>(st.st_size)) + ':' +
               std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + '.' +
               std::to_string(static_cast<long long>(st.st_mtim.tv_nsec));
    }

    std::string m_store;
    int m_fd = -1;
    bool m_entered = false;
    bool m_damaged = false;
};

}  // namespace

int wait_ms()
{
    const char* v = std::getenv("JACKETEER_REGISTRY_WAIT_MS");
    if (!v || !*v)
        return k_default_wait_ms;
    // A number as the Qt programs read one: white space around it allowed.
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(v, &end, 10);
    while (end && *end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r' || *end == '\f' || *end == '\v'))
        ++end;
    if (end == v || *end != '\0' || errno != 0 || ms < 0 || ms > INT_MAX)
        return k_default_wait_ms;
    return int(ms);
}

struct Store::Impl {
    std::string path;
    std::unique_ptr<UseMarker> marker;  // ended after the connection: the last close writes the store
    sqlite3* db = nullptr;
    bool read_only = false;
    int no_follow = SQLITE_OPEN_NOFOLLOW;
    bool out_of_space = false;
    bool set_read_only = false;
    bool store_stood = true;
    bool wal_stood = true;
    bool shm_stood = true;
    std::chrono::steady_clock::time_point opening;
    int open_wait_ms = 0;

    bool saw_damage = false;
    // The store stays open for reading: SQLite could open it for reading only.
    bool readable_only = false;
    StatementCache statements;

    ~Impl()
    {
        close();
        if (saw_damage && marker)
            marker->damaged();
        marker.reset();
    }

    void close()
    {
        statements.clear();
        sqlite3_close(db);
        db = nullptr;
    }

    int wait_left_ms() const
    {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opening).count();
        return int(std::max<long long>(0, open_wait_ms - spent));
    }

    bool open();
    bool open_store(bool* laid_out);
    bool fail_with_db();
    bool run_with_retry(const char* sql);
    void remove_what_opening_made();
    void open_unchanging();

    // Id of the key, 0 when missing; nullopt on a failure. Inside a transaction.
    std::optional<std::int64_t> find_key(const KeyPath& path);
    // Id of the key, made with every missing level above it; nullopt on a
    // failure. Inside a write transaction.
    std::optional<std::int64_t> make_key(const KeyPath& path);
    bool upsert(std::int64_t key_id, std::string_view name, int type, std::string_view bytes, std::int64_t number);
    int set(Root root, std::string_view key, std::string_view name, int type, std::string_view bytes,
            std::int64_t number);
};

bool Store::Impl::run_with_retry(const char* sql)
{
    for (;;) {
        sqlite3_busy_timeout(db, wait_left_ms());
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            break;
        if (wait_left_ms() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    warn("%s: %s", sql, sqlite3_errmsg(db));
    return false;
}

bool Store::Impl::fail_with_db()
{
    const int rc = sqlite3_extended_errcode(db);
    if ((rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC))
        out_of_space = true;
    if (read_only)
        readable_only = true;
    return false;
}

bool Store::Impl::open()
{
    bool laid_out = false;
    open_wait_ms = wait_ms();
    opening = std::chrono::steady_clock::now();
    const bool opened = open_store(&laid_out);
    if (db)
        sqlite3_busy_timeout(db, k_busy_timeout_ms);
    if (!opened)
        return false;
    marker = std::make_unique<UseMarker>(path);
    if (laid_out)
        marker->checked();
    return true;
}

bool Store::Impl::open_store(bool* laid_out)
{
    store_stood = stands(path);
    wal_stood = stands(path + "-wal");
    shm_stood = stands(path + "-shm");
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        return false;  // a folder, or no regular file
    // No store is made through a link that names nothing; SQLite follows no
    // link put in the store's place meanwhile.
    no_follow = SQLITE_OPEN_NOFOLLOW;
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
        if (!exists) {
            warn("%s is a link to nothing; no store is made where it points", path.c_str());
            return false;
        }
        no_follow = 0;
    }
    // Set read-only on purpose, or in a folder its user may not add to.
    if (exists && !(info.st_mode & S_IWUSR)) {
        set_read_only = true;
        return false;
    }
    struct stat shm {};
    if (exists && ::stat((path + "-shm").c_str(), &shm) != 0 && ::access(folder_of(path).c_str(), W_OK | X_OK) != 0 &&
        errno == EACCES) {
        set_read_only = true;
        return false;
    }
    prepare_file(path);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | no_follow,
                        nullptr) != SQLITE_OK) {
        warn("cannot open %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        return false;
    }
    read_only = sqlite3_db_readonly(db, "main") == 1;
    sqlite3_busy_timeout(db, wait_left_ms());
    if (!exec(db, "PRAGMA cache_size=-16384")) {
        const int rc = sqlite3_extended_errcode(db) & 0xff;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            return fail_with_db();
    }
    if (!read_only && (!run_with_retry("PRAGMA journal_mode=WAL") || !run_with_retry("PRAGMA synchronous=NORMAL")))
        return fail_with_db();

    int version = 0;
    bool foreign = false;
    sqlite3_busy_timeout(db, wait_left_ms());
    {
        Transaction tx(db, Transaction::read);
        if (!tx.is_open())
            return fail_with_db();
        Statement st(db, "PRAGMA user_version");
        if (st.step())
            version = int(st.int_at(0));
        if (!st.ok())
            return fail_with_db();
        // A database of another program: never lay our tables into it.
        Statement other(db, "SELECT 1 FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"
                            " AND name NOT IN ('reg_key', 'reg_key_by_name', 'reg_value') LIMIT 1");
        foreign = other.step();
        if (!other.ok())
            return fail_with_db();
    }
    if (version > k_schema_version) {
        warn("%s has a newer layout (%d) than this program knows", path.c_str(), version);
        return false;
    }
    if (version == k_schema_version) {
        readable_only = read_only;
        return !read_only;
    }
    if (foreign)
        return false;
    if (read_only) {
        readable_only = true;
        return false;
    }

    sqlite3_busy_timeout(db, wait_left_ms());
    Transaction tx(db, Transaction::write);
    if (!tx.is_open())
        return fail_with_db();
    for (const char* sql : k_schema)
        if (!exec(db, sql))
            return fail_with_db();
    if (!exec(db, "PRAGMA user_version=1") || !tx.commit())
        return fail_with_db();
    *laid_out = true;
    return true;
}

// After a failed open: the -wal and -shm files that this open made go again
// (the -wal only while empty, for a store that stood before), and the store
// file when this open made it and nothing could be written to it; nothing
// while another process uses them.
void Store::Impl::remove_what_opening_made()
{
    if (shm_stood)
        return;
    const std::string wal = path + "-wal";
    const std::string shm = path + "-shm";
    const int fd = ::open(shm.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = k_shm_in_use_byte;
        fl.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            ::close(fd);
            return;
        }
    } else if (errno != ENOENT) {
        return;
    }
    struct stat st {};
    const auto regular = [&st](const std::string& file) {
        return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    if (!wal_stood && regular(wal) && (st.st_size == 0 || !store_stood))
        ::unlink(wal.c_str());
    if (fd >= 0) {
        ::unlink(shm.c_str());
        ::close(fd);
    }
    if (!store_stood && regular(path) && st.st_size == 0)
        ::unlink(path.c_str());
}

// A store that cannot be written (its mode, its folder, a full disk) is read
// as a file nothing changes, while its last writer left every change in it
// (no -wal with content): no lock, no -wal or -shm is made. Writes fail.
void Store::Impl::open_unchanging()
{
    close();
    struct stat wal {};
    if (::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0)
        return;
    std::string uri = "file:";
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | no_follow,
                        nullptr) != SQLITE_OK) {
        close();
        return;
    }
    read_only = true;
    int version = -1;
    {
        Statement st(db, "PRAGMA user_version");
        if (st.step() && st.ok())
            version = int(st.int_at(0));
    }
    if (version != k_schema_version)
        close();
}

std::optional<std::int64_t> Store::Impl::find_key(const KeyPath& path)
{
    std::int64_t id = path.root;
    Statement q(statements, db, "SELECT id FROM reg_key WHERE parent = ?1 AND folded = ?2", &saw_damage);
    for (const std::string& level : path.levels) {
        q.reset();
        q.bind(1, id);
        q.bind_text(2, folded(level));
        const bool row = q.step();
        if (!q.ok())
            return std::nullopt;
        if (!row)
            return 0;
        id = q.int_at(0);
    }
    return id;
}

std::optional<std::int64_t> Store::Impl::make_key(const KeyPath& path)
{
    std::int64_t id = path.root;
    Statement find(statements, db, "SELECT id FROM reg_key WHERE parent = ?1 AND folded = ?2", &saw_damage);
    std::optional<Statement> insert;
    for (const std::string& level : path.levels) {
        find.reset();
        find.bind(1, id);
        find.bind_text(2, folded(level));
        const bool row = find.step();
        if (!find.ok())
            return std::nullopt;
        if (row) {
            id = find.int_at(0);
            continue;
        }
        if (!insert)
            insert.emplace(statements, db, "INSERT INTO reg_key(parent, name, folded) VALUES (?1, ?2, ?3)",
                           &saw_damage);
        insert->reset();
        insert->bind(1, id);
        insert->bind_text(2, level);
        insert->bind_text(3, folded(level));
        insert->step();
        if (!insert->ok())
            return std::nullopt;
        id = sqlite3_last_insert_rowid(db);
    }
    return id;
}

bool Store::Impl::upsert(std::int64_t key_id, std::string_view name, int type, std::string_view bytes,
                         std::int64_t number)
{
    // An existing value keeps its place in the creation order and its spelling.
    Statement q(statements, db,
                "INSERT INTO reg_value(key_id, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
                " ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
                &saw_damage);
    q.bind(1, key_id);
    q.bind_text(2, name);
    q.bind_text(3, folded(name));
    q.bind(4, type);
    if (type == type_text || type == type_expand_text)
        q.bind_text(5, bytes);
    else if (type == type_number)
        q.bind(5, number);
    else
        q.bind_blob(5, bytes);
    q.step();
    return q.ok();
}

Store::Store(const std::string& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    if (!d->open() && !(d->readable_only && d->db)) {
        d->close();
        d->remove_what_opening_made();
        if (d->set_read_only || d->out_of_space)
            d->open_unchanging();
    }
}

Store::~Store() = default;

bool Store::is_open() const
{
    return d->db != nullptr;
}

bool Store::ready_for_writes()
{
    if (!d->db || d->read_only || d->readable_only || !d->marker || !d->marker->entered())
        return false;
    sqlite3_busy_timeout(d->db, 0);
    const int rc = sqlite3_exec(d->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(d->db, k_busy_timeout_ms);
    if (rc != SQLITE_OK)
        return false;
    sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return true;
}

int Store::create_key(Root root, std::string_view key)
{
    KeyPath path;
    if (const int status = check_path(root, key, &path); status != ok)
        return status;
    if (!d->db)
        return store_failed;
    Transaction tx(d->db, Transaction::write);
    if (!tx.is_open() || !d->make_key(path))
        return store_failed;
    return tx.commit() ? ok : store_failed;
}

int Store::write_texts(Root root, std::string_view key, std::initializer_list<NamedText> texts)
{
    KeyPath path;
    if (const int status = check_path(root, key, &path); status != ok)
        return status;
    for (const NamedText& text : texts)
        if (!is_ascii_name(text.name))
            return invalid_name;
    if (!d->db)
        return store_failed;
    Transaction tx(d->db, Transaction::write);
    if (!tx.is_open())
        return store_failed;
    const std::optional<std::int64_t> id = d->make_key(path);
    if (!id)
        return store_failed;
    for (const NamedText& text : texts)
        if (!d->upsert(*id, text.name, type_text, text.utf8, 0))
            return store_failed;
    return tx.commit() ? ok : store_failed;
}

int Store::Impl::set(Root root, std::string_view key, std::string_view name, int type, std::string_view bytes,
                     std::int64_t number)
{
    KeyPath kp;
    if (const int status = check_path(root, key, &kp, name); status != ok)
        return status;
    if (!db)
        return store_failed;
    Transaction tx(db, Transaction::write);
    if (!tx.is_open())
        return store_failed;
    const std::optional<std::int64_t> id = find_key(kp);
    if (!id)
        return store_failed;
    if (*id == 0)
        return not_found;
    if (!upsert(*id, name, type, bytes, number))
        return store_failed;
    return tx.commit() ? ok : store_failed;
}

int Store::set_text(Root root, std::string_view key, std::string_view name, std::string_view utf8, int type)
{
    if (type != type_text && type != type_expand_text)
        return invalid_data;
    return d->set(root, key, name, type, utf8, 0);
}

int Store::set_number(Root root, std::string_view key, std::string_view name, std::int32_t number)
{
    return d->set(root, key, name, type_number, {}, number);
}

int Store::set_data(Root root, std::string_view key, std::string_view name, int type, std::string_view bytes)
{
    if (type == type_text || type == type_expand_text || type == type_number)
        return invalid_data;
    return d->set(root, key, name, type, bytes, 0);
}

int Store::query_value(Root root, std::string_view key, std::string_view name, Value* out)
{
    KeyPath kp;
    if (const int status = check_path(root, key, &kp, name); status != ok)
        return status;
    if (!d->db)
        return store_failed;
    Transaction tx(d->db, Transaction::read);
    if (!tx.is_open())
        return store_failed;
    const std::optional<std::int64_t> id = d->find_key(kp);
    if (!id)
        return store_failed;
    if (*id == 0)
        return not_found;
    Statement q(d->statements, d->db, "SELECT type, data FROM reg_value WHERE key_id = ?1 AND folded = ?2",
                &d->saw_damage);
    q.bind(1, *id);
    q.bind_text(2, folded(name));
    const bool row = q.step();
    if (!q.ok())
        return store_failed;
    if (!row)
        return not_found;
    if (out) {
        out->type = int(q.int_at(0));
        out->bytes.clear();
        out->number = 0;
        if (out->type == type_text || out->type == type_expand_text)
            out->bytes = q.text_at(1);
        else if (out->type == type_number)
            out->number = std::int32_t(q.int_at(1));
        else
            out->bytes = q.blob_at(1);
    }
    return ok;
}

int Store::delete_value(Root root, std::string_view key, std::string_view name)
{
    KeyPath kp;
    if (const int status = check_path(root, key, &kp, name); status != ok)
        return status;
    if (!d->db)
        return store_failed;
    Transaction tx(d->db, Transaction::write);
    if (!tx.is_open())
        return store_failed;
    const std::optional<std::int64_t> id = d->find_key(kp);
    if (!id)
        return store_failed;
    if (*id == 0)
        return not_found;
    Statement q(d->statements, d->db, "DELETE FROM reg_value WHERE key_id = ?1 AND folded = ?2", &d->saw_damage);
    q.bind(1, *id);
    q.bind_text(2, folded(name));
    q.step();
    if (!q.ok())
        return store_failed;
    if (sqlite3_changes(d->db) == 0)
        return not_found;
    return tx.commit() ? ok : store_failed;
}

}  // namespace lite
