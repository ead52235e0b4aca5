#pragma once
// The registry store (platform/registry_store.h) for a program without Qt:
// the same SQLite file, tables, journal (WAL, synchronous=NORMAL), busy
// waits and value encodings, and the same "-users" file beside it that
// tells the main program whether the store was left cleanly, so that what
// one writes the other reads and neither owes the other a whole check.
//
// What it leaves out: names that are not ASCII, which the Qt store matches
// by Unicode case folding that this library does not carry, are refused
// (invalid_name) rather than matched differently; the companions' keys and
// value names are all ASCII. Texts are UTF-8 bytes, passed as they are.
//
// One Store per process and per thread: it has no lock of its own.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace lite {

// The numbers of registry::Root, registry::Type and registry::Status.
enum Root : std::uint32_t {
    classes_root = 0x80000000u,
    current_user = 0x80000001u,
    local_machine = 0x80000002u,
};

enum Type : int {
    type_text = 1,
    type_expand_text = 2,
    type_binary = 3,
    type_number = 4,
};

enum Status : int {
    ok = 0,
    not_found = 2,
    invalid_root = 6,
    invalid_data = 87,
    invalid_name = 161,
    store_failed = 1021,
};

// A value as the store holds it: bytes for texts (UTF-8) and for raw data,
// number for type 4.
struct Value {
    int type = 0;
    std::string bytes;
    std::int32_t number = 0;
};

// How long opening waits for another process that holds the store, in
// milliseconds: JACKETEER_REGISTRY_WAIT_MS when it holds a number,
// otherwise ten seconds.
int wait_ms();

class Store {
public:
    // Opens (creating when needed, mode 0600) the store at path, as the Qt
    // store opens it: a store that can only be read is opened for reading.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool is_open() const;

    // True when the store can be written now without the checks the Qt
    // programs make first: it is open for writing, its last use ended
    // cleanly (it owes no whole check) and no other writer holds it at this
    // moment. Waits for nobody; a program that gets false leaves the store
    // to the Qt side, which checks it, waits and tells the user why.
    bool ready_for_writes();

    // Creates the key and every missing level above it.
    int create_key(Root root, std::string_view key);

    // create_key and a set_text of type 1 for each text, in one
    // transaction: all of it is written, or nothing.
    struct NamedText {
        std::string_view name;
        std::string_view utf8;
    };
    int write_texts(Root root, std::string_view key, std::initializer_list<NamedText> texts);

    // Writes a value under an existing key (never creates the key): a text
    // of type 1 or 2, a number of type 4, raw data of any other type.
    int set_text(Root root, std::string_view key, std::string_view name, std::string_view utf8, int type = type_text);
    int set_number(Root root, std::string_view key, std::string_view name, std::int32_t number);
    int set_data(Root root, std::string_view key, std::string_view name, int type, std::string_view bytes);

    // ok with *out filled, or not_found.
    int query_value(Root root, std::string_view key, std::string_view name, Value* out);

    int delete_value(Root root, std::string_view key, std::string_view name);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace lite
