#include "platform/folders.h"
#include "platform/registry_store.h"
#include "store_roots.h"
#include "support/temp_root.h"
#include "support/variant_compare.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

using registry::Store;

enum class Op { create, exists, set, query, delete_value, delete_key, delete_tree, subkeys, value_names };

// One call on the store and what it must answer. For exists the status is
// 0 (present) or 2 (missing); for query, expect is the data read; for
// subkeys and value_names, expect is the QStringList answered.
struct Step {
    Op op;
    registry::Root root;
    QString key;
    QString name = {};
    int type = 0;
    QVariant data = {};
    int status = registry::ok;
    QVariant expect = {};
};

struct Case {
    const char* what;
    std::vector<Step> steps;
};

mode_t file_mode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

TEST(RegistryStore, OperationsAnswerAsTheTableSays)
{
    const QString long_level(255, u'x');
    const QString too_long_level(256, u'x');
    const Case cases[] = {
        {"text, expandable text, number and bytes keep their type",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "t", 1, QString("True")},
          {Op::set, HKCU, "K", "e", 2, QString("%HOME%")},
          {Op::set, HKCU, "K", "n", 4, -7},
          {Op::set, HKCU, "K", "b", 3, QByteArray("\x00\x01\xff", 3)},
          {Op::query, HKCU, "K", "t", 0, {}, 0, QString("True")},
          {Op::query, HKCU, "K", "e", 0, {}, 0, QString("%HOME%")},
          {Op::query, HKCU, "K", "n", 0, {}, 0, -7},
          {Op::query, HKCU, "K", "b", 0, {}, 0, QByteArray("\x00\x01\xff", 3)}}},
        {"an empty text is present, not missing",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "v", 1, QString()},
          {Op::query, HKCU, "K", "v", 0, {}, 0, QString("")},
          {Op::query, HKCU, "K", "w", 0, {}, registry::not_found}}},
        {"set never creates the key",
         {{Op::set, HKCU, "A\\B", "v", 1, QString("x"), registry::not_found},
          {Op::exists, HKCU, "A", {}, 0, {}, registry::not_found},
          {Op::query, HKCU, "A\\B", "v", 0, {}, registry::not_found}}},
        {"create makes every missing level",
         {{Op::create, HKCU, "Software"},
          {Op::create, HKCU, "Software\\Tessaly\\Jacketeer\\Main"},
          {Op::exists, HKCU, "Software\\Tessaly"},
          {Op::exists, HKCU, "Software\\Tessaly\\Jacketeer"},
          {Op::exists, HKCU, "Software\\Tessaly\\Jacketeer\\Main"}}},
        {"creating an existing key keeps its values",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "v", 1, QString("kept")},
          {Op::create, HKCU, "K"},
          {Op::query, HKCU, "K", "v", 0, {}, 0, QString("kept")}}},
        {"key and value names match without regard to case and keep their spelling",
         {{Op::create, HKCU, "Software\\Tessaly"},
          {Op::create, HKCU, "SOFTWARE\\TESSALY\\Main"},
          {Op::set, HKCU, "software\\tessaly", "Version", 1, QString("4.0.0")},
          {Op::query, HKCU, "SoftWare\\TESSALY", "VERSION", 0, {}, 0, QString("4.0.0")},
          {Op::set, HKCU, "software\\tessaly", "version", 1, QString("4.0.1")},
          {Op::subkeys, HKCU, "Software", {}, 0, {}, 0, QStringList{"Tessaly"}},
          {Op::value_names, HKCU, "Software\\Tessaly", {}, 0, {}, 0, QStringList{"Version"}},
          {Op::query, HKCU, "Software\\Tessaly", "Version", 0, {}, 0, QString("4.0.1")}}},
        {"separators: \\ and /, leading, trailing and doubled ones",
         {{Op::create, HKCU, "\\A//B\\"},
          {Op::exists, HKCU, "A\\B"},
          {Op::set, HKCU, "A/B", "v", 1, QString("x")},
          {Op::query, HKCU, "/A\\\\B/", "v", 0, {}, 0, QString("x")},
          {Op::subkeys, HKCU, "A", {}, 0, {}, 0, QStringList{"B"}}}},
        {"the empty path is the root itself: it holds values and cannot be deleted",
         {{Op::exists, HKCU, ""},
          {Op::create, HKCU, ""},
          {Op::set, HKCU, "", "v", 1, QString("root value")},
          {Op::query, HKCU, "\\", "v", 0, {}, 0, QString("root value")},
          {Op::create, HKCU, "K"},
          {Op::delete_tree, HKCU, "", {}, 0, {}, registry::invalid_name},
          {Op::delete_key, HKCU, "/", {}, 0, {}, registry::invalid_name},
          {Op::exists, HKCU, "K"}}},
        {"the three roots are separate",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "v", 1, QString("user")},
          {Op::exists, HKLM, "K", {}, 0, {}, registry::not_found},
          {Op::create, HKLM, "K"},
          {Op::query, HKLM, "K", "v", 0, {}, registry::not_found},
          {Op::query, HKCU, "K", "v", 0, {}, 0, QString("user")}}},
        {"a root number other than the three is refused",
         {{Op::create, registry::Root(0x80000003u), "K", {}, 0, {}, registry::invalid_root},
          {Op::query, registry::Root(0x80000003u), "K", "v", 0, {}, registry::invalid_root}}},
        {"key levels longer than 255 characters and names holding NUL are refused",
         {{Op::create, HKCU, "A\\" + long_level},
          {Op::exists, HKCU, "A\\" + long_level},
          {Op::create, HKCU, "A\\" + too_long_level, {}, 0, {}, registry::invalid_name},
          {Op::create, HKCU, QString("A\\B") + QChar(u'\0') + "C", {}, 0, {}, registry::invalid_name},
          {Op::set, HKCU, "A", QString("v") + QChar(u'\0'), 1, QString("x"), registry::invalid_name},
          {Op::subkeys, HKCU, "A", {}, 0, {}, 0, QStringList{long_level}}}},
        {"a number outside 32 bits is refused and the old value stays",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "n", 4, 5},
          {Op::set, HKCU, "K", "n", 4, qlonglong(1) << 32, registry::invalid_data},
          {Op::set, HKCU, "K", "n", 4, qlonglong(2147483647) + 1, registry::invalid_data},
          {Op::set, HKCU, "K", "n", 4, qlonglong(-2147483647) - 2, registry::invalid_data},
          {Op::set, HKCU, "K", "n", 4, -(qlonglong(1) << 40), registry::invalid_data},
          {Op::set, HKCU, "K", "n", 4, QString("many"), registry::invalid_data},
          {Op::query, HKCU, "K", "n", 0, {}, 0, 5}}},
        {"overwriting a value may change its type and keeps its place",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "first", 1, QString("1")},
          {Op::set, HKCU, "K", "second", 1, QString("2")},
          {Op::set, HKCU, "K", "FIRST", 4, 1},
          {Op::query, HKCU, "K", "first", 0, {}, 0, 1},
          {Op::value_names, HKCU, "K", {}, 0, {}, 0, QStringList{"first", "second"}}}},
        {"delete value: gone, key stays; a missing one is not_found",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "v", 1, QString("x")},
          {Op::delete_value, HKCU, "k", "V"},
          {Op::query, HKCU, "K", "v", 0, {}, registry::not_found},
          {Op::exists, HKCU, "K"},
          {Op::delete_value, HKCU, "K", "v", 0, {}, registry::not_found},
          {Op::delete_value, HKCU, "Missing", "v", 0, {}, registry::not_found}}},
        {"delete key refuses a key with subkeys",
         {{Op::create, HKCU, "A\\B"},
          {Op::delete_key, HKCU, "A", {}, 0, {}, registry::access_denied},
          {Op::delete_key, HKCU, "A\\B"},
          {Op::delete_key, HKCU, "A"},
          {Op::exists, HKCU, "A", {}, 0, {}, registry::not_found},
          {Op::delete_key, HKCU, "A", {}, 0, {}, registry::not_found}}},
        {"tree delete removes every level and value below, and nothing beside",
         {{Op::create, HKCU, "S\\T\\A\\B\\C"},
          {Op::create, HKCU, "S\\T\\Sibling"},
          {Op::set, HKCU, "S\\T", "v", 1, QString("parent")},
          {Op::set, HKCU, "S\\T\\A", "v", 1, QString("a")},
          {Op::set, HKCU, "S\\T\\A\\B\\C", "v", 4, 3},
          {Op::create, HKCU, "S\\T\\A\\" + long_level + "\\D"},
          {Op::delete_tree, HKCU, "s\\t\\a"},
          {Op::exists, HKCU, "S\\T\\A", {}, 0, {}, registry::not_found},
          {Op::exists, HKCU, "S\\T\\A\\B\\C", {}, 0, {}, registry::not_found},
          {Op::query, HKCU, "S\\T", "v", 0, {}, 0, QString("parent")},
          {Op::subkeys, HKCU, "S\\T", {}, 0, {}, 0, QStringList{"Sibling"}},
          // Recreating the key finds none of the old values or subkeys.
          {Op::create, HKCU, "S\\T\\A"},
          {Op::query, HKCU, "S\\T\\A", "v", 0, {}, registry::not_found},
          {Op::subkeys, HKCU, "S\\T\\A", {}, 0, {}, 0, QStringList{}}}},
        {"tree delete of a missing key changes nothing",
         {{Op::create, HKCU, "K"},
          {Op::set, HKCU, "K", "v", 1, QString("x")},
          {Op::delete_tree, HKCU, "K\\Missing", {}, 0, {}, registry::not_found},
          {Op::delete_tree, HKCU, "Missing\\Deeper", {}, 0, {}, registry::not_found},
          {Op::query, HKCU, "K", "v", 0, {}, 0, QString("x")}}},
        {"subkeys and value names come in creation order",
         {{Op::create, HKCU, "K\\zeta"},
          {Op::create, HKCU, "K\\Alpha"},
          {Op::create, HKCU, "K\\mid"},
          {Op::set, HKCU, "K", "z", 1, QString()},
          {Op::set, HKCU, "K", "", 1, QString("default")},
          {Op::set, HKCU, "K", "a", 1, QString()},
          {Op::subkeys, HKCU, "K", {}, 0, {}, 0, QStringList{"zeta", "Alpha", "mid"}},
          {Op::value_names, HKCU, "K", {}, 0, {}, 0, QStringList{"z", "", "a"}},
          {Op::subkeys, HKCU, "Missing", {}, 0, {}, 0, QStringList{}}}},
        {"texts keep every character, NUL and non-Latin ones included",
         {{Op::create, HKCU, "Ünïcødé\\键"},
          {Op::set, HKCU, "ÜNÏCØDÉ\\键", "Ä", 1, QString("a") + QChar(u'\0') + "b€\r\n"},
          {Op::query, HKCU, "ünïcødé\\键", "ä", 0, {}, 0, QString("a") + QChar(u'\0') + "b€\r\n"}}},
    };

    for (const Case& c : cases) {
        TempRoot root;
        Store store(root.registry());
        ASSERT_TRUE(store.is_open()) << c.what;
        int index = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(QString("%1, step %2").arg(c.what).arg(index++).toStdString());
            switch (s.op) {
            case Op::create:
                EXPECT_EQ(store.create_key(s.root, s.key), s.status);
                break;
            case Op::exists:
                EXPECT_EQ(store.key_exists(s.root, s.key), s.status == registry::ok);
                break;
            case Op::set:
                EXPECT_EQ(store.set_value(s.root, s.key, s.name, s.type, s.data), s.status);
                break;
            case Op::query: {
                int type = -99;
                QVariant data;
                EXPECT_EQ(store.query_value(s.root, s.key, s.name, &type, &data), s.status);
                EXPECT_TRUE(same(data, s.expect))
                    << shown(data).toStdString() << " vs " << shown(s.expect).toStdString();
                break;
            }
            case Op::delete_value:
                EXPECT_EQ(store.delete_value(s.root, s.key, s.name), s.status);
                break;
            case Op::delete_key:
                EXPECT_EQ(store.delete_key(s.root, s.key), s.status);
                break;
            case Op::delete_tree:
                EXPECT_EQ(store.delete_key_tree(s.root, s.key), s.status);
                break;
            case Op::subkeys:
                EXPECT_EQ(store.subkeys(s.root, s.key), s.expect.toStringList());
                break;
            case Op::value_names:
                EXPECT_EQ(store.value_names(s.root, s.key), s.expect.toStringList());
                break;
            }
        }
    }
}

TEST(RegistryStore, NumbersReadBackAsInt)
{
    TempRoot root;
    Store store(root.registry());
    ASSERT_EQ(store.create_key(HKCU, "K"), registry::ok);
    const qint32 numbers[] = {0, 1, -1, 2147483647, -2147483647 - 1};
    for (const qint32 n : numbers) {
        ASSERT_EQ(store.set_value(HKCU, "K", "n", registry::type_number, n), registry::ok);
        int type = 0;
        QVariant data;
        ASSERT_EQ(store.query_value(HKCU, "K", "n", &type, &data), registry::ok);
        EXPECT_EQ(type, registry::type_number);
        EXPECT_EQ(data.typeId(), QMetaType::Int) << n;
        EXPECT_EQ(data.toInt(), n);
    }
}

TEST(RegistryStore, StoreFilesAreReadableByTheirOwnerOnly)
{
    TempRoot root;
    Store store(root.registry());
    ASSERT_TRUE(store.is_open());
    ASSERT_EQ(store.create_key(HKCU, "K"), registry::ok);
    ASSERT_EQ(store.set_value(HKCU, "K", "secret", 1, QString("x")), registry::ok);
    // While the store is open the write-ahead log and its index exist too.
    for (const QString& suffix : {QString(), QString("-wal"), QString("-shm")}) {
        ASSERT_TRUE(QFileInfo::exists(root.registry() + suffix)) << suffix.toStdString();
        EXPECT_EQ(file_mode(root.registry() + suffix), mode_t(0600)) << suffix.toStdString();
    }
}

TEST(RegistryStore, OpeningTightensAStoreFileOthersCouldRead)
{
    TempRoot root;
    {
        Store store(root.registry());
        ASSERT_EQ(store.create_key(HKCU, "K"), registry::ok);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(root.registry()).constData(), 0644), 0);
    Store store(root.registry());
    EXPECT_TRUE(store.key_exists(HKCU, "K"));
    EXPECT_EQ(file_mode(root.registry()), mode_t(0600));
}

// A link in the store's place: the file it names is the user's, its mode
// and bytes stay as they were whatever the store makes of it.
TEST(RegistryStore, OpeningNeverChangesTheFileALinkNames)
{
    TempRoot root;
    const QString users = root.root() + "/users_file.txt";
    root.write("users_file.txt", "not a store");
    ASSERT_EQ(::chmod(QFile::encodeName(users).constData(), 0644), 0);
    QDir().mkpath(QFileInfo(root.registry()).absolutePath());
    ASSERT_TRUE(QFile::link(users, root.registry()));
    {
        Store store(root.registry());
        EXPECT_FALSE(store.is_open());
    }
    EXPECT_EQ(file_mode(users), mode_t(0644));
    QFile f(users);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "not a store");
}

// A link in the store's place that names nothing (a file not there, in a
// folder that is): no store is made where it points, the link stays, and
// the store says it cannot be opened.
TEST(RegistryStore, ALinkToNothingInTheStoresPlaceMakesNoStoreWhereItPoints)
{
    TempRoot root;
    const QString elsewhere = root.root() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QDir().mkpath(QFileInfo(root.registry()).absolutePath());
    ASSERT_TRUE(QFile::link(elsewhere + "/store.db", root.registry()));
    {
        Store store(root.registry());
        EXPECT_FALSE(store.is_open());
        EXPECT_EQ(store.health(), registry::Health::cannot_open);
        EXPECT_NE(store.create_key(HKCU, "K"), registry::ok);
    }
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    EXPECT_EQ(QFileInfo(root.registry()).symLinkTarget(), elsewhere + "/store.db");
}

TEST(RegistryStore, ValuesSurviveReopening)
{
    TempRoot root;
    {
        Store store(root.registry());
        ASSERT_EQ(store.create_key(HKLM, "Software\\Tessaly"), registry::ok);
        ASSERT_EQ(store.set_value(HKLM, "Software\\Tessaly", "installed", 1, QString("1")), registry::ok);
    }
    Store store(root.registry());
    QVariant data;
    EXPECT_EQ(store.query_value(HKLM, "software\\tessaly", "INSTALLED", nullptr, &data), registry::ok);
    EXPECT_EQ(data, QVariant(QString("1")));
}

TEST(RegistryStore, AStoreThatCannotOpenFailsEveryOperation)
{
    TempRoot root;
    // A file standing where the store's folder should be.
    root.write("blocked", "not a folder");
    Store store(root.root() + "/blocked/registry.db");
    EXPECT_FALSE(store.is_open());
    QVariant data("kept");
    EXPECT_EQ(store.create_key(HKCU, "K"), registry::store_failed);
    EXPECT_EQ(store.set_value(HKCU, "K", "v", 1, QString("x")), registry::store_failed);
    EXPECT_EQ(store.query_value(HKCU, "K", "v", nullptr, &data), registry::store_failed);
    EXPECT_EQ(data, QVariant("kept"));
    EXPECT_EQ(store.delete_key_tree(HKCU, "K"), registry::store_failed);
    EXPECT_FALSE(store.key_exists(HKCU, ""));
    EXPECT_TRUE(store.subkeys(HKCU, "").isEmpty());
}

TEST(RegistryStore, GlobalStoreFollowsTheRegistryPath)
{
    TempRoot first;
    Store& a = Store::global();
    EXPECT_EQ(a.path(), first.registry());
    ASSERT_EQ(a.create_key(HKCU, "OnlyInFirst"), registry::ok);
    {
        TempRoot second;
        Store& b = Store::global();
        EXPECT_EQ(b.path(), second.registry());
        EXPECT_FALSE(b.key_exists(HKCU, "OnlyInFirst"));
    }
    EXPECT_EQ(Store::global().path(), first.registry());
    EXPECT_TRUE(Store::global().key_exists(HKCU, "OnlyInFirst"));
}

TEST(RegistryStore, ParsesRootNamesShortAndLong)
{
    struct {
        const char* text;
        bool ok;
        registry::Root root;
    } cases[] = {
        {"HKCU", true, registry::current_user},  {"hkey_current_user", true, registry::current_user},
        {"HKLM", true, registry::local_machine}, {"HKEY_LOCAL_MACHINE", true, registry::local_machine},
        {"hkcr", true, registry::classes_root},  {"HKEY_CLASSES_ROOT", true, registry::classes_root},
        {"HKU", false, registry::current_user},  {"", false, registry::current_user},
    };
    for (const auto& c : cases) {
        registry::Root r = registry::current_user;
        EXPECT_EQ(registry::parse_root(c.text, &r), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r, c.root) << c.text;
            QString name = registry::root_name(r);
            registry::Root back{};
            EXPECT_TRUE(registry::parse_root(name, &back));
            EXPECT_EQ(back, r);
        }
    }
}

// Two processes write and read the same keys at once; neither may lose a
// write or meet a locked database.
TEST(RegistryStore, TwoProcessesInterleaveWritesWithoutLossOrLockFailure)
{
    TempRoot root;
    constexpr int count = 1000;  // per process: 2,000 own values in all
    const QString ready_dir = root.root() + "/ready";
    QProcess a, b;
    a.start(REG_HAMMER_PATH, {root.registry(), "a", "b", QString::number(count), ready_dir});
    b.start(REG_HAMMER_PATH, {root.registry(), "b", "a", QString::number(count), ready_dir});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    const QString err_a = QString::fromUtf8(a.readAllStandardError());
    const QString err_b = QString::fromUtf8(b.readAllStandardError());
    EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(a.exitCode(), 0) << err_a.toStdString();
    EXPECT_EQ(b.exitCode(), 0) << err_b.toStdString();
    EXPECT_FALSE(err_a.contains("locked")) << err_a.toStdString();
    EXPECT_FALSE(err_b.contains("locked")) << err_b.toStdString();

    Store store(root.registry());
    int missing = 0;
    for (const QString& tag : {QString("a"), QString("b")}) {
        for (int i = 0; i < count; ++i) {
            const QString key = QString("Software\\Hammer\\k%1").arg(i % 10);
            QVariant data;
            if (store.query_value(HKCU, key, tag + QString::number(i), nullptr, &data) != registry::ok ||
                data.toString() != QString("%1-%2").arg(tag).arg(i))
                ++missing;
        }
        QVariant counter;
        EXPECT_EQ(store.query_value(HKCU, "Software\\Hammer", tag + "_count", nullptr, &counter), registry::ok);
        EXPECT_EQ(counter, QVariant(count)) << tag.toStdString();
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace

// What a use of the store leaves behind for the next start's check, and
// whether that check reads every page.
enum class Before {
    nothing,          // a store made now
    clean_end,        // the last use ended cleanly
    killed_use,       // the last use ended without closing the store
    killed_beside,    // one use was killed while another ended cleanly after it
    changed_outside,  // after a clean end another writer damaged the pages
    damage_seen,      // a use found damage before it ended cleanly
};

struct WholeCheckCase {
    const char* what;
    Before before;
    bool whole;
    registry::Health health;
};

// Writes enough values that damage past the first page misses the header
// and the layout, and ends cleanly.
void fill_store(const QString& path)
{
    Store store(path);
    ASSERT_EQ(store.create_key(HKCU, "Fill"), registry::ok);
    for (int n = 0; n < 2000; ++n)
        ASSERT_EQ(store.set_value(HKCU, "Fill", QString("v%1").arg(n), 1, QString(40, QChar('x'))), registry::ok);
}

// A process that opens the store, reads from it and dies without closing it.
void use_and_die(const QString& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        auto* store = new Store(path);
        store->key_exists(HKCU, "Fill");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

// Noise over every page but the first, the way a bad copy or a failing disk
// leaves a store.
void scramble_pages(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    ASSERT_GT(size, 8192);
    f.seek(4096);
    f.write(QByteArray(int(size - 4096), '\x5a'));
}

TEST(RegistryStore, EveryPageIsReadOnlyWhenTheLastUseDidNotEndCleanly)
{
    const std::vector<WholeCheckCase> cases = {
        {"a store made now", Before::nothing, false, registry::Health::usable},
        {"a large store after a clean end", Before::clean_end, false, registry::Health::usable},
        {"after a use that was killed", Before::killed_use, true, registry::Health::usable},
        {"a use killed beside one that ended cleanly", Before::killed_beside, true, registry::Health::usable},
        {"pages damaged by another writer after a clean end", Before::changed_outside, true, registry::Health::damaged},
        {"damage found by a use that then ended cleanly", Before::damage_seen, true, registry::Health::damaged},
    };
    for (const WholeCheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        const QString path = root.registry();
        if (c.before != Before::nothing)
            fill_store(path);
        switch (c.before) {
        case Before::nothing:
        case Before::clean_end:
            break;
        case Before::killed_use:
            use_and_die(path);
            break;
        case Before::killed_beside: {
            Store beside(path);
            ASSERT_EQ(beside.check(0), registry::Health::usable);
            use_and_die(path);
            break;
        }
        case Before::changed_outside:
            scramble_pages(path);
            break;
        case Before::damage_seen: {
            scramble_pages(path);
            {
                // The check of this use reads every page (the file changed);
                // the next must too, though the file has not changed since.
                Store seen(path);
                ASSERT_EQ(seen.check(0), registry::Health::damaged);
            }
            break;
        }
        }
        const int before = Store::whole_checks_run();
        Store store(path);
        EXPECT_EQ(store.check(0), c.health);
        EXPECT_EQ(Store::whole_checks_run() - before, c.whole ? 1 : 0);
    }
}

// A whole check that found the store sound is not repeated by the next start.
TEST(RegistryStore, AWholeCheckThatPassedIsNotRepeated)
{
    TempRoot root;
    fill_store(root.registry());
    use_and_die(root.registry());
    {
        Store store(root.registry());
        ASSERT_EQ(store.check(0), registry::Health::usable);
    }
    const int before = Store::whole_checks_run();
    Store store(root.registry());
    EXPECT_EQ(store.check(0), registry::Health::usable);
    EXPECT_EQ(Store::whole_checks_run(), before);
}
