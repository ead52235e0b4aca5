// The FTP client against a local pyftpdlib server on 127.0.0.1, in active
// and in passive mode.

#include "access/access_fixture.h"
#include "access/cftp.h"
#include "support/local_servers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <sys/stat.h>
#include <memory>

using varevu::cFTP;
using varevu::FtpError;

namespace {

const QString k_user = "alice";
const QString k_password = "s3cret-pw";

// Runs each TEST_P twice, the parameter being true for passive mode and false for active. Every
// run has its own server below the temporary root, with one account whose home holds the folders
// lists, lists/sub and empty.
class FtpClient : public VarevuTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        VarevuTest::SetUp();
        server =
            std::make_unique<LocalFtpServer>(m_root.root() + "/ftp", QList<FtpAccount>{{k_user, k_password, "alice"}});
        // A fatal failure here makes GoogleTest skip the test's body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        // Comes after the base set-up, which wrote a site file without this key, and before a test
        // makes its first client.
        write_site({{"ftp_passive", GetParam() ? "True" : "False"}});
        QDir().mkpath(home() + "/lists/sub");
        QDir().mkpath(home() + "/empty");
    }

    QString home() const { return server->home("alice"); }

    // A login that fails is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value; the calling test goes on with the unconnected client.
    std::unique_ptr<cFTP> connected()
    {
        auto ftp = std::make_unique<cFTP>();
        ftp->Connect(server->host(), k_user, k_password);
        EXPECT_TRUE(ftp->Connected());
        return ftp;
    }

    // Commands after the login, without the ones every request repeats.
    QStringList folder_commands() const
    {
        // "RN" takes in both halves of a rename, RNFR and RNTO.
        QStringList out;
        for (const QString& c : server->commands())
            if (c.startsWith("CWD") || c.startsWith("RETR") || c.startsWith("STOR") || c.startsWith("DELE") ||
                c.startsWith("RN") || c.startsWith("NLST"))
                out << c;
        return out;
    }

    // As a member of the derived class it is destroyed before the base's m_root, so the server
    // goes before the folder it serves from.
    std::unique_ptr<LocalFtpServer> server;
};

INSTANTIATE_TEST_SUITE_P(Modes, FtpClient, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_P(FtpClient, RaisesNumberedErrorsWithTheirSourcesAndDescriptions)
{
    const QString busy = "You cannot change this property while connected to an FTP server";
    struct Case {
        const char* name;
        bool connect_first;
        std::function<void(cFTP&)> action;
        int number;
        QString source;
        QString description;  // "@host": the connected host appended
    } cases[] = {
        {"Directory before Connect", false, [](cFTP& f) { f.set_Directory("lists"); }, 2005, "BRISKFTP::Directory_Let",
         "Not Connected to FTP Site"},
        {"Host while connected", true, [](cFTP& f) { f.set_Host("other"); }, 2007, "TANDEMFTP:Host_Let", busy},
        {"User while connected", true, [](cFTP& f) { f.set_User("other"); }, 2007, "BRISKFTP::User_Let", busy},
        {"Password while connected", true, [](cFTP& f) { f.set_Password("other"); }, 2007, "BRISKFTP::Password_Let",
         busy},
        {"second Connect", true, [](cFTP& f) { f.Connect(); }, 2007, "BRISKFTP::Connect",
         "You are already connected to FTP Server @host"},
        {"DeleteFile of a missing file", true, [](cFTP& f) { f.DeleteFile("nothing.txt"); }, 2004,
         "BRISKFTP::DeleteFile", ""},
        {"DeleteFile without a connection", false, [](cFTP& f) { f.DeleteFile("nothing.txt"); }, 2004,
         "BRISKFTP::DeleteFile", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new client, so a connection or property left by one case cannot change
        // the error of the next.
        auto ftp = c.connect_first ? connected() : std::make_unique<cFTP>();
        QString description = c.description;
        description.replace("@host", server->host());
        try {
            c.action(*ftp);
            // Reached only when the action returned without throwing; otherwise a missing error
            // would pass unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const FtpError& e) {
            // The number is 0x80040000 plus the case's own, seen as a signed 32-bit value: 2007
            // gives 0x800407D7, which is -2147219497. The next line checks the same sum in
            // decimal.
            EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040000u + c.number));
            EXPECT_EQ(e.number(), -2147221504 + c.number);
            EXPECT_EQ(e.source(), c.source);
            EXPECT_EQ(e.description(), description);
        }
        // A refused property change leaves the stored value.
        if (c.connect_first) {
            EXPECT_EQ(ftp->Host(), server->host());
            EXPECT_EQ(ftp->User(), k_user);
            EXPECT_TRUE(ftp->Connected());
        }
    }
}

TEST_P(FtpClient, ConnectLogsInOrReportsItOnlyThroughConnected)
{
    struct Case {
        const char* name;
        QString host, user, password;
        bool connected;
    } cases[] = {
        {"right account", server->host(), k_user, k_password, true},
        {"wrong password", server->host(), k_user, "wrong", false},
        {"unknown user", server->host(), "mallory", k_password, false},
        {"dead host", dead_host(), k_user, k_password, false},
        {"no host", "", k_user, k_password, false},
        {"host with a path", server->host() + "/x", k_user, k_password, false},
        {"ftp address", "ftp://" + server->host(), k_user, k_password, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cFTP ftp;
        EXPECT_NO_THROW(ftp.Connect(c.host, c.user, c.password));
        EXPECT_EQ(ftp.Connected(), c.connected);
    }
}

TEST_P(FtpClient, ConnectWithEmptyTextsUsesTheSetProperties)
{
    cFTP ftp;
    ftp.set_Host(server->host());
    ftp.set_User(k_user);
    ftp.set_Password(k_password);
    // Empty arguments stand for the stored properties; they do not overwrite them with empty
    // texts, or this login would fail.
    ftp.Connect("", "", "");
    EXPECT_TRUE(ftp.Connected());
}

TEST_P(FtpClient, DisconnectForgetsHostUserPasswordAndFolder)
{
    auto ftp = connected();
    ftp->set_Directory("lists");
    ftp->Disconnect();
    EXPECT_FALSE(ftp->Connected());
    EXPECT_EQ(ftp->Host(), "");
    EXPECT_EQ(ftp->User(), "");
    EXPECT_EQ(ftp->Directory(), "");
    // With the stored host, user and password gone, a Connect without arguments has nothing to log
    // in with. The same client object can still connect again once it is given all three.
    ftp->Connect();
    EXPECT_FALSE(ftp->Connected());
    ftp->Connect(server->host(), k_user, k_password);
    EXPECT_TRUE(ftp->Connected());
}

TEST_P(FtpClient, FolderWithBackslashesIsAskedWithSlashes)
{
    m_root.write("ftp/root/alice/lists/sub/in-sub.txt", "sub");
    auto ftp = connected();
    // Drops what the login sent, so the comparison below sees only the folder change.
    server->clear_commands();
    ftp->set_Directory("lists\\sub");
    // Directory() gives back the text as it was set; only the command sent to the server has the
    // slashes turned and one put in front.
    EXPECT_EQ(ftp->Directory(), "lists\\sub");
    EXPECT_EQ(folder_commands(), QStringList{"CWD /lists/sub"});
    EXPECT_EQ(ftp->GetDirectoryList(), QStringList{"in-sub.txt"});
}

TEST_P(FtpClient, RefusedFolderLeavesTheCurrentOne)
{
    m_root.write("ftp/root/alice/lists/here.txt", "here");
    auto ftp = connected();
    ftp->set_Directory("lists");
    EXPECT_NO_THROW(ftp->set_Directory("no-such-folder"));
    // The property takes the refused name although the server's folder has not changed, so it does
    // not tell where a transfer will go. The download below does: here.txt exists only in lists.
    EXPECT_EQ(ftp->Directory(), "no-such-folder");
    ftp->GetFile("here.txt", m_root.root() + "/here.txt");
    EXPECT_TRUE(ftp->Download_success);
    EXPECT_EQ(read_bytes(m_root.root() + "/here.txt"), "here");
}

TEST_P(FtpClient, FilesGoUpAndComeBackByteForByte)
{
    // The tail holds CR LF, a lone LF, a lone CR and 0x1A, bytes that a text-mode transfer could
    // change; the 300 KiB before it make the file more than a few bytes long.
    const QByteArray bytes = test_bytes(qsizetype{300} * 1024) + "\r\nline\n\r\x1a";
    m_root.write("local/out.bin", bytes);
    auto ftp = connected();
    ftp->set_Directory("lists");
    ftp->PutFile(m_root.root() + "/local/out.bin", "up.bin", 0);
    EXPECT_TRUE(ftp->Upload_success);
    EXPECT_EQ(read_bytes(home() + "/lists/up.bin"), bytes);

    // The download must replace an existing file completely, with nothing of the old contents
    // left.
    m_root.write("local/in.bin", "old contents");
    ftp->GetFile("up.bin", m_root.root() + "/local/in.bin", 0);
    EXPECT_TRUE(ftp->Download_success);
    EXPECT_EQ(read_bytes(m_root.root() + "/local/in.bin"), bytes);

    // Names from the root and into a sub-folder.
    ftp->PutFile(m_root.root() + "/local/out.bin", "/empty/abs.bin", 0);
    // The leading slash leads to the home's empty folder although the current folder is lists;
    // sub/rel.bin below is taken relative to lists.
    EXPECT_TRUE(ftp->Upload_success);
    EXPECT_EQ(read_bytes(home() + "/empty/abs.bin"), bytes);
    ftp->PutFile(m_root.root() + "/local/out.bin", "sub/rel.bin", 0);
    EXPECT_TRUE(ftp->Upload_success);
    EXPECT_EQ(read_bytes(home() + "/lists/sub/rel.bin"), bytes);
}

TEST_P(FtpClient, FailedTransfersShowOnlyInTheFlags)
{
    m_root.write("local/out.bin", "x");
    m_root.write("local/keep.bin", "keep");
    {
        SCOPED_TRACE("without a connection");
        cFTP ftp;
        // Both flags start as true, so the false found afterwards can only come from the transfer
        // calls themselves.
        ftp.Download_success = true;
        ftp.Upload_success = true;
        EXPECT_NO_THROW(ftp.GetFile("a.txt", m_root.root() + "/local/a.txt"));
        EXPECT_NO_THROW(ftp.PutFile(m_root.root() + "/local/out.bin", "a.txt"));
        EXPECT_FALSE(ftp.Download_success);
        EXPECT_FALSE(ftp.Upload_success);
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_root.root() + "/local/fifo.jpg").constData(), 0600), 0);
    auto ftp = connected();
    struct Case {
        const char* name;
        std::function<void(cFTP&)> action;
        // A pointer to member names the flag the case checks: uploads and downloads report in
        // separate flags, and the loop sets and reads the right one through it.
        bool cFTP::*flag;
    } cases[] = {
        {"missing local file", [&](cFTP& f) { f.PutFile(m_root.root() + "/local/none.bin", "none.bin"); },
         &cFTP::Upload_success},
        // A FIFO in place of the picture: its open would wait for a writer
        // for ever.
        {"local FIFO", [&](cFTP& f) { f.PutFile(m_root.root() + "/local/fifo.jpg", "fifo.jpg"); },
         &cFTP::Upload_success},
        {"missing server file", [&](cFTP& f) { f.GetFile("none.bin", m_root.root() + "/local/keep.bin"); },
         &cFTP::Download_success},
        {"server folder missing", [&](cFTP& f) { f.PutFile(m_root.root() + "/local/out.bin", "no/x.bin"); },
         &cFTP::Upload_success},
        {"local folder missing", [&](cFTP& f) { f.GetFile("../alice", m_root.root() + "/none/x.bin"); },
         &cFTP::Download_success},
        {"name with a line break", [&](cFTP& f) { f.PutFile(m_root.root() + "/local/out.bin", "a\r\nDELE b"); },
         &cFTP::Upload_success},
    };
    // The cases share one connection. Each sets its flag to true first, so a false left by the
    // case before cannot count as its result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*ftp).*c.flag = true;
        EXPECT_NO_THROW(c.action(*ftp));
        EXPECT_FALSE((*ftp).*c.flag);
    }
    // A failed download leaves the old local file as it was.
    EXPECT_EQ(read_bytes(m_root.root() + "/local/keep.bin"), "keep");
    // The upload whose local file was missing must not leave an empty file on the server.
    EXPECT_FALSE(QFileInfo::exists(home() + "/none.bin"));
    // The flags keep their value over Connect and Disconnect.
    ftp->Upload_success = true;
    ftp->Disconnect();
    ftp->Connect(server->host(), k_user, k_password);
    EXPECT_TRUE(ftp->Upload_success);
}

TEST_P(FtpClient, ListsFolderNamesThroughTheClientSideWildcard)
{
    for (const char* name : {"a.zcn", "B.ZCN", "README", "abc.txt", "axc.txt", "notes.tar.gz"})
        m_root.write(QString("ftp/root/alice/lists/") + name, "x");
    auto ftp = connected();
    // Filters ignore case: "*.zcn" finds B.ZCN and "read*" finds README. The unfiltered lists also
    // hold "sub", the folder made in the set-up, so folders are listed like files.
    struct Case {
        QString filter;
        QStringList names;
    } cases[] = {
        {"", {"B.ZCN", "README", "a.zcn", "abc.txt", "axc.txt", "notes.tar.gz", "sub"}},
        {"*.*", {"B.ZCN", "README", "a.zcn", "abc.txt", "axc.txt", "notes.tar.gz", "sub"}},
        {"*", {"B.ZCN", "README", "a.zcn", "abc.txt", "axc.txt", "notes.tar.gz", "sub"}},
        {"*.zcn", {"B.ZCN", "a.zcn"}},
        {"a?c.txt", {"abc.txt", "axc.txt"}},
        {"read*", {"README"}},
        {"*.gz", {"notes.tar.gz"}},
        {"nothing*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        std::optional<QStringList> names = ftp->GetDirectoryList("lists", c.filter);
        // Must be fatal, since the lines below dereference the optional.
        ASSERT_TRUE(names.has_value());
        // QStringList sorts by character code, capitals before small letters, and the expected
        // lists are written in that order: B.ZCN, README, a.zcn.
        names->sort();
        EXPECT_EQ(*names, c.names);
    }
    // An empty folder gives an empty list, not nothing.
    const std::optional<QStringList> empty = ftp->GetDirectoryList("/empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    // Without a connection: nothing.
    cFTP idle;
    EXPECT_EQ(idle.GetDirectoryList("lists"), std::nullopt);
}

// Needs no server or transfer mode, as the matcher is a static function, so this is a plain TEST
// that runs once.
TEST(FtpPattern, StarDotStarAlsoMatchesNamesWithoutADot)
{
    // The pattern must cover the whole name, so "*.zcn" refuses x.zcnx, and "?" takes exactly one
    // character, so "a?" refuses "a". A final ".*" may match nothing: "a*.*" accepts abc.
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"README", "*.*", true},  {"a.b", "*.*", true},       {"", "*", true},        {"abc", "a*.*", true},
        {"x.zcn", "*.ZCN", true}, {"x.zcnx", "*.zcn", false}, {"ab", "a?", true},     {"a", "a?", false},
        {"abc", "*.txt", false},  {"a.txt", "?.txt", true},   {"a.b.c", "*.c", true}, {"abc", "a*c", true},
        {"abd", "a*c", false},    {"a.", "*.", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cFTP::matches_pattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_P(FtpClient, RenamesAndDeletesServerFiles)
{
    m_root.write("ftp/root/alice/lists/old.txt", "x");
    auto ftp = connected();
    ftp->set_Directory("lists");
    EXPECT_TRUE(ftp->RenameFile("old.txt", "new.txt"));
    EXPECT_TRUE(QFileInfo::exists(home() + "/lists/new.txt"));
    // old.txt is gone after the first rename. A rename that fails returns false, whereas
    // DeleteFile raises an FtpError for a missing file.
    EXPECT_FALSE(ftp->RenameFile("old.txt", "other.txt"));
    // Sent as it stands, the line break would end the rename command and start a DELE of its own;
    // the successful delete below shows that new.txt was still there.
    EXPECT_FALSE(ftp->RenameFile("new.txt\r\nDELE new.txt", "x"));
    EXPECT_TRUE(ftp->DeleteFile("new.txt"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/lists/new.txt"));
    EXPECT_THROW(ftp->DeleteFile("new.txt"), FtpError);
    cFTP idle;
    EXPECT_FALSE(idle.RenameFile("a", "b"));
}

TEST_P(FtpClient, UsesTheTransferModeOfTheSiteSetting)
{
    m_root.write("local/out.bin", "x");
    auto ftp = connected();
    ftp->PutFile(m_root.root() + "/local/out.bin", "mode.bin");
    ASSERT_TRUE(ftp->Upload_success);
    const QStringList commands = server->commands();
    // Reads the mode from the server's record of commands: the client names its own port with PORT
    // or EPRT in active mode, and asks for the server's with PASV or EPSV in passive mode.
    const bool active = commands.filter(QRegularExpression("^(PORT|EPRT) ")).size() > 0;
    const bool passive = commands.filter(QRegularExpression("^(PASV|EPSV)")).size() > 0;
    // Both are compared, so a client that tried one mode and then fell back to the other would
    // fail as well.
    EXPECT_EQ(passive, GetParam());
    EXPECT_EQ(active, !GetParam());
}

// The password can be set, never read back.
template <typename T>
concept PasswordReadable = requires(const T& f)
{
    f.Password();
}
|| requires(const T& f)
{
    f.password();
};
// Checked while compiling: the build stops if either spelling of a getter can be called on a const
// cFTP.
static_assert(!PasswordReadable<cFTP>);

TEST_P(FtpClient, PasswordNeverAppearsInTheTrace)
{
    write_site({{"ftp_passive", GetParam() ? "True" : "False"}, {"transfer_debug", "True"}});
    testing::internal::CaptureStderr();
    {
        // The inner block destroys the client before the captured text is fetched, so whatever it
        // writes on closing is searched too.
        auto ftp = connected();
        ftp->GetDirectoryList();
        try {
            // A second Connect on a connected client raises an error, whose text is searched for
            // the password as well.
            ftp->Connect();
        } catch (const FtpError& e) {
            EXPECT_FALSE(QString(e.what()).contains(k_password));
        }
    }
    const std::string trace = testing::internal::GetCapturedStderr();
    // The masked line proves that the trace was on and had reached the login; with an empty trace
    // the search for the password below would pass without testing anything.
    EXPECT_NE(trace.find("PASS ****"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(k_password.toStdString()), std::string::npos) << trace;

    // Without transfer_debug the same login must write nothing to stderr.
    write_site({{"ftp_passive", GetParam() ? "True" : "False"}});
    testing::internal::CaptureStderr();
    connected();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
