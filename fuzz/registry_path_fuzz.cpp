// Registry key paths over arbitrary text, through the store: a path that
// creates a key names that key again with the other separator, doubled and
// outer separators and another letter case; a path refused as a name is
// refused by every operation; and the root itself can never be deleted.

#include "fuzz_support.h"

#include "platform/registry_store.h"

#include <QRegularExpression>

#include <cstdint>

using fuzz::check;
using registry::Store;

namespace {

Store* g_store = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString root = fuzz::set_up_root("registry_path_fuzz");
    static Store store(root + "/paths.db");
    g_store = &store;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Short paths: the store's work is the same for long ones, and the
    // parsing is what is under test.
    if (size > 600)
        return 0;
    const QString key = QString::fromUtf8(fuzz::bytes_of(data, size));
    Store& store = *g_store;
    const registry::Root root = registry::current_user;

    const int created = store.create_key(root, key);
    check(created == registry::ok || created == registry::invalid_name);
    if (created == registry::ok) {
        check(store.key_exists(root, key));
        QString other = key;
        for (QChar& c : other)
            c = c == u'\\' ? u'/' : c == u'/' ? u'\\' : c;
        check(store.key_exists(root, other));
        check(store.key_exists(root, "\\" + key + "//"));
        check(store.key_exists(root, key.toCaseFolded()) || key.toCaseFolded().size() != key.size());
        check(store.set_value(root, key, "v", registry::type_text, QString("x")) == registry::ok);
        int type = 0;
        QVariant value;
        check(store.query_value(root, other, "V", &type, &value) == registry::ok && value.toString() == "x");
    } else {
        check(!store.key_exists(root, key));
        check(store.set_value(root, key, "v", registry::type_text, QString("x")) == registry::invalid_name);
        check(store.delete_key_tree(root, key) == registry::invalid_name);
    }
    // Empty, or only separators: the root, which stays.
    if (!key.isEmpty() && key.count(u'\\') + key.count(u'/') == key.size())
        check(store.delete_key_tree(root, key) == registry::invalid_name);
    // Keep the store small, so each input costs the same.
    store.delete_key_tree(root, QString(key).section(QRegularExpression(R"([\\/]+)"), 0, 0, QString::SectionSkipEmpty));
    return 0;
}
