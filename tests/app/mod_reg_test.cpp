/*
 * Exercises the registry helpers by calling them and reading the result back, either through the
 * helpers or straight from registry::Store. The first test runs a table: a Case is a list of
 * Steps, and a switch turns a Step into one call plus its check, so the steps of a case build on
 * one another in the store that a new TempRoot gives. The later tests are written out, as they
 * compare roots, catch log lines or break the store. The TempRoot stands before the first helper
 * call, because the helpers work on one process-wide store.
 */
#include "app/log.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "support/temp_root.h"
#include "support/variant_compare.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

namespace {

// One call of the helpers and what it must answer.
//   create, set, delete_value, delete_tree: the call itself (type for set)
//   raw:    a value of any type written straight into the store
//   get:    reg_get_value must give expect (invalid, QString or int, exactly)
//   status: reg_get_value_status with out holding "held" before the call;
//           must answer status and leave out equal to expect
//   exists / missing: the key is there / is not
//   text:   reg_get_text must give expect
enum class Op { create, set, raw, delete_value, delete_tree, get, status, exists, missing, text };

// Steps are filled by position, so a row that needs expect must also fill value and type on the
// way: in {Op::get, key, "n", {}, 0, 42} the {} and the 0 are placeholders that a get does not
// read. A new field belongs at the end, or the existing rows shift.
struct Step {
    Op op;
    QString key;
    // An empty name is also a real one, that of the key's default value, so a value step that
    // leaves it out addresses that value.
    QString name = {};
    QVariant value = {};
    // A set step without a type writes text, as {Op::set, key, "n", 7} does to store "7".
    int type = REG_SZ;
    QVariant expect = {};
    // Zero means the value was found; a status step for a missing value or one of another type has
    // to give its own number.
    int status = 0;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
};

// An invalid QVariant, which is how reg_get_value reports an absent value. It differs from
// QString(""), the answer for a stored empty text.
const QVariant none;
// Put into the out argument before a status call. A row that expects held again proves that a
// failed read left the caller's variable untouched.
const QVariant held = QString("held");

TEST(ModReg, ClassicOperationsAnswerAsTheTableSays)
{
    // Four levels deep, while a case starts with an empty store, so one create step must make the
    // parents as well.
    const QString key = "Software\\Tessaly\\Jacketeer\\Main";
    const QString long_level(255, u'n');
    // The number rows pin the conversion for REG_DWORD: " -17 " gives -17, 2.5 gives 2 and 3.5
    // gives 4 because halves go to the even neighbour, and true gives -1. The largest value
    // accepted is 2147483647; one more, qlonglong(1) << 31 = 2147483648, writes nothing. The
    // refused writes follow a good one, so reading 5 afterwards shows that they neither changed
    // nor removed it.
    const Case cases[] = {
        {"a text reads back exactly, with no terminator",
         {{Op::create, key},
          {Op::set, key, "bottom", QString("True")},
          {Op::get, key, "bottom", {}, 0, QString("True")},
          {Op::text, key, "bottom", {}, 0, QString("True")}}},
        {"an empty text is an empty text, not a missing value",
         {{Op::create, key},
          {Op::set, key, "empty", QString("")},
          {Op::get, key, "empty", {}, 0, QString("")},
          {Op::status, key, "empty", {}, 0, QString(""), 0}}},
        {"a missing value reads as nothing",
         {{Op::create, key},
          {Op::get, key, "absent", {}, 0, none},
          {Op::status, key, "absent", {}, 0, held, registry::not_found},
          {Op::text, key, "absent", {}, 0, QString("")}}},
        {"a value under a missing key reads as nothing",
         {{Op::get, "Software\\Nowhere", "v", {}, 0, none},
          {Op::status, "Software\\Nowhere", "v", {}, 0, held, registry::not_found}}},
        {"an expandable text reads as absent with status -1",
         {{Op::create, key},
          {Op::raw, key, "path", QString("%HOME%"), registry::type_expand_text},
          {Op::get, key, "path", {}, 0, none},
          {Op::status, key, "path", {}, 0, held, -1}}},
        {"raw bytes read as absent with status -1",
         {{Op::create, key},
          {Op::raw, key, "blob", QByteArray("\x01\x02"), registry::type_binary},
          {Op::get, key, "blob", {}, 0, none},
          {Op::status, key, "blob", {}, 0, held, -1},
          {Op::text, key, "blob", {}, 0, QString("")}}},
        {"set under a missing key changes nothing until the key is created",
         {{Op::set, key, "v", QString("x")},
          {Op::missing, "Software"},
          {Op::get, key, "v", {}, 0, none},
          {Op::create, key},
          {Op::set, key, "v", QString("x")},
          {Op::get, key, "v", {}, 0, QString("x")}}},
        {"create three levels below a root where only the first exists",
         {{Op::create, "Software"},
          {Op::create, "Software\\Tessaly\\Jacketeer\\Main"},
          {Op::exists, "Software\\Tessaly"},
          {Op::exists, "Software\\Tessaly\\Jacketeer"},
          {Op::exists, "Software\\Tessaly\\Jacketeer\\Main"}}},
        {"creating an existing key leaves its values",
         {{Op::create, key},
          {Op::set, key, "v", QString("kept")},
          {Op::create, key},
          {Op::get, key, "v", {}, 0, QString("kept")}}},
        {"tree delete removes three levels below the key and the key",
         {{Op::create, "Software\\Tessaly\\A\\B\\C"},
          {Op::create, "Software\\Tessaly\\Other"},
          {Op::set, "Software\\Tessaly", "v", QString("stays")},
          {Op::set, "Software\\Tessaly\\A", "v", QString("1")},
          {Op::set, "Software\\Tessaly\\A\\B\\C", "v", QString("3")},
          {Op::delete_tree, "Software\\Tessaly\\A"},
          {Op::missing, "Software\\Tessaly\\A"},
          {Op::missing, "Software\\Tessaly\\A\\B"},
          {Op::missing, "Software\\Tessaly\\A\\B\\C"},
          {Op::get, "Software\\Tessaly\\A\\B\\C", "v", {}, 0, none},
          {Op::exists, "Software\\Tessaly\\Other"},
          {Op::get, "Software\\Tessaly", "v", {}, 0, QString("stays")}}},
        // The classic walk stopped at a subkey name of 255 characters and left
        // the tree half deleted; the whole tree goes here.
        {"tree delete removes a subkey with a 255-character name too",
         {{Op::create, "Software\\T\\" + long_level + "\\Deeper"},
          {Op::create, "Software\\T\\After"},
          {Op::delete_tree, "Software\\T"},
          {Op::missing, "Software\\T"},
          {Op::exists, "Software"}}},
        {"tree delete of a missing key does nothing",
         {{Op::create, key},
          {Op::set, key, "v", QString("x")},
          {Op::delete_tree, key + "\\Missing"},
          {Op::delete_tree, "Nowhere"},
          {Op::exists, key},
          {Op::get, key, "v", {}, 0, QString("x")}}},
        {"key and value names match without regard to case",
         {{Op::create, "Software\\Tessaly"},
          {Op::create, "SOFTWARE\\TESSALY\\jacketeer"},
          {Op::set, "software\\tessaly\\JACKETEER", "Language", QString("English")},
          {Op::get, "Software\\Tessaly\\Jacketeer", "LANGUAGE", {}, 0, QString("English")},
          {Op::set, "Software\\Tessaly\\Jacketeer", "language", QString("Deutsch")},
          {Op::get, "Software\\Tessaly\\Jacketeer", "Language", {}, 0, QString("Deutsch")},
          {Op::delete_value, "SOFTWARE\\tessaly\\Jacketeer", "LanGuage"},
          {Op::get, "Software\\Tessaly\\Jacketeer", "Language", {}, 0, none},
          {Op::delete_tree, "software\\TESSALY"},
          {Op::missing, "Software\\Tessaly"}}},
        {"deleting a value keeps the key and its other values",
         {{Op::create, key},
          {Op::set, key, "a", QString("1")},
          {Op::set, key, "b", QString("2")},
          {Op::delete_value, key, "a"},
          {Op::get, key, "a", {}, 0, none},
          {Op::get, key, "b", {}, 0, QString("2")},
          {Op::delete_value, key, "a"},
          {Op::delete_value, "Nowhere", "a"}}},
        {"numbers: written with type 4, read back as int",
         {{Op::create, key},
          {Op::set, key, "n", 42, REG_DWORD},
          {Op::get, key, "n", {}, 0, 42},
          {Op::status, key, "n", {}, 0, 42, 0},
          {Op::text, key, "n", {}, 0, QString("42")},
          {Op::set, key, "n", QString(" -17 "), REG_DWORD},
          {Op::get, key, "n", {}, 0, -17},
          {Op::set, key, "n", 2.5, REG_DWORD},
          {Op::get, key, "n", {}, 0, 2},
          {Op::set, key, "n", QString("3.5"), REG_DWORD},
          {Op::get, key, "n", {}, 0, 4},
          {Op::set, key, "n", true, REG_DWORD},
          {Op::get, key, "n", {}, 0, -1},
          {Op::set, key, "n", qlonglong(2147483647), REG_DWORD},
          {Op::get, key, "n", {}, 0, 2147483647}}},
        {"type 4 with a value that does not convert writes nothing",
         {{Op::create, key},
          {Op::set, key, "n", 5, REG_DWORD},
          {Op::set, key, "n", QString("five"), REG_DWORD},
          {Op::set, key, "n", QString(""), REG_DWORD},
          {Op::set, key, "n", qlonglong(1) << 31, REG_DWORD},
          {Op::set, key, "n", 1e12, REG_DWORD},
          {Op::set, key, "n", none, REG_DWORD},
          {Op::get, key, "n", {}, 0, 5},
          {Op::set, key, "m", QString("five"), REG_DWORD},
          {Op::get, key, "m", {}, 0, none}}},
        {"types other than 1 and 4 write nothing",
         {{Op::create, key},
          {Op::set, key, "v", QString("x"), registry::type_expand_text},
          {Op::set, key, "v", QByteArray("x"), registry::type_binary},
          {Op::set, key, "v", QString("x"), 0},
          {Op::get, key, "v", {}, 0, none},
          {Op::status, key, "v", {}, 0, held, registry::not_found}}},
        {"type 1 writes a number or a Boolean as text",
         {{Op::create, key},
          {Op::set, key, "n", 7},
          {Op::get, key, "n", {}, 0, QString("7")},
          {Op::set, key, "b", true},
          {Op::get, key, "b", {}, 0, QString("True")},
          {Op::set, key, "e", none},
          {Op::get, key, "e", {}, 0, QString("")}}},
        {"the empty name is the key's default value",
         {{Op::create, "Classes\\.jkt"},
          {Op::set, "Classes\\.jkt", "", QString("Jacketeer.Cover")},
          {Op::get, "Classes\\.jkt", "", {}, 0, QString("Jacketeer.Cover")},
          {Op::get, "Classes\\.jkt", "other", {}, 0, none}}},
    };

    for (const Case& c : cases) {
        // Made anew per case, so keys left by one case cannot satisfy the next; the row that
        // expects Software to be missing depends on this.
        TempRoot root;
        int index = 0;
        for (const Step& s : c.steps) {
            // The rows share the same few checks, so the trace names the case and the step,
            // counted from 0. A case name must not hold a marker such as %1, because the second
            // arg call would fill that one in place of %2.
            SCOPED_TRACE(QString("%1, step %2").arg(c.what).arg(index++).toStdString());
            switch (s.op) {
            case Op::create:
                // The result is not checked here; the exists, get and status steps that follow
                // show whether the key was made.
                reg_create_key(HKEY_CURRENT_USER, s.key);
                break;
            case Op::set:
                // Some rows hold writes that must be refused, such as "five" as REG_DWORD, so the
                // result is left alone and a later get tells what the store holds.
                reg_set_value(HKEY_CURRENT_USER, s.key, s.name, s.value, s.type);
                break;
            case Op::raw:
                // Goes past reg_set_value, which writes only types 1 and 4, so that the reading
                // helpers can meet other types. The store takes the type before the value, the
                // reverse of the helper. A failure here ends the whole test, not just the case.
                ASSERT_EQ(registry::Store::global().set_value(registry::current_user, s.key, s.name, s.type, s.value),
                          registry::ok);
                break;
            case Op::delete_value:
                // One case deletes "a" a second time and then under a missing key; those calls
                // only have to return.
                reg_delete_value(HKEY_CURRENT_USER, s.key, s.name);
                break;
            case Op::delete_tree:
                reg_delete_key_tree(HKEY_CURRENT_USER, s.key);
                break;
            case Op::get: {
                const QVariant v = reg_get_value(HKEY_CURRENT_USER, s.key, s.name);
                // The type counts as well as the content: after a REG_DWORD write of 42 this
                // expects the int 42, while the text step expects "42".
                EXPECT_TRUE(same(v, s.expect)) << shown(v).toStdString() << " vs " << shown(s.expect).toStdString();
                break;
            }
            case Op::status: {
                QVariant out = held;
                // 0 comes with the value in out. not_found and -1 come with out as it was, the
                // second for a value that exists but is neither text nor number.
                EXPECT_EQ(reg_get_value_status(HKEY_CURRENT_USER, s.key, s.name, out), s.status);
                EXPECT_TRUE(same(out, s.expect)) << shown(out).toStdString() << " vs " << shown(s.expect).toStdString();
                break;
            }
            case Op::exists:
                // Asks the store itself, which names its root registry::current_user where the
                // helpers take HKEY_CURRENT_USER.
                EXPECT_TRUE(registry::Store::global().key_exists(registry::current_user, s.key));
                break;
            case Op::missing:
                EXPECT_FALSE(registry::Store::global().key_exists(registry::current_user, s.key));
                break;
            case Op::text:
                // QString compares null and empty as equal, so a missing value and a stored empty
                // text look the same here; the get and status steps tell them apart.
                EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, s.key, s.name), s.expect.toString());
                break;
            }
        }
    }
}

// Uses one path under three roots, so a helper that mixed up the roots would find the wrong text,
// or find one where none was written.
TEST(ModReg, RootsAreKeptApart)
{
    TempRoot root;
    const QString key = "Software\\Tessaly\\Jacketeer";
    // HKEY_CLASSES_ROOT gets the key but no value, so the empty read further down cannot be put
    // down to a missing key.
    for (const std::uint32_t r : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT})
        reg_create_key(r, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, "version", QString("4.0.0"));
    reg_set_value(HKEY_CURRENT_USER, key, "version", QString("user"));
    EXPECT_EQ(reg_get_value(HKEY_LOCAL_MACHINE, key, "version"), QVariant(QString("4.0.0")));
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, key, "version"), QVariant(QString("user")));
    EXPECT_FALSE(reg_get_value(HKEY_CLASSES_ROOT, key, "version").isValid());
    // Deletes from the top of the path in one root; the same path in HKEY_LOCAL_MACHINE must keep
    // its value.
    reg_delete_key_tree(HKEY_CURRENT_USER, "Software");
    EXPECT_EQ(reg_get_value(HKEY_LOCAL_MACHINE, key, "version"), QVariant(QString("4.0.0")));
}

TEST(ModReg, AnUnknownRootNumberChangesNothing)
{
    TempRoot root;
    reg_create_key(0x80000003u, "Software");
    reg_set_value(0x80000003u, "Software", "v", QString("x"));
    QVariant out = held;
    // Pins just that the answer is not success; which other number comes back is left open.
    EXPECT_NE(reg_get_value_status(0x80000003u, "Software", "v", out), 0);
    EXPECT_EQ(out, held);
    // The empty path stands for the root itself, so an empty list means that the create and set
    // above did not land in the current user's root instead.
    EXPECT_TRUE(registry::Store::global().subkeys(registry::current_user, "").isEmpty());
}

// A write the program relies on never fails without a word: the caller is
// told and the log names the key, the value and why.
TEST(ModReg, AFailedWriteIsToldToTheCallerAndLogged)
{
    TempRoot root;
    const QString key = "Software\\Tessaly\\Jacketeer\\Main";
    // settings is shared by the whole program, so the level is put back at the end. The checks in
    // between are EXPECT, which carry on after a failure; an ASSERT would return before the level
    // and the log sink are restored.
    const auto saved_level = settings.Logging_Level;
    settings.Logging_Level = 1;
    QStringList lines;
    // The lambda fills the local lines by reference, so it must be taken out again before the test
    // returns.
    set_log_sink([&](int, const QString& text) { lines << text; });
    struct Case {
        const char* what;
        bool make_key;
        QVariant value;
        int type;
        bool written;
        QString line;  // empty: none
    } cases[] = {
        {"a text under an existing key", true, QString("1"), REG_SZ, true, ""},
        {"a text under a missing key", false, QString("1"), REG_SZ, false,
         "Could not write the registry value \"top\" under HKCU\\" + key + ": the key does not exist"},
        {"a number that does not convert", true, QString("many"), REG_DWORD, false,
         "Could not write the registry value \"top\" under HKCU\\" + key + ": the value does not fit its type"},
        {"a type the helpers do not write", true, QString("1"), 3, false,
         "Could not write the registry value \"top\" under HKCU\\" + key + ": the value does not fit its type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves make_key alone to decide whether the key exists, and removes the value a former
        // case wrote. lines is cleared afterwards, so nothing logged by the delete counts.
        reg_delete_key_tree(HKEY_CURRENT_USER, "Software");
        lines.clear();
        if (c.make_key)
            EXPECT_TRUE(reg_create_key(HKEY_CURRENT_USER, key));
        // Three signs must agree: a refused write returns false, leaves no value and logs exactly
        // one line, while a good write returns true and logs none.
        EXPECT_EQ(reg_set_value(HKEY_CURRENT_USER, key, "top", c.value, c.type), c.written);
        EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, key, "top").isValid(), c.written);
        EXPECT_EQ(lines, c.line.isEmpty() ? QStringList() : QStringList{c.line});
    }
    // A store that cannot be written: a folder stands where its file goes.
    {
        lines.clear();
        const QString broken = root.root() + "/broken.db";
        QDir().mkpath(broken);
        // The store has been in use until here, so the failures below also rest on it heeding the
        // changed path at the next call.
        qputenv("JACKETEER_REGISTRY", broken.toUtf8());
        EXPECT_FALSE(reg_create_key(HKEY_CURRENT_USER, key));
        EXPECT_FALSE(reg_set_value(HKEY_CURRENT_USER, key, "top", QString("1")));
        // One line for the failed create and one for the failed set.
        EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    }
    set_log_sink({});
    settings.Logging_Level = saved_level;
}

// The request key is made by the first request that needs it: a user whose
// store holds only what the installation wrote can ask for the catalogue.
TEST(ModReg, ARequestValueMakesItsKeyWhenMissing)
{
    TempRoot root;
    // The test proves something only from this state: reg_set_value refuses a missing key, so
    // write_request_value has to make it first.
    ASSERT_FALSE(registry::Store::global().key_exists(registry::current_user, reg_keys::varevu));
    EXPECT_TRUE(varevu::write_request_value("file_type", "list"));
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::varevu, "file_type"), "list");
}

}  // namespace
