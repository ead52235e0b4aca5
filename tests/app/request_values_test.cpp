// The request values as Varevu reads them: a value that is there, one that
// is not, and a store that cannot answer are three different answers, and a
// read the store could not answer goes to the failed-read handler (Varevu's
// ends the run) instead of passing for a missing value.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/request_values.h"
#include "support/env_guard.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace {

class RequestValuesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override
    {
        varevu::set_failed_read_handler({});
        reset_program_state();
    }

    TempRoot root;
};

TEST_F(RequestValuesTest, PresentAbsentAndFailedReadsAreToldApart)
{
    const QString& key = reg_keys::varevu;
    struct Case {
        const char* name;
        bool store_broken;             // the store path is a folder: nothing can be read
        std::function<void()> before;  // what the store holds
        RegRead read;                  // read_request_value
        QString text;                  // its text when found
        std::optional<QString> value;  // request_value
        QStringList handler_heard;     // names the failed-read handler was given
    };
    const Case cases[] =
        {
            {"a text",
             false,
             [&] {
        reg_create_key(HKEY_CURRENT_USER, key);
        reg_set_value(HKEY_CURRENT_USER, key, "server_file", "Some_Movie");
             },
             RegRead::found,
             "Some_Movie",
             QString("Some_Movie"),
             {}},
            {"an empty text is there",
             false,
             [&] {
        reg_create_key(HKEY_CURRENT_USER, key);
        reg_set_value(HKEY_CURRENT_USER, key, "server_file", "");
             },
             RegRead::found,
             "",
             QString(""),
             {}},
               {"a number reads as its digits",
                false,
                [&] {
        reg_create_key(HKEY_CURRENT_USER, key);
        reg_set_value(HKEY_CURRENT_USER, key, "server_file", 7, REG_DWORD);
                },
                RegRead::found,
                "7",
                QString("7"),
                {}},
        {"raw bytes are no request",
         false,
         [&] {
        reg_create_key(HKEY_CURRENT_USER, key);
        registry::Store::global().set_value(registry::current_user, key, "server_file", registry::type_binary,
                                            QByteArray("\x01\x02", 2));
         },
         RegRead::absent,
         "",
         std::nullopt,
         {}},
        {"the value missing",
         false,
         [&] { reg_create_key(HKEY_CURRENT_USER, key); },
         RegRead::absent,
         "",
         std::nullopt,
         {}},
        {"the key missing", false, [] {}, RegRead::absent, "", std::nullopt, {}},
        {"a store that cannot be read", true, [] {}, RegRead::failed, "", std::nullopt, {"server_file"}},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        TempRoot fresh;
        EnvGuard env;
        if (c.store_broken) {
            const QString folder = fresh.root() + "/a-folder.db";
            QDir().mkpath(folder);
            env.set("JACKETEER_REGISTRY", folder);
        }
        c.before();
        QStringList heard;
        varevu::set_failed_read_handler([&heard](const QString& name) { heard << name; });

        QString text;
        EXPECT_EQ(varevu::read_request_value("server_file", &text), c.read);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(heard.isEmpty()) << "read_request_value answers failed itself";
        EXPECT_EQ(varevu::request_value("server_file"), c.value);
        EXPECT_EQ(heard, c.handler_heard);
        varevu::set_failed_read_handler({});
    }
}

}  // namespace
