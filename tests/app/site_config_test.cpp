#include "app/site_config.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

namespace {

TEST(SiteConfig, ShippedFileGivesEveryKey)
{
    TempRoot root;  // starts with a copy of the shipped site.ini
    struct Case {
        QString (*read)();
        const char* expected;
    } cases[] = {
        {site_config::settings_key, "7BANJOS"},
        {site_config::main_web_host, "127.0.0.1:8765"},
        {site_config::second_web_host, "127.0.0.1:8766"},
        {site_config::upload_ftp_host, "127.0.0.1:2121"},
        {site_config::upload_ftp_user, "uploads"},
        {site_config::upload_ftp_password, "uploads"},
        {site_config::update_server, "http://127.0.0.1:8765"},
        {site_config::web_site, "http://127.0.0.1:8765/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(), QString::fromLatin1(c.expected));
    EXPECT_EQ(site_config::value("no_such_key", "fallback"), "fallback");
}

TEST(SiteConfig, FollowsTheProgramFolderAndChangesOfTheFile)
{
    {
        TempRoot first;
        first.write("Jacketeer/site.ini", "[Site]\r\nweb_site=http://first.test/\r\n");
        EXPECT_EQ(site_config::web_site(), "http://first.test/");
        // A rewritten file is read again (size and time differ).
        QThread::msleep(20);
        first.write("Jacketeer/site.ini", "[SITE]\r\nWEB_SITE = \"http://second.test/\"\r\n");
        EXPECT_EQ(site_config::web_site(), "http://second.test/");
    }
    TempRoot other;
    QFile::remove(other.program_dir() + "/site.ini");
    EXPECT_EQ(site_config::web_site(), QString());
}

}  // namespace
