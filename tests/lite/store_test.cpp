// The Qt-free store against the Qt store on one file: what either writes
// the other reads as written, in both directions, and a use by one leaves
// the other's account of clean ends intact.

#include "lite/store.h"
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One value and how each side spells it.
struct LiteValueCase {
    const char* what;
    int type;
    std::string bytes;  // texts and raw data
    std::int32_t number = 0;
};

const std::vector<LiteValueCase>& lite_value_cases()
{
    static const std::vector<LiteValueCase> cases = {
        {"empty text", lite::type_text, ""},
        {"plain text", lite::type_text, "1.0.0"},
        {"text beyond ASCII", lite::type_text, "Zo\xc3\xab \xe2\x82\xac 5"},
        {"expandable text", lite::type_expand_text, "%HOME%/x"},
        {"zero", lite::type_number, "", 0},
        {"smallest number", lite::type_number, "", INT32_MIN},
        {"largest number", lite::type_number, "", INT32_MAX},
        {"empty raw data", lite::type_binary, ""},
        {"raw data with NULs", lite::type_binary, std::string("a\0b\xff", 4)},
        {"raw data of another type", 7, "xyz"},
    };
    return cases;
}

// The value as the Qt store hands it over.
QVariant lite_as_qt(const LiteValueCase& c)
{
    if (c.type == lite::type_text || c.type == lite::type_expand_text)
        return QString::fromUtf8(c.bytes.data(), qsizetype(c.bytes.size()));
    if (c.type == lite::type_number)
        return int(c.number);
    return QByteArray(c.bytes.data(), qsizetype(c.bytes.size()));
}

int lite_set(lite::Store& store, const char* key, const char* name, const LiteValueCase& c)
{
    if (c.type == lite::type_text || c.type == lite::type_expand_text)
        return store.set_text(lite::current_user, key, name, c.bytes, c.type);
    if (c.type == lite::type_number)
        return store.set_number(lite::current_user, key, name, c.number);
    return store.set_data(lite::current_user, key, name, c.type, c.bytes);
}

class LiteStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.path() + "/config/Tessaly/registry.db"; }
    std::string native() const { return QFile::encodeName(path()).toStdString(); }

    QTemporaryDir m_dir;
};

TEST_F(LiteStore, WhatItWritesTheQtStoreReads)
{
    {
        lite::Store lite_store(native());
        ASSERT_TRUE(lite_store.is_open());
        ASSERT_EQ(lite_store.create_key(lite::current_user, "Software\\Tessaly/Lite\\\\Key\\"), lite::ok);
        for (const LiteValueCase& c : lite_value_cases())
            ASSERT_EQ(lite_set(lite_store, "Software\\Tessaly\\Lite\\Key", c.what, c), lite::ok) << c.what;
    }
    registry::Store qt_store(path());
    ASSERT_TRUE(qt_store.is_open());
    EXPECT_EQ(qt_store.health(), registry::Health::usable);
    EXPECT_EQ(qt_store.check(0), registry::Health::usable);
    // The levels keep the spelling they were made with; lookups ignore case.
    EXPECT_EQ(qt_store.subkeys(registry::current_user, "SOFTWARE\\TESSALY"), QStringList{"Lite"});
    QStringList names;
    for (const LiteValueCase& c : lite_value_cases()) {
        SCOPED_TRACE(c.what);
        names << c.what;
        int type = 0;
        QVariant data;
        ASSERT_EQ(qt_store.query_value(registry::current_user, "software\\tessaly\\lite\\key",
                                       QString(c.what).toUpper(), &type, &data),
                  registry::ok);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data.typeId(), lite_as_qt(c).typeId());
        EXPECT_EQ(data, lite_as_qt(c));
    }
    EXPECT_EQ(qt_store.value_names(registry::current_user, "Software\\Tessaly\\Lite\\Key"), names);
}

TEST_F(LiteStore, WhatTheQtStoreWritesItReads)
{
    {
        registry::Store qt_store(path());
        ASSERT_TRUE(qt_store.is_open());
        ASSERT_EQ(qt_store.create_key(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater"), registry::ok);
        for (const LiteValueCase& c : lite_value_cases())
            ASSERT_EQ(qt_store.set_value(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater", c.what, c.type,
                                         lite_as_qt(c)),
                      registry::ok)
                << c.what;
    }
    lite::Store lite_store(native());
    ASSERT_TRUE(lite_store.is_open());
    for (const LiteValueCase& c : lite_value_cases()) {
        SCOPED_TRACE(c.what);
        lite::Value v;
        ASSERT_EQ(lite_store.query_value(lite::local_machine, "/SOFTWARE/tessaly/Shared/updater/", c.what, &v),
                  lite::ok);
        EXPECT_EQ(v.type, c.type);
        EXPECT_EQ(v.bytes, c.type == lite::type_number ? std::string() : c.bytes);
        EXPECT_EQ(v.number, c.number);
    }
    lite::Value v;
    EXPECT_EQ(lite_store.query_value(lite::local_machine, "Software\\Tessaly\\SHARED\\Updater", "absent", &v),
              lite::not_found);
    EXPECT_EQ(lite_store.query_value(lite::local_machine, "Software\\Tessaly\\SHARED\\Absent", "version", &v),
              lite::not_found);
}

// A store held open across many reads and writes (as a transfer holds it)
// reads, each time, what another user of the file wrote since: none of its
// reads keeps the store as it was at an earlier one.
TEST_F(LiteStore, AStoreHeldOpenReadsWhatAnotherWroteSinceItsLastRead)
{
    const char* key = "Software\\Tessaly\\Jacketeer\\Varevu";
    lite::Store held(native());
    ASSERT_TRUE(held.is_open());
    ASSERT_EQ(held.create_key(lite::current_user, key), lite::ok);
    ASSERT_EQ(held.set_text(lite::current_user, key, "server_file", "First"), lite::ok);
    registry::Store other(path());
    ASSERT_TRUE(other.is_open());
    for (const char* text : {"Second", "Third"}) {
        SCOPED_TRACE(text);
        lite::Value v;
        ASSERT_EQ(held.query_value(lite::current_user, key, "server_file", &v), lite::ok);
        ASSERT_EQ(other.set_value(registry::current_user, key, "server_file", lite::type_text, QString(text)),
                  registry::ok);
        ASSERT_EQ(held.query_value(lite::current_user, key, "server_file", &v), lite::ok);
        EXPECT_EQ(v.bytes, text);
    }
    ASSERT_EQ(other.delete_value(registry::current_user, key, "server_file"), registry::ok);
    lite::Value v;
    EXPECT_EQ(held.query_value(lite::current_user, key, "server_file", &v), lite::not_found);
    ASSERT_EQ(held.set_text(lite::current_user, key, "http_success", "True"), lite::ok);
    int type = 0;
    QVariant data;
    ASSERT_EQ(other.query_value(registry::current_user, key, "http_success", &type, &data), registry::ok);
    EXPECT_EQ(data, QVariant(QStringLiteral("True")));
}

// The rows themselves, not only what each side makes of them: a text is
// stored as TEXT and an empty one as an empty TEXT (not NULL), a number as
// INTEGER, raw data as BLOB, and names with their folded forms.
TEST_F(LiteStore, StoresEachValueAsTheQtStoreDoes)
{
    {
        registry::Store qt_store(path());
        ASSERT_EQ(qt_store.create_key(registry::current_user, "Qt"), registry::ok);
        for (const LiteValueCase& c : lite_value_cases())
            ASSERT_EQ(qt_store.set_value(registry::current_user, "Qt", c.what, c.type, lite_as_qt(c)), registry::ok);
    }
    {
        lite::Store lite_store(native());
        ASSERT_EQ(lite_store.create_key(lite::current_user, "Lite"), lite::ok);
        for (const LiteValueCase& c : lite_value_cases())
            ASSERT_EQ(lite_set(lite_store, "Lite", c.what, c), lite::ok);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(native().c_str(), &db), SQLITE_OK);
    const auto rows_of = [db](const char* key) {
        std::vector<std::string> rows;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT v.name || '|' || v.folded || '|' || v.type || '|' || typeof(v.data) || '|' ||"
                           " quote(v.data) || '|' || k.folded FROM reg_value v JOIN reg_key k ON k.id = v.key_id"
                           " WHERE k.name = ?1 ORDER BY v.id",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return rows;
    };
    std::vector<std::string> from_qt = rows_of("Qt");
    for (std::string& row : from_qt)
        row.replace(row.size() - 2, 2, "lite");
    const std::vector<std::string> from_lite = rows_of("Lite");
    sqlite3_close(db);
    EXPECT_EQ(from_lite.size(), lite_value_cases().size());
    EXPECT_EQ(from_lite, from_qt);
}

// The record a companion writes, key and values in one go: all of it, or
// (a name refused) nothing, not even the key.
TEST_F(LiteStore, WritesAKeyAndItsTextsTogether)
{
    lite::Store lite_store(native());
    ASSERT_EQ(lite_store.write_texts(lite::local_machine, "Software\\Tessaly\\SHARED\\Varevu",
                                     {{"installed", "1"}, {"version", "2.3.1"}, {"Zo\xc3\xab", "x"}}),
              lite::invalid_name);
    ASSERT_EQ(lite_store.write_texts(lite::local_machine, "Software\\Tessaly\\SHARED\\Updater",
                                     {{"installed", "1"}, {"version", "1.0.0"}}),
              lite::ok);
    // Again over what is there: the same rows.
    ASSERT_EQ(lite_store.write_texts(lite::local_machine, "software\\tessaly\\shared\\updater",
                                     {{"Installed", "1"}, {"Version", "1.0.1"}}),
              lite::ok);
    registry::Store qt_store(path());
    EXPECT_EQ(qt_store.subkeys(registry::local_machine, "Software\\Tessaly\\SHARED"), QStringList{"Updater"});
    EXPECT_EQ(qt_store.value_names(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater"),
              (QStringList{"installed", "version"}));
    int type = 0;
    QVariant data;
    ASSERT_EQ(
        qt_store.query_value(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater", "version", &type, &data),
        registry::ok);
    EXPECT_EQ(type, registry::type_text);
    EXPECT_EQ(data, QVariant(QString("1.0.1")));
}

// A value written again keeps its first spelling and its place among the
// key's values, whichever side wrote it first.
TEST_F(LiteStore, AValueWrittenAgainKeepsItsSpellingAndPlace)
{
    {
        registry::Store qt_store(path());
        ASSERT_EQ(qt_store.create_key(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater"), registry::ok);
        ASSERT_EQ(qt_store.set_value(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater", "Installed",
                                     registry::type_text, QString("0")),
                  registry::ok);
        ASSERT_EQ(qt_store.set_value(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater", "Version",
                                     registry::type_number, 3),
                  registry::ok);
    }
    {
        lite::Store lite_store(native());
        // Made again: the existing key is left as it is.
        ASSERT_EQ(lite_store.create_key(lite::local_machine, "software\\tessaly\\shared\\updater"), lite::ok);
        ASSERT_EQ(lite_store.set_text(lite::local_machine, "Software\\Tessaly\\SHARED\\Updater", "version", "1.0.0"),
                  lite::ok);
        ASSERT_EQ(lite_store.set_text(lite::local_machine, "Software\\Tessaly\\SHARED\\Updater", "installed", "1"),
                  lite::ok);
    }
    registry::Store qt_store(path());
    EXPECT_EQ(qt_store.subkeys(registry::local_machine, "Software\\Tessaly\\SHARED"), QStringList{"Updater"});
    EXPECT_EQ(qt_store.value_names(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater"),
              (QStringList{"Installed", "Version"}));
    int type = 0;
    QVariant data;
    ASSERT_EQ(
        qt_store.query_value(registry::local_machine, "Software\\Tessaly\\SHARED\\Updater", "Version", &type, &data),
        registry::ok);
    EXPECT_EQ(type, registry::type_text);
    EXPECT_EQ(data, QVariant(QString("1.0.0")));
}

// The same answers for the same faults as the Qt store's.
TEST_F(LiteStore, RefusesWhatTheQtStoreRefuses)
{
    lite::Store lite_store(native());
    ASSERT_TRUE(lite_store.is_open());
    const std::string too_long(256, 'x');
    const std::string longest(255, 'x');
    EXPECT_EQ(lite_store.create_key(static_cast<lite::Root>(7), "K"), lite::invalid_root);
    EXPECT_EQ(lite_store.create_key(lite::current_user, "A\\" + too_long), lite::invalid_name);
    EXPECT_EQ(lite_store.create_key(lite::current_user, std::string("A\0B", 3)), lite::invalid_name);
    EXPECT_EQ(lite_store.create_key(lite::current_user, "A\\" + longest), lite::ok);
    EXPECT_EQ(lite_store.set_text(lite::current_user, "Missing", "v", "x"), lite::not_found);
    EXPECT_EQ(lite_store.set_text(lite::current_user, "A", std::string("v\0w", 3), "x"), lite::invalid_name);
    EXPECT_EQ(lite_store.set_text(lite::current_user, "A", "v", "x", lite::type_number), lite::invalid_data);
    EXPECT_EQ(lite_store.set_data(lite::current_user, "A", "v", lite::type_text, "x"), lite::invalid_data);
    EXPECT_EQ(lite_store.delete_value(lite::current_user, "A", "v"), lite::not_found);
    // A name the Qt store would fold by Unicode's rules is refused, never
    // matched another way.
    EXPECT_EQ(lite_store.create_key(lite::current_user, "Zo\xc3\xab"), lite::invalid_name);
    EXPECT_EQ(lite_store.set_text(lite::current_user, "A", "\xc3\x89t\xc3\xa9", "x"), lite::invalid_name);
    // A key deeper than the Qt store finds in one statement.
    std::string deep;
    QString deep_qt;
    for (int i = 0; i < 20; ++i) {
        deep += "L" + std::to_string(i) + "\\";
        deep_qt += QString("l%1/").arg(i);
    }
    ASSERT_EQ(lite_store.create_key(lite::current_user, deep), lite::ok);
    ASSERT_EQ(lite_store.set_number(lite::current_user, deep, "n", 42), lite::ok);
    registry::Store qt_store(path());
    int type = 0;
    QVariant data;
    ASSERT_EQ(qt_store.query_value(registry::current_user, deep_qt, "N", &type, &data), registry::ok);
    EXPECT_EQ(data, QVariant(42));
    EXPECT_EQ(lite_store.delete_value(lite::current_user, deep, "N"), lite::ok);
    EXPECT_EQ(qt_store.query_value(registry::current_user, deep_qt, "n", &type, &data), registry::not_found);
}

// A use by the companion counts in and out of the "-users" file as the Qt
// store's own: after it, the main program's next start owes no reading of
// every page, alone or beside a Qt use that was open at the time.
TEST_F(LiteStore, AUseLeavesTheCleanEndsAccountIntact)
{
    {
        registry::Store qt_store(path());
        ASSERT_EQ(qt_store.check(0), registry::Health::usable);
    }
    const auto whole_check_after = [&](const std::function<void()>& between) {
        {
            registry::Store qt_store(path());
            EXPECT_EQ(qt_store.check(0), registry::Health::usable);
        }
        between();
        const int before = registry::Store::whole_checks_run();
        registry::Store qt_store(path());
        EXPECT_EQ(qt_store.check(0), registry::Health::usable);
        return registry::Store::whole_checks_run() - before;
    };
    const auto lite_write = [&] {
        lite::Store lite_store(native());
        ASSERT_EQ(lite_store.create_key(lite::local_machine, "Software\\Tessaly\\SHARED\\Updater"), lite::ok);
        ASSERT_EQ(lite_store.set_text(lite::local_machine, "Software\\Tessaly\\SHARED\\Updater", "installed", "1"),
                  lite::ok);
    };
    EXPECT_EQ(whole_check_after(lite_write), 0);
    EXPECT_EQ(whole_check_after([&] {
                  registry::Store qt_store(path());
                  lite_write();
              }),
              0);
    EXPECT_EQ(whole_check_after([&] {
                  auto lite_store = std::make_unique<lite::Store>(native());
                  registry::Store qt_store(path());
                  lite_store.reset();
              }),
              0);
    // The account still tells a change the two did not make.
    EXPECT_EQ(whole_check_after([&] {
                  sqlite3* db = nullptr;
                  ASSERT_EQ(sqlite3_open(native().c_str(), &db), SQLITE_OK);
                  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS reg_other(x)", nullptr, nullptr, nullptr);
                  sqlite3_exec(db, "DROP TABLE reg_other", nullptr, nullptr, nullptr);
                  sqlite3_close(db);
              }),
              1);
}

// A new store laid out by the companion is the Qt store's, mode 0600, in
// WAL; a database of another program gets no tables of ours.
TEST_F(LiteStore, LaysOutANewStoreAsTheQtStoreDoes)
{
    {
        lite::Store lite_store(native());
        ASSERT_TRUE(lite_store.is_open());
    }
    struct stat st {};
    ASSERT_EQ(::stat(native().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(native().c_str(), &db), SQLITE_OK);
    std::string journal;
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0];
        return 0;
        },
        &journal, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(journal, "wal");
    {
        registry::Store qt_store(path());
        EXPECT_EQ(qt_store.health(), registry::Health::usable);
        EXPECT_EQ(qt_store.check(0), registry::Health::usable);
        EXPECT_EQ(qt_store.create_key(registry::classes_root, ".jpg"), registry::ok);
    }

    const std::string other = QFile::encodeName(m_dir.path() + "/other.db").toStdString();
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    {
        lite::Store lite_store(other);
        EXPECT_FALSE(lite_store.is_open());
        EXPECT_EQ(lite_store.create_key(lite::current_user, "K"), lite::store_failed);
    }
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    int tables = 0;
    sqlite3_exec(
        db, "SELECT count(*) FROM sqlite_master",
        [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
        },
        &tables, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(tables, 1);
}

// A store whose mode forbids writing is read, never written, as by the Qt
// store.
TEST_F(LiteStore, AReadOnlyStoreIsReadAndNotWritten)
{
    {
        registry::Store qt_store(path());
        ASSERT_EQ(qt_store.create_key(registry::current_user, "K"), registry::ok);
        ASSERT_EQ(qt_store.set_value(registry::current_user, "K", "v", registry::type_text, QString("x")),
                  registry::ok);
    }
    ASSERT_EQ(::chmod(native().c_str(), 0400), 0);
    lite::Store lite_store(native());
    lite::Value v;
    EXPECT_EQ(lite_store.query_value(lite::current_user, "K", "v", &v), lite::ok);
    EXPECT_EQ(v.bytes, "x");
    EXPECT_EQ(lite_store.set_text(lite::current_user, "K", "v", "y"), lite::store_failed);
    EXPECT_EQ(lite_store.create_key(lite::current_user, "K2"), lite::store_failed);
    struct stat st {};
    EXPECT_NE(::stat((native() + "-shm").c_str(), &st), 0);
    ::chmod(native().c_str(), 0600);
}

}  // namespace

// The road without Qt takes a store only as the Qt check would pass it
// without a look at every page and without a wait: left cleanly, and held
// by no other writer at this moment.
TEST_F(LiteStore, IsReadyForWritesOnlyWhenTheQtCheckWouldPassItAtOnce)
{
    {
        registry::Store qt_store(path());
        ASSERT_EQ(qt_store.check(0), registry::Health::usable);
    }
    {
        lite::Store lite_store(native());
        EXPECT_TRUE(lite_store.ready_for_writes());
    }
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(native().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            lite::Store lite_store(native());
            EXPECT_FALSE(lite_store.ready_for_writes()) << "held by another writer";
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    // A change the two did not make leaves the whole check due.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(native().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS reg_other(x)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "DROP TABLE reg_other", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    {
        lite::Store lite_store(native());
        EXPECT_FALSE(lite_store.ready_for_writes()) << "owes the whole check";
    }
    {
        registry::Store qt_store(path());
        ASSERT_EQ(qt_store.check(0), registry::Health::usable);
    }
    lite::Store lite_store(native());
    EXPECT_TRUE(lite_store.ready_for_writes()) << "checked again";
}
