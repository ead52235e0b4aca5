// The record run's peer: a program without Qt that does only what the
// updater's run at every start does to the store, through SQLite's C API
// with the store's journal settings (WAL, synchronous=NORMAL, the busy
// wait): the key "Software\Tessaly\SHARED\Updater" under the machine root
// made where it is missing and its two values written, in one transaction,
// on a store laid out already. Usage: record_peer STORE
// With "varevu" after the store, what Varevu's run at every start does: the
// main program's version read first (a main program too old for it, or none,
// sends Varevu down its other road), then the record written under
// "Software\Tessaly\Jacketeer\Varevu" alike.

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

long long key_below(sqlite3* db, long long parent, const char* name, const char* folded)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM reg_key WHERE parent = ?1 AND folded = ?2", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, parent);
    sqlite3_bind_text(st, 2, folded, -1, SQLITE_STATIC);
    long long id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (id != 0)
        return id;
    sqlite3_prepare_v2(db, "INSERT INTO reg_key(parent, name, folded) VALUES (?1, ?2, ?3)", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, parent);
    sqlite3_bind_text(st, 2, name, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, folded, -1, SQLITE_STATIC);
    id = sqlite3_step(st) == SQLITE_DONE ? sqlite3_last_insert_rowid(db) : 0;
    sqlite3_finalize(st);
    return id;
}

// The key below parent named by folded, 0 when there is none.
long long existing_key(sqlite3* db, long long parent, const char* folded)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM reg_key WHERE parent = ?1 AND folded = ?2", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, parent);
    sqlite3_bind_text(st, 2, folded, -1, SQLITE_STATIC);
    const long long id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return id;
}

// Whether the main program's record holds a version, read as Varevu reads
// it: outside the record's transaction.
bool main_version_recorded(sqlite3* db)
{
    long long id = 3;  // the machine root
    for (const char* folded : {"software", "tessaly", "jacketeer"})
        if ((id = existing_key(db, id, folded)) == 0)
            return false;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, data FROM reg_value WHERE key_id = ?1 AND folded = 'version'", -1, &st,
                       nullptr);
    sqlite3_bind_int64(st, 1, id);
    const bool found =
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1 && sqlite3_column_bytes(st, 1) > 0;
    sqlite3_finalize(st);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool varevu = argc == 3 && std::strcmp(argv[2], "varevu") == 0;
    if (argc != 2 && !varevu)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (varevu && !main_version_recorded(db))
        return 1;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    long long id = 3;  // the machine root
    const char* updater[][2] = {
        {"Software", "software"}, {"Tessaly", "tessaly"}, {"SHARED", "shared"}, {"Updater", "updater"}};
    const char* varevu_levels[][2] = {
        {"Software", "software"}, {"Tessaly", "tessaly"}, {"Jacketeer", "jacketeer"}, {"Varevu", "varevu"}};
    for (const auto& level : varevu ? varevu_levels : updater)
        if ((id = key_below(db, id, level[0], level[1])) == 0)
            return 1;
    const char* values[][3] = {{"installed", "installed", "1"}, {"version", "version", "1.0.0"}};
    for (const auto& value : values) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO reg_value(key_id, name, folded, type, data) VALUES (?1, ?2, ?3, 1, ?4)"
                           " ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
                           -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, id);
        sqlite3_bind_text(st, 2, value[0], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, value[1], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, value[2], -1, SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return 1;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    return sqlite3_close(db) == SQLITE_OK ? 0 : 1;
}
