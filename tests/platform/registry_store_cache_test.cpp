// The store keeps its prepared statements and the row id of the last key it
// used for the life of its connection. These tests change the store behind
// its back (another store on the same file, a raw SQLite connection that
// alters the layout, a failure and its repair, a re-opened file) and check
// that no kept statement or key id answers from a store that is gone, that
// no read keeps a transaction open, and that the tree read, deep key paths
// and the one-statement enumerations answer as the plain operations do.

#include "platform/registry_store.h"
#include "store_roots.h"
#include "support/temp_root.h"
#include "support/variant_compare.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

using registry::Store;
using registry::TreeKey;
using registry::TreeStart;

// A plain SQLite connection on the store's file: another program's view.
class RawDb {
public:
    explicit RawDb(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 200);
        // A first read, after which the connection knows the store's
        // journal is a write-ahead log.
        number("SELECT count(*) FROM sqlite_master");
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The first column of the first row, -1 when there is none.
    qint64 number(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        qint64 n = -1;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }

    // Whether the write-ahead log could be copied into the store and emptied:
    // it cannot while another connection still reads a snapshot from it.
    bool log_emptied()
    {
        int log = -1;
        int copied = -1;
        const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &copied);
        return rc == SQLITE_OK && log == 0;
    }

private:
    sqlite3* m_db = nullptr;
};

QVariant read(Store& store, registry::Root root, const QString& key, const QString& name, int* status = nullptr)
{
    QVariant data;
    const int s = store.query_value(root, key, name, nullptr, &data);
    if (status)
        *status = s;
    return data;
}

// What a tree read answered, one line per key and per value, for comparing.
QString lines(const QList<TreeKey>& keys)
{
    QStringList out;
    for (const TreeKey& k : keys) {
        out << registry::root_name(k.root) + ":" + k.path;
        for (const registry::TreeValue& v : k.values)
            out << "  " + v.name + "=" + QString::number(v.type) + ":" + shown(v.data);
    }
    return out.join('\n');
}

QString tree_lines(Store& store, const QList<TreeStart>& starts, int* status = nullptr)
{
    QList<TreeKey> keys;
    const int s = store.tree(starts, &keys);
    if (status)
        *status = s;
    return lines(keys);
}

// After any operation, the store holds no transaction open: another
// connection can empty the log at once. A reader that keeps its snapshot
// is caught by the same check (the first row of the table).
TEST(RegistryStoreCache, NoOperationLeavesATransactionOpen)
{
    TempRoot root;
    Store a(root.registry());
    Store b(root.registry());
    ASSERT_EQ(a.create_key(HKCU, "K\\Sub"), registry::ok);
    ASSERT_EQ(a.set_value(HKCU, "K", "v", registry::type_text, QString("x")), registry::ok);
    RawDb raw(root.registry());

    struct Case {
        const char* what;
        std::function<void()> op;
        bool held;  // the operation is meant to keep a snapshot
    };
    RawDb holder(root.registry());
    const Case cases[] =
        {
            {"a raw reader inside BEGIN",
             [&] {
        holder.exec("BEGIN");
        holder.number("SELECT count(*) FROM reg_value");
             },
             true},
            {"get, looked up by path",
             [&] {
        holder.exec("COMMIT");
        EXPECT_EQ(read(a, HKCU, "K", "v"), QVariant("x"));
             },
             false},
               {"get twice, the second by the kept key",
                [&] {
        EXPECT_EQ(read(a, HKCU, "K", "v"), QVariant("x"));
        EXPECT_EQ(read(a, HKCU, "K", "v"), QVariant("x"));
                },
                false},
        {"get of a missing value, by the kept key",
         [&] {
        int s = 0;
        read(a, HKCU, "K", "v");
        read(a, HKCU, "K", "missing", &s);
        EXPECT_EQ(s, registry::not_found);
         },
         false},
        {"get under a missing key",
         [&] {
        int s = 0;
        read(a, HKCU, "Nowhere", "v", &s);
        EXPECT_EQ(s, registry::not_found);
         },
         false},
        {"key_exists", [&] { EXPECT_TRUE(a.key_exists(HKCU, "K\\Sub")); }, false},
        {"value_names",
         [&] {
        EXPECT_EQ(a.value_names(HKCU, "K"), (QStringList{"v", "other"}));
         },
         false},
        {"subkeys", [&] { EXPECT_EQ(a.subkeys(HKCU, "K"), QStringList{"Sub"}); }, false},
        {"tree",
         [&] {
        EXPECT_TRUE(tree_lines(a, {{HKCU, "K"}}).split('\n').contains("HKCU:K\\Sub"));
         },
         false},
        {"tree of a missing key",
         [&] {
        int s = 0;
        tree_lines(a, {{HKCU, "K"}, {HKCU, "Nowhere"}}, &s);
        EXPECT_EQ(s, registry::not_found);
         },
         false},
        {"set under a missing key",
         [&] { EXPECT_EQ(a.set_value(HKCU, "Nowhere", "v", 1, QString("y")), registry::not_found); }, false},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A write of another store first, so that readers read from the log.
        ASSERT_EQ(b.set_value(HKCU, "K", "other", registry::type_number, 1), registry::ok);
        c.op();
        EXPECT_EQ(raw.log_emptied(), !c.held);
    }
}

// Another connection changes the layout (a column, an index, the table
// rebuilt with other data, the table gone and back): the store's kept
// statements follow every change, a failure is a failure and not a missing
// value, and the store works again once the table is back.
TEST(RegistryStoreCache, KeptStatementsFollowLayoutChangesAndRecoverFromFailures)
{
    TempRoot root;
    Store store(root.registry());
    ASSERT_EQ(store.create_key(HKCU, "Software\\K"), registry::ok);
    ASSERT_EQ(store.set_value(HKCU, "Software\\K", "a", registry::type_text, QString("first")), registry::ok);
    RawDb raw(root.registry());

    // Every kind of statement, run once so that it is kept.
    const auto use_all = [&](const QString& a_value, const QString& written) {
        EXPECT_EQ(read(store, HKCU, "Software\\K", "a"), QVariant(a_value));
        EXPECT_EQ(read(store, HKCU, "software\\k", "A"), QVariant(a_value));
        EXPECT_EQ(store.set_value(HKCU, "Software\\K", written, registry::type_number, 7), registry::ok);
        EXPECT_EQ(read(store, HKCU, "Software\\K", written), QVariant(7));
        EXPECT_TRUE(store.value_names(HKCU, "Software\\K").contains(written));
        EXPECT_EQ(store.subkeys(HKCU, "Software"), QStringList{"K"});
        EXPECT_TRUE(tree_lines(store, {{HKCU, "Software"}}).split('\n').contains("  a=1:" + shown(QVariant(a_value))));
        EXPECT_EQ(store.delete_value(HKCU, "Software\\K", written), registry::ok);
    };
    use_all("first", "n0");

    struct Step {
        const char* what;
        const char* sql;
        QString a_value;  // what "a" reads afterwards
    };
    const Step steps[] = {
        {"a column added", "ALTER TABLE reg_value ADD COLUMN note TEXT", "first"},
        {"an index added", "CREATE INDEX reg_value_by_type ON reg_value(type)", "first"},
        {"the table rebuilt with other data",
         "BEGIN;"
         "CREATE TABLE rebuilt(id INTEGER PRIMARY KEY, key_id INTEGER NOT NULL, name TEXT NOT NULL,"
         " folded TEXT NOT NULL, type INTEGER NOT NULL, data, UNIQUE(key_id, folded));"
         "INSERT INTO rebuilt SELECT id, key_id, name, folded, type, 'rebuilt' FROM reg_value;"
         "DROP TABLE reg_value; ALTER TABLE rebuilt RENAME TO reg_value; COMMIT",
         "rebuilt"},
    };
    int n = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(raw.exec(s.sql));
        use_all(s.a_value, QString("n%1").arg(n++));
    }

    // The table gone: every operation fails, none answers "missing".
    ASSERT_TRUE(raw.exec("ALTER TABLE reg_value RENAME TO away"));
    int status = 0;
    read(store, HKCU, "Software\\K", "a", &status);
    EXPECT_EQ(status, registry::store_failed);
    EXPECT_EQ(store.set_value(HKCU, "Software\\K", "b", registry::type_text, QString("lost")), registry::store_failed);
    EXPECT_EQ(store.delete_value(HKCU, "Software\\K", "a"), registry::store_failed);
    EXPECT_TRUE(store.value_names(HKCU, "Software\\K").isEmpty());
    tree_lines(store, {{HKCU, "Software"}}, &status);
    EXPECT_EQ(status, registry::store_failed);
    // The failed write let go of the write lock and of its transaction.
    EXPECT_TRUE(raw.exec("BEGIN IMMEDIATE; ROLLBACK"));
    EXPECT_TRUE(raw.log_emptied());

    ASSERT_TRUE(raw.exec("ALTER TABLE away RENAME TO reg_value"));
    use_all("rebuilt", "n9");
    EXPECT_EQ(raw.number("SELECT count(*) FROM reg_value WHERE name = 'b'"), 0);
}

// The key whose id a store keeps is deleted and made again by another store
// on the same file, with the same row id: the first store reads the new
// key's values, and a write through it after the key is gone writes nothing.
TEST(RegistryStoreCache, AKeyMadeAgainElsewhereIsReadAfresh)
{
    TempRoot root;
    Store a(root.registry());
    Store b(root.registry());
    RawDb raw(root.registry());
    ASSERT_EQ(a.create_key(HKCU, "Software\\K"), registry::ok);
    ASSERT_EQ(a.set_value(HKCU, "Software\\K", "old", registry::type_text, QString("1")), registry::ok);
    ASSERT_EQ(read(a, HKCU, "Software\\K", "old"), QVariant("1"));
    const qint64 id = raw.number("SELECT id FROM reg_key WHERE folded = 'k'");

    // Deleted and made again: the same id, for it was the highest.
    ASSERT_EQ(b.delete_key_tree(HKCU, "Software\\K"), registry::ok);
    ASSERT_EQ(b.create_key(HKCU, "Software\\K"), registry::ok);
    ASSERT_EQ(raw.number("SELECT id FROM reg_key WHERE folded = 'k'"), id);
    ASSERT_EQ(b.set_value(HKCU, "Software\\K", "new", registry::type_text, QString("2")), registry::ok);
    int status = 0;
    read(a, HKCU, "Software\\K", "old", &status);
    EXPECT_EQ(status, registry::not_found);
    EXPECT_EQ(read(a, HKCU, "Software\\K", "new"), QVariant("2"));

    // Made again under another parent with the old id: the path now leads
    // nowhere, and a write to it changes nothing.
    ASSERT_EQ(a.set_value(HKCU, "Software\\K", "kept", registry::type_text, QString("3")), registry::ok);
    ASSERT_EQ(b.delete_key_tree(HKCU, "Software\\K"), registry::ok);
    ASSERT_EQ(b.create_key(HKCU, "Other"), registry::ok);
    ASSERT_EQ(raw.number("SELECT id FROM reg_key WHERE folded = 'other'"), id);
    ASSERT_EQ(b.set_value(HKCU, "Other", "kept", registry::type_text, QString("other's")), registry::ok);
    read(a, HKCU, "Software\\K", "kept", &status);
    EXPECT_EQ(status, registry::not_found);
    EXPECT_EQ(a.set_value(HKCU, "Software\\K", "kept", registry::type_text, QString("lost")), registry::not_found);
    EXPECT_EQ(a.set_value(HKCU, "Software\\K", "fresh", registry::type_text, QString("lost")), registry::not_found);
    EXPECT_EQ(read(b, HKCU, "Other", "kept"), QVariant("other's"));
    EXPECT_EQ(raw.number("SELECT count(*) FROM reg_value WHERE data = 'lost'"), 0);

    // And this store's own tree delete forgets the key as well.
    ASSERT_EQ(a.create_key(HKCU, "Software\\K"), registry::ok);
    ASSERT_EQ(a.set_value(HKCU, "Software\\K", "v", registry::type_text, QString("4")), registry::ok);
    ASSERT_EQ(a.delete_key_tree(HKCU, "Software"), registry::ok);
    EXPECT_EQ(a.set_value(HKCU, "Software\\K", "v", registry::type_text, QString("lost")), registry::not_found);
    read(a, HKCU, "Software\\K", "v", &status);
    EXPECT_EQ(status, registry::not_found);
}

// A store re-opened on a file that another store laid out differently, and
// the process's store following the registry path between two files whose
// keys have the same ids: each answers from its own file.
TEST(RegistryStoreCache, ReopenedStoresAnswerFromTheirOwnFile)
{
    TempRoot root;
    {
        Store s(root.registry());
        ASSERT_EQ(s.create_key(HKCU, "K"), registry::ok);
        ASSERT_EQ(s.set_value(HKCU, "K", "v", registry::type_text, QString("before")), registry::ok);
        ASSERT_EQ(read(s, HKCU, "K", "v"), QVariant("before"));
    }
    for (const QString& suffix : {QString(), QString("-wal"), QString("-shm")})
        QFile::remove(root.registry() + suffix);
    {
        Store s(root.registry());
        ASSERT_EQ(s.create_key(HKCU, "First\\Second"), registry::ok);
        ASSERT_EQ(s.create_key(HKCU, "K"), registry::ok);
        ASSERT_EQ(s.set_value(HKCU, "K", "v", registry::type_text, QString("after")), registry::ok);
    }
    Store s(root.registry());
    EXPECT_EQ(read(s, HKCU, "K", "v"), QVariant("after"));

    Store& first = Store::global();
    ASSERT_EQ(first.path(), root.registry());
    EXPECT_EQ(read(first, HKCU, "K", "v"), QVariant("after"));
    {
        TempRoot other;
        Store& second = Store::global();
        ASSERT_EQ(second.path(), other.registry());
        ASSERT_EQ(second.create_key(HKCU, "First\\Second"), registry::ok);
        ASSERT_EQ(second.create_key(HKCU, "K"), registry::ok);
        ASSERT_EQ(second.set_value(HKCU, "K", "v", registry::type_text, QString("other file")), registry::ok);
        EXPECT_EQ(read(Store::global(), HKCU, "K", "v"), QVariant("other file"));
    }
    EXPECT_EQ(read(Store::global(), HKCU, "K", "v"), QVariant("after"));
}

// Paths deeper than one statement looks up at once go through every
// operation as short ones do, at and around the depths where the lookup is
// split.
TEST(RegistryStoreCache, DeepKeyPathsWorkInEveryOperation)
{
    for (const int depth : {15, 16, 17, 32, 33, 40}) {
        SCOPED_TRACE(depth);
        TempRoot root;
        Store store(root.registry());
        QStringList levels;
        for (int i = 0; i < depth; ++i)
            levels << QString("L%1").arg(i);
        const QString key = levels.join('\\');
        const QString parent = levels.mid(0, depth - 1).join('\\');
        const QString shouted = key.toUpper().replace('\\', '/');

        ASSERT_EQ(store.create_key(HKCU, key), registry::ok);
        EXPECT_TRUE(store.key_exists(HKCU, shouted));
        EXPECT_FALSE(store.key_exists(HKCU, key + "\\Missing"));
        EXPECT_FALSE(store.key_exists(HKCU, "Other\\" + key));
        EXPECT_EQ(store.set_value(HKCU, shouted, "Deep", registry::type_text, QString("down")), registry::ok);
        EXPECT_EQ(store.set_value(HKCU, key, "second", registry::type_number, 2), registry::ok);
        EXPECT_EQ(store.set_value(HKCU, key + "\\Missing", "v", registry::type_text, QString("x")),
                  registry::not_found);
        EXPECT_EQ(read(store, HKCU, key, "deep"), QVariant("down"));
        EXPECT_EQ(read(store, HKCU, shouted, "DEEP"), QVariant("down"));
        EXPECT_EQ(store.value_names(HKCU, shouted), (QStringList{"Deep", "second"}));
        EXPECT_EQ(store.subkeys(HKCU, parent), QStringList{levels.last()});

        QList<TreeKey> keys;
        ASSERT_EQ(store.tree({{HKCU, shouted}}, &keys), registry::ok);
        ASSERT_EQ(keys.size(), 1);
        EXPECT_EQ(keys[0].path, key);
        EXPECT_EQ(keys[0].values.size(), 2);

        EXPECT_EQ(store.delete_value(HKCU, shouted, "deep"), registry::ok);
        EXPECT_EQ(store.delete_value(HKCU, key, "deep"), registry::not_found);
        EXPECT_EQ(store.delete_key(HKCU, parent), registry::access_denied);
        EXPECT_EQ(store.delete_key_tree(HKCU, levels.mid(0, depth / 2).join('/')), registry::ok);
        EXPECT_FALSE(store.key_exists(HKCU, key));
        int status = 0;
        read(store, HKCU, key, "second", &status);
        EXPECT_EQ(status, registry::not_found);
        EXPECT_TRUE(store.key_exists(HKCU, levels.mid(0, depth / 2 - 1).join('\\')));
    }
}

// Store::tree against the order and spelling rules: a key before its
// subkeys, subkeys and values in creation order, the spelling of creation
// whatever the start's spelling, the starts in the order given (overlapping
// ones each whole, more of them than one statement takes), a missing start
// refusing the whole read.
TEST(RegistryStoreCache, TreeReadsKeysAndValuesInOrder)
{
    TempRoot root;
    Store store(root.registry());
    ASSERT_EQ(store.create_key(HKCU, "App\\Beta\\Gamma"), registry::ok);
    ASSERT_EQ(store.create_key(HKCU, "App\\Alpha"), registry::ok);
    ASSERT_EQ(store.create_key(HKCU, "App\\Beta\\Delta"), registry::ok);
    ASSERT_EQ(store.create_key(HKLM, "Machine"), registry::ok);
    // Values of several keys written in turn, one overwritten later.
    ASSERT_EQ(store.set_value(HKCU, "App", "z", registry::type_text, QString("1")), registry::ok);
    ASSERT_EQ(store.set_value(HKCU, "App\\Beta", "b", registry::type_expand_text, QString("%HOME%")), registry::ok);
    ASSERT_EQ(store.set_value(HKCU, "App", "", registry::type_number, -5), registry::ok);
    ASSERT_EQ(store.set_value(HKCU, "App\\Beta\\Delta", "d", registry::type_binary, QByteArray("\x00\x01", 2)),
              registry::ok);
    ASSERT_EQ(store.set_value(HKCU, "App", "a", registry::type_text, QString()), registry::ok);
    ASSERT_EQ(store.set_value(HKCU, "App", "Z", registry::type_text, QString("2")), registry::ok);
    ASSERT_EQ(store.set_value(HKLM, "Machine", "m", registry::type_text, QString("lm")), registry::ok);

    const QStringList app = {
        "HKCU:App",
        "  z=1:" + shown(QVariant("2")),
        "  =4:" + shown(QVariant(-5)),
        "  a=1:" + shown(QVariant(QString(""))),
        "HKCU:App\\Beta",
        "  b=2:" + shown(QVariant("%HOME%")),
        "HKCU:App\\Beta\\Gamma",
        "HKCU:App\\Beta\\Delta",
        "  d=3:" + shown(QVariant(QByteArray("\x00\x01", 2))),
        "HKCU:App\\Alpha",
    };
    const QStringList beta = app.mid(4, 5);
    const QStringList machine = {"HKLM:", "HKLM:Machine", "  m=1:" + shown(QVariant("lm"))};
    int status = 0;
    EXPECT_EQ(tree_lines(store, {{HKCU, "/app/"}}, &status), app.join('\n'));
    EXPECT_EQ(tree_lines(store, {{HKCU, "APP\\beta"}}), beta.join('\n'));
    EXPECT_EQ(tree_lines(store, {{HKLM, ""}, {HKCU, "App"}}), (machine + app).join('\n'));
    EXPECT_EQ(tree_lines(store, {{HKCU, "App"}, {HKCU, "App\\Beta"}}), (app + beta).join('\n'));
    EXPECT_EQ(tree_lines(store, {{HKCU, ""}}), (QStringList{"HKCU:"} + app).join('\n'));

    // More starts than one statement takes: all of them, in order.
    QList<TreeStart> many;
    QStringList expected;
    for (int i = 0; i < 37; ++i) {
        const bool alpha = i % 3 == 0;
        many.push_back({HKCU, alpha ? "App\\Alpha" : "App\\Beta"});
        expected += alpha ? QStringList{"HKCU:App\\Alpha"} : beta;
    }
    EXPECT_EQ(tree_lines(store, many, &status), expected.join('\n'));
    EXPECT_EQ(status, registry::ok);

    QList<TreeKey> kept = {TreeKey{HKLM, "kept", {}}};
    EXPECT_EQ(store.tree({{HKCU, "App"}, {HKCU, "App\\Missing"}}, &kept), registry::not_found);
    EXPECT_EQ(store.tree({{HKCU, QString("A") + QChar(u'\0')}}, &kept), registry::invalid_name);
    EXPECT_EQ(store.tree({{registry::Root(7), "App"}}, &kept), registry::invalid_root);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].path, "kept");
}

// Store::tree_rows gives each key with the number of values that will come
// for it, before any of them, so that a caller can print a key as soon as
// its values are all there: for every place of a key (one below two starts
// has two), with the starts spread over several statements.
TEST(RegistryStoreCache, TreeRowsCountTheValuesOfEachKeyFirst)
{
    TempRoot root;
    Store store(root.registry());
    ASSERT_EQ(store.create_key(HKCU, "App\\Beta\\Gamma"), registry::ok);
    ASSERT_EQ(store.create_key(HKCU, "App\\Alpha"), registry::ok);
    // Values of the keys in turn, one overwritten (counted once).
    const struct {
        const char* key;
        const char* name;
    } values[] = {
        {"App\\Beta", "b1"}, {"App", "a1"},       {"App\\Beta\\Gamma", "g1"}, {"App\\Beta", "b2"},
        {"App", "a2"},       {"App\\Beta", "B1"}, {"App\\Beta", "b3"},
    };
    for (const auto& v : values)
        ASSERT_EQ(store.set_value(HKCU, v.key, v.name, registry::type_text, QString(v.name)), registry::ok);
    const std::map<QString, qsizetype> counts = {
        {"App", 2}, {"App\\Beta", 3}, {"App\\Beta\\Gamma", 1}, {"App\\Alpha", 0}};

    QList<TreeStart> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({HKCU, i % 2 == 0 ? "App" : "App\\Beta"});
    const QList<QList<TreeStart>> cases = {
        {{HKCU, "App"}},
        {{HKCU, "App"}, {HKCU, "app\\beta"}},
        many,
    };
    for (const QList<TreeStart>& starts : cases) {
        SCOPED_TRACE(starts.size());
        QList<TreeKey> keys;
        std::vector<qsizetype> counted_first;  // value_count of each place when its first value came
        std::vector<qsizetype> came;
        const int status = store.tree_rows(starts, &keys, [&](const registry::TreeRow& row) {
            ASSERT_LT(row.key, keys.size());
            counted_first.resize(size_t(keys.size()), -1);
            came.resize(size_t(keys.size()), 0);
            if (came[size_t(row.key)]++ == 0)
                counted_first[size_t(row.key)] = keys[row.key].value_count;
        });
        ASSERT_EQ(status, registry::ok);
        came.resize(size_t(keys.size()), 0);
        counted_first.resize(size_t(keys.size()), -1);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i].path.toStdString());
            EXPECT_EQ(keys[i].value_count, counts.at(keys[i].path));
            EXPECT_EQ(came[size_t(i)], counts.at(keys[i].path));
            if (came[size_t(i)] > 0)
                EXPECT_EQ(counted_first[size_t(i)], counts.at(keys[i].path));
        }
    }
}

// A model of the registry beside two stores on one file that take turns at
// random operations on a few keys, so that keys are deleted and made again
// (their ids taken again) while either store may hold them. Every answer of
// either store must be the model's.
TEST(RegistryStoreCache, TwoStoresOnOneFileAnswerAsOne)
{
    TempRoot root;
    Store first(root.registry());
    Store second(root.registry());
    Store* const stores[] = {&first, &second};

    struct Key {
        QString spelling;
        std::vector<std::pair<QString, QString>> values;  // in creation order
    };
    std::map<QString, Key> model;  // by folded path; creation order kept in `order`
    QStringList order;
    const QStringList paths = {"A", "A\\B", "A\\B\\C", "D", "A\\Ä"};
    const QStringList names = {"v", "W", "ä", ""};

    const auto folded_path = [](const QString& p) { return p.toCaseFolded(); };
    const auto spell = [](const QString& p, std::mt19937& r) { return r() % 2 ? p : p.toLower(); };

    std::mt19937 random(18);
    for (int step = 0; step < 3000; ++step) {
        Store& store = *stores[random() % 2];
        const QString& path = paths[int(random() % paths.size())];
        const QString& name = names[int(random() % names.size())];
        const QString key = spell(path, random);
        const QString fkey = folded_path(path);
        const bool exists = model.count(fkey) != 0;
        SCOPED_TRACE(QString("step %1 on %2 %3").arg(step).arg(key, name).toStdString());
        switch (random() % 7) {
        case 0: {  // create (with every level above)
            ASSERT_EQ(store.create_key(HKCU, key), registry::ok);
            // A new level takes the spelling of this call, below the
            // spelling its parent was made with.
            const QStringList levels = key.split('\\');
            QString parent;
            for (int i = 1; i <= levels.size(); ++i) {
                const QString p = folded_path(levels.mid(0, i).join('\\'));
                if (!model.count(p)) {
                    model[p] = Key{i == 1 ? levels[0] : model[parent].spelling + "\\" + levels[i - 1], {}};
                    order << p;
                }
                parent = p;
            }
            break;
        }
        case 1:
        case 2: {  // set
            const QString data = QString("s%1").arg(step);
            const QString spelled = spell(name, random);
            ASSERT_EQ(store.set_value(HKCU, key, spelled, registry::type_text, data),
                      exists ? registry::ok : registry::not_found);
            if (exists) {
                // An overwritten value keeps its place and first spelling.
                auto& values = model[fkey].values;
                auto it = std::find_if(values.begin(), values.end(),
                                       [&](const auto& v) { return v.first.toCaseFolded() == name.toCaseFolded(); });
                if (it == values.end())
                    values.emplace_back(spelled, data);
                else
                    it->second = data;
            }
            break;
        }
        case 3: {  // get
            int status = 0;
            const QVariant got = read(store, HKCU, key, spell(name, random), &status);
            QVariant want;
            if (exists)
                for (const auto& v : model[fkey].values)
                    if (v.first.toCaseFolded() == name.toCaseFolded())
                        want = v.second;
            EXPECT_EQ(status, want.isValid() ? registry::ok : registry::not_found);
            EXPECT_TRUE(same(got, want)) << shown(got).toStdString() << " vs " << shown(want).toStdString();
            break;
        }
        case 4: {  // value names
            QStringList want;
            if (exists)
                for (const auto& v : model[fkey].values)
                    want << v.first;
            EXPECT_EQ(store.value_names(HKCU, key), want);
            break;
        }
        case 5: {  // delete the tree, or now and then one value
            if (random() % 3 == 0) {
                bool found = false;
                if (exists) {
                    auto& values = model[fkey].values;
                    const auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) {
                        return v.first.toCaseFolded() == name.toCaseFolded();
                    });
                    found = it != values.end();
                    if (found)
                        values.erase(it);
                }
                EXPECT_EQ(store.delete_value(HKCU, key, name), found ? registry::ok : registry::not_found);
                break;
            }
            EXPECT_EQ(store.delete_key_tree(HKCU, key), exists ? registry::ok : registry::not_found);
            for (auto it = model.begin(); it != model.end();) {
                if (it->first == fkey || it->first.startsWith(fkey + "\\")) {
                    order.removeAll(it->first);
                    it = model.erase(it);
                } else {
                    ++it;
                }
            }
            break;
        }
        case 6: {  // the whole tree of the root
            QStringList want = {"HKCU:"};
            // Pre-order with subkeys in creation order.
            std::function<void(const QString&)> visit = [&](const QString& parent) {
                for (const QString& k : order) {
                    const qsizetype cut = k.lastIndexOf('\\');
                    if ((cut < 0 ? QString() : k.left(cut)) != parent)
                        continue;
                    want << "HKCU:" + model[k].spelling;
                    for (const auto& v : model[k].values)
                        want << "  " + v.first + "=1:" + shown(QVariant(v.second));
                    visit(k);
                }
            };
            visit(QString());
            EXPECT_EQ(tree_lines(store, {{HKCU, ""}}), want.join('\n'));
            break;
        }
        }
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
