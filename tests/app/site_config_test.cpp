/*
 * Checks how settings are read from two ini files, one in the program folder and one in the shared
 * folder, each through its own readers. A test makes a TempRoot, copies, rewrites or removes the
 * files below it and then calls the readers. These take no path, so the answer depends on the root
 * in force and on the file's content at that moment. The later tests also reset the program state
 * before and after each run.
 */
#include "app/site_config.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(SiteConfig, ShippedFileGivesEveryKey)
{
    TempRoot root;
    // QFile::copy refuses to overwrite, so a site.ini already in the folder has to go first or the
    // assertion below would stop the test.
    QFile::remove(root.program_dir() + "/site.ini");
    ASSERT_TRUE(QFile::copy(QString(JK_SOURCE_DIR) + "/data/site.ini", root.program_dir() + "/site.ini"));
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
        {site_config::zizaruri_url, "http://127.0.0.1:8765"},
        {site_config::dvdcoverart_url, "http://127.0.0.1:8765"},
        {site_config::db_user, "jacketeer"},
        {site_config::support_email, "support@tessaly.example"},
        {site_config::postal_address, "12 Mill Lane, Fernwood FW1 2AB"},
        {site_config::system_info_program, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(), QString::fromLatin1(c.expected));
    // The second argument comes back unchanged when the file lacks the key.
    EXPECT_EQ(site_config::value("no_such_key", "fallback"), "fallback");
}

TEST(SiteConfig, TestInstallationsNameOnlyDeadServers)
{
    TempRoot root;
    const QString dead = dead_host();
    struct Case {
        QString (*read)();
        QString expected;
    } cases[] = {
        {site_config::main_web_host, dead},
        {site_config::second_web_host, dead},
        {site_config::upload_ftp_host, dead},
        {site_config::update_server, "http://" + dead},
        {site_config::web_site, "http://" + dead + "/"},
        {site_config::zizaruri_url, "http://" + dead},
        {site_config::dvdcoverart_url, "http://" + dead},
        // The rest as shipped.
        {site_config::settings_key, "7BANJOS"},
        {site_config::upload_ftp_user, "uploads"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(site_config::value("connect_timeout_ms"), "15000");

    // Nothing listens there: a connection is refused at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(dead.section(':', 1).toUShort());
    EXPECT_NE(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // errno has to be looked at before close, which may set it anew.
    EXPECT_EQ(errno, ECONNREFUSED);
    ::close(fd);
}

TEST(SiteConfig, FollowsTheProgramFolderAndChangesOfTheFile)
{
    {
        // The inner block ends this root's life before the next one is made, so the last check
        // runs against a different program folder.
        TempRoot first;
        first.write("Jacketeer/site.ini", "[Site]\r\nweb_site=http://first.test/\r\n");
        EXPECT_EQ(site_config::web_site(), "http://first.test/");
        // A rewritten file is read again (size and time differ).
        QThread::msleep(20);
        // Section and key change case, and the value gains spaces and quotes. The expected address
        // has neither, so names match in either case and the value is stripped.
        first.write("Jacketeer/site.ini", "[SITE]\r\nWEB_SITE = \"http://second.test/\"\r\n");
        EXPECT_EQ(site_config::web_site(), "http://second.test/");
    }
    TempRoot other;
    QFile::remove(other.program_dir() + "/site.ini");
    // With no file in the new folder the result is empty, not the address read under the first
    // root.
    EXPECT_EQ(site_config::web_site(), QString());
}

}  // namespace

namespace {

// Freshen's own site.ini in the shared folder: read apart from the program's.
class SharedSiteConfig : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(SharedSiteConfig, TheShippedFileGivesFreshenItsKeysAndTheProgramsFileKeepsItsOwn)
{
    TempRoot root;
    write_bytes(root.shared_dir() + "/site.ini", read_bytes(QString(JK_SOURCE_DIR) + "/data/shared/site.ini"));
    // Both files answer for an update server but with different addresses, so a reader that opened
    // the wrong file would show.
    write_bytes(root.program_dir() + "/site.ini", "[Site]\nupdate_server=http://program.example\n");
    EXPECT_EQ(site_config::shared_site_path(), root.shared_dir() + "/site.ini");
    EXPECT_EQ(site_config::freshen_update_server(), "http://127.0.0.1:8765");
    EXPECT_TRUE(site_config::freshen_require_checksum());
    EXPECT_EQ(site_config::freshen_update_public_key(), "");
    EXPECT_EQ(site_config::shared_value("low_speed_time"), "30");
    // Neither file's keys leak into the other's readers.
    EXPECT_EQ(site_config::update_server(), "http://program.example");
    EXPECT_EQ(site_config::value("require_checksum", "none"), "none");
}

TEST_F(SharedSiteConfig, TestInstallationsGiveFreshenADeadUpdateServer)
{
    TempRoot root;
    EXPECT_EQ(site_config::freshen_update_server(), "http://" + dead_host());
    EXPECT_TRUE(site_config::freshen_require_checksum());
}

// The check stays on for a missing file, a missing or empty key, the word "no" and a zero in
// another section. Spaces around the zero do not matter.
TEST_F(SharedSiteConfig, OnlyAZeroTurnsTheChecksumOff)
{
    TempRoot root;
    const struct {
        const char* file;
        bool required;
    } cases[] = {
        {"[Site]\nrequire_checksum=1\n", true},    {"[Site]\nrequire_checksum=0\n", false},
        {"[Site]\nrequire_checksum= 0 \n", false}, {"[Site]\nupdate_server=x\n", true},
        {"[Site]\nrequire_checksum=\n", true},     {"[Site]\nrequire_checksum=no\n", true},
        {"[Other]\nrequire_checksum=0\n", true},
    };
    // Lengthens the tail on each pass. The first two files are both 26 bytes long and become 29
    // and 30.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each file of its own length, so the reader sees every change.
        write_bytes(root.shared_dir() + "/site.ini", QByteArray(c.file) + ";" + QByteArray(++n, 'x') + "\n");
        EXPECT_EQ(site_config::freshen_require_checksum(), c.required);
    }
    QFile::remove(root.shared_dir() + "/site.ini");
    EXPECT_TRUE(site_config::freshen_require_checksum());
}

}  // namespace
