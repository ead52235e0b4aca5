#pragma once
// The registry: a tree of keys holding named values under three roots, kept
// in one SQLite file per user that all three programs share. One short
// transaction per operation, WAL and a busy timeout, so one program can poll
// while another writes. A read is a single statement and never takes the
// write lock; a write takes it at its start. Each store keeps its prepared
// statements for its life.
//
// Key and value names match without regard to case and keep the spelling
// they were created with. A value is a text (type 1), a 32-bit number
// (type 4) or raw data of another type, which the classic helpers refuse to
// read.
//
// Key paths: levels separated by "\" or "/", relative to the root. Leading
// and trailing separators and empty levels are ignored, so "\A\\B\" is
// "A\B". The empty path names the root itself: it always exists and can hold
// values, but it cannot be deleted (delete_key and delete_key_tree answer
// invalid_name rather than wiping a whole root). A level longer than 255
// characters, or any name holding a NUL, is invalid_name.
//
// Durability: synchronous=NORMAL in WAL mode, so a crash of the program never
// loses a committed value; a power cut may lose the last few.
//
// Failures: every operation tells "not found" (not_found) from "could not
// answer" (store_failed). A caller that deletes or rebuilds something because
// a value is missing must act on not_found only: a store held by another
// writer, or a damaged one, is no proof that anything is missing.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace registry {

enum Root : std::uint32_t {
    classes_root = 0x80000000u,
    current_user = 0x80000001u,
    local_machine = 0x80000002u,
};

enum Type : int {
    type_text = 1,         // QString
    type_expand_text = 2,  // QString
    type_binary = 3,       // QByteArray
    type_number = 4,       // qint32
};

// Status numbers in the style of the platform API: 0 is success.
enum Status : int {
    ok = 0,
    not_found = 2,        // key or value missing
    access_denied = 5,    // delete_key on a key that still has subkeys
    invalid_root = 6,     // a root number other than the three above
    invalid_data = 87,    // data that does not fit the type (type 4 out of range)
    invalid_name = 161,   // empty or malformed key path
    store_failed = 1021,  // the database could not be opened or written
    no_more_items = 259,
};

// Why a store cannot be used, as far as opening it and check() can tell.
enum class Health {
    usable,
    locked,          // another process kept the write lock past the wait
    not_a_database,  // the file is no SQLite database, or not one of ours
    newer_layout,    // written by a newer program with a layout this one does not know
    damaged,         // an SQLite database whose pages do not hold together
    read_only,       // the file or its folder cannot be written
    cannot_open,     // a folder stands at the path, a file stands where a folder should, no rights
    disk_full,       // the disk has no room for SQLite's files beside the store: open for reading only
};

// A short plain-language reason for a health other than usable ("is in use
// by another program"), to follow the store's path in a message.
QString health_text(Health health);

// How long a use of the store waits for another process that holds it, in
// milliseconds: opening it, whatever journal the other process left it in,
// and the start-up's check. JACKETEER_REGISTRY_WAIT_MS when it holds a
// number (tests use a short wait), otherwise ten seconds.
int wait_ms();

// Parses "HKCU", "HKLM", "HKCR" and the long forms (HKEY_CURRENT_USER ...);
// false when the text names no root.
bool parse_root(const QString& text, Root* out);
QString root_name(Root root);  // "HKCU", "HKLM", "HKCR"

// One key of a tree read by Store::tree(): its root, its path below the root
// in the spelling its levels were created with ("" for the root itself) and
// its values in creation order.
struct TreeValue {
    QString name;
    int type = 0;
    QVariant data;  // as query_value() gives it
};
struct TreeKey {
    Root root = current_user;
    QString path;
    QList<TreeValue> values;
    // tree_rows() only: how many values each_value gives for this key, so
    // that a caller printing keys in order knows when a key is complete.
    qsizetype value_count = 0;
};
struct TreeStart {
    Root root;
    QString key;
};

// One value of a tree as the store holds it, for a program that goes
// through many (jreg's dump): the views are valid during the call only.
struct TreeRow {
    qsizetype key = 0;    // the place of its key in the keys tree_rows() answers
    QByteArrayView name;  // in UTF-8
    int type = 0;
    QByteArrayView bytes;  // types 1 and 2: the text in UTF-8; other types but 4: the data
    qint32 number = 0;     // type 4
};

}  // namespace registry

Q_DECLARE_TYPEINFO(registry::TreeValue, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(registry::TreeKey, Q_RELOCATABLE_TYPE);

namespace registry {

class Store {
public:
    // Opens (creating when needed) the store at path; the file gets mode 0600.
    explicit Store(const QString& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The store of folders::registry_path(); reopened when that path changes,
    // which ends the previous Store: do not keep the reference across such a
    // change. A store that failed to open is tried again at most once a
    // second, so a program whose store is broken is not slowed down by an
    // attempt at every call.
    static Store& global();

    // The room for the pages this store keeps in memory, in KiB (16 MiB
    // unless set). A program that goes through the store once, like jreg,
    // keeps few: a page read once is not wanted again, and every page kept
    // is fresh memory that costs more to touch than to read the page anew.
    void set_page_cache_kib(int kib);

    bool is_open() const;
    QString path() const;

    // What opening found: usable, or why the store is not open (a store
    // that SQLite could open for reading only stays open for reading, and
    // so does one on a full disk).
    Health health() const;

    // health_text() of a health, followed by what opening found out about it
    // when it is the health opening found ("cannot be opened: registry.db
    // is a link to /x, which does not exist").
    QString reason(Health health) const;

    // Whether the store can be read whole and written now: the write lock
    // is taken and given back at once, waiting at most wait_ms for another
    // process's write, and every page is read when the last use of the store
    // did not end cleanly, the file was changed by another writer since, or
    // SQLite found damage before. Writes nothing to the store.
    Health check(int wait_ms);

    // How many times check() has read every page in this process.
    static int whole_checks_run();

    // How many reads (query_value, key_exists, subkeys, value_names, tree,
    // tree_rows) the stores of this process have begun.
    static int reads_run();
    // For tests: the read whose number reads_run() reaches with it fails as
    // a store that stops answering part way does (store_failed); 0 fails
    // none.
    static void fail_read_number(int number);

    // Creates the key and every missing level above it; an existing key is
    // left as it is.
    int create_key(Root root, const QString& key);
    bool key_exists(Root root, const QString& key);

    // Writes a value under an existing key; never creates the key.
    // data: QString for types 1 and 2, qint32 for 4, QByteArray otherwise.
    int set_value(Root root, const QString& key, const QString& name, int type, const QVariant& data);

    // Reads a value: status 0 with its type and data, or not_found.
    int query_value(Root root, const QString& key, const QString& name, int* type, QVariant* data);

    int delete_value(Root root, const QString& key, const QString& name);

    // Deletes one key that has no subkeys (not_found when missing, 5 when it
    // still has subkeys).
    int delete_key(Root root, const QString& key);

    // Deletes the key with everything below it, in one transaction.
    int delete_key_tree(Root root, const QString& key);

    // The system's account of why the last write of this store failed with
    // store_failed ("No space left on device"); empty after a write that did
    // not fail so, or when none told why.
    QString write_failure() const;

    // Names of the direct subkeys and of the values of a key, in creation order.
    QStringList subkeys(Root root, const QString& key);
    QStringList value_names(Root root, const QString& key);

    // Each start's key and every key below it, a key before its subkeys and
    // subkeys in creation order, read together as the store stood at one
    // moment. ok, or not_found when a start's key is missing (*out is then
    // left as it was), or the status of the first failure.
    int tree(const QList<TreeStart>& starts, QList<TreeKey>* out);

    // The same read with the values not kept: *keys gets the keys with no
    // values but with their value_count, each of them before any of its
    // values comes, and each value goes to each_value with the place of its
    // key, in creation order (the values of different keys interleaved). On
    // a failure *keys and each_value may have had part of the tree.
    int tree_rows(const QList<TreeStart>& starts, QList<TreeKey>* keys,
                  const std::function<void(const TreeRow&)>& each_value);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace registry
