// Varevu's FTP requests, through the real program, against a local pyftpdlib
// server on 127.0.0.1: the cover upload into "uploads" and the roaming
// wanted list on the user's own account.

#include "access/access_fixture.h"
#include "access/cftp.h"
#include "access/mod_ftp.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/local_servers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// Drives the varevu program by setting registry values that describe a request, running it, and
// then reading the result value, the files on a local FTP server and the commands that server saw.
// Cover uploads take their account from the site settings and answer in upload_success. Roaming
// lists take theirs from the settings file and answer in upload_success or get_success. A failed
// transfer still exits with code 0, so the result value is what tells success from failure.
// Registry, folders and server live through a whole test, so loops over cases clear what an
// earlier case left. The last two tests call the varevu functions inside the test process instead.
const QString k_upload_user = "uploader";
const QString k_upload_password = "up-pw-123";
const QString k_roaming_user = "roamer";
const QString k_roaming_password = "roam-pw-456";

// Gives each test its own FTP server with separate home folders for the cover and roaming
// accounts, so a file in the wrong home shows that the wrong account was used.
class VarevuFtp : public VarevuTest {
protected:
    void SetUp() override
    {
        VarevuTest::SetUp();
        // The third account has an empty password that the server accepts. With it a test can show
        // that a refusal of an empty password comes from Varevu and not from the server.
        server = std::make_unique<LocalFtpServer>(m_root.root() + "/ftp",
                                                  QList<FtpAccount>{{k_upload_user, k_upload_password, "maker"},
                                                                    {k_roaming_user, k_roaming_password, "roamer"},
                                                                    {"open", "", "open"}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        QDir().mkpath(server->home("maker") + "/uploads");
        // The roaming path cases need these folders to exist beforehand; a path that is not there
        // is the separate case of a refused folder.
        QDir().mkpath(server->home("roamer") + "/lists/jd");
        use_upload_account(k_upload_password);
    }

    // An empty host stands for the local server, so callers pass one only to point the upload
    // elsewhere, such as at a dead host.
    void use_upload_account(const QString& password, const QString& host = {})
    {
        write_site({{"upload_ftp_host", host.isEmpty() ? server->host() : host},
                    {"upload_ftp_user", k_upload_user},
                    {"upload_ftp_password", password}});
    }

    // Writes a complete settings text with the given FTP values. Roaming_User stays False, yet the
    // roaming transfers below succeed, so that flag does not hold them back.
    void use_roaming_account(const QString& host, const QString& user, const QString& password, const QString& path,
                             const QString& prefix)
    {
        write_settings("[SETTINGS]\r\nMode=DVD Full Cover\r\n\r\n[FTP_INFORMATION]\r\nFTP_Host=" + host +
                       "\r\nFTP_Username=" + user + "\r\nFTP_Password=" + password + "\r\nFTP_Path=" + path +
                       "\r\nFTP_Prefix=" + prefix + "\r\nRoaming_User=False\r\n");
    }

    // The list is searched for an entry equal to CONNECT, so a login that is later refused still
    // counts as contact.
    bool server_was_contacted() const { return server->commands().contains("CONNECT"); }

    std::unique_ptr<LocalFtpServer> server;
};

TEST_F(VarevuFtp, CoverUploadLandsInUploadsAndClearsItsRequest)
{
    const QByteArray cover = test_bytes(qsizetype{120} * 1024);
    // upload_path may end in either kind of slash, and both must name the same local folder.
    for (const QString& ending : {QString("/"), QString("\\")}) {
        SCOPED_TRACE(ending.toStdString());
        // Without this the second pass could find the first pass's upload and succeed without a
        // transfer.
        QFile::remove(server->home("maker") + "/uploads/My_Cover_full.jpg");
        m_root.write("pictures/My_Cover_full.jpg", cover);
        set_value("upload_path", m_root.root() + "/pictures" + ending);
        set_value("upload_file", "My_Cover_full.jpg");

        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("upload_success"), "True");
        // Success removes both request values, so the same cover is not asked for again; a failed
        // upload keeps them, as the next test checks.
        EXPECT_EQ(value("upload_file"), std::nullopt);
        EXPECT_EQ(value("upload_path"), std::nullopt);
        EXPECT_EQ(read_bytes(server->home("maker") + "/uploads/My_Cover_full.jpg"), cover);
    }
}

TEST_F(VarevuFtp, FailedCoverUploadKeepsItsRequest)
{
    m_root.write("pictures/cover.jpg", "jpeg");
    // From pictures/, the name ../cover.jpg leads to this real file, so that case cannot fail
    // merely because nothing is there.
    m_root.write("cover.jpg", "outside");
    // In upload_path, @ is replaced by the test's root folder, and nullopt leaves the value out of
    // the registry. contacts_server separates failures found before any connection from those the
    // server itself reports.
    struct Case {
        const char* name;
        QString password;
        bool dead_host;
        std::optional<QString> upload_path;
        QString upload_file;
        bool contacts_server;
    } cases[] = {
        {"wrong password", "wrong", false, "@/pictures/", "cover.jpg", true},
        {"dead host", k_upload_password, true, "@/pictures/", "cover.jpg", false},
        {"missing file", k_upload_password, false, "@/pictures/", "none.jpg", false},
        {"file name climbing out", k_upload_password, false, "@/pictures/", "../cover.jpg", false},
        {"file name with a folder", k_upload_password, false, "@/", "pictures/cover.jpg", false},
        {"hidden file name", k_upload_password, false, "@/pictures/", ".cover.jpg", false},
        {"no upload_path", k_upload_password, false, std::nullopt, "cover.jpg", false},
        {"relative upload_path", k_upload_password, false, "pictures/", "cover.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the CONNECT of an earlier case; otherwise the wrong password case would make all
        // later ones look as if they had reached the server.
        server->clear_commands();
        use_upload_account(c.password, c.dead_host ? dead_host() : QString());
        // Failed runs keep their request, so the path of the case before is still set here and
        // would spoil the case that has none.
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "upload_path");
        if (c.upload_path)
            set_value("upload_path", QString(*c.upload_path).replace("@", m_root.root()));
        set_value("upload_file", c.upload_file);

        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("upload_success"), "False");
        EXPECT_EQ(value("upload_file"), c.upload_file);
        EXPECT_EQ(value("upload_path").has_value(), c.upload_path.has_value());
        // Only the wrong password needs the server to find out. Bad names, bad paths and missing
        // files must be refused before a connection is opened.
        EXPECT_EQ(server_was_contacted(), c.contacts_server);
    }
    // Checked once after the loop, since no case may store anything and nothing clears the folder
    // in between.
    EXPECT_TRUE(QDir(server->home("maker") + "/uploads").entryList(QDir::Files).isEmpty());
}

TEST_F(VarevuFtp, TransfersPastTheirCapFailAndLeaveNoFile)
{
    write_site({{"upload_ftp_host", server->host()},
                {"upload_ftp_user", k_upload_user},
                {"upload_ftp_password", k_upload_password},
                {"cover_max_bytes", "8192"},
                {"roaming_max_bytes", "4096"}});
    use_roaming_account(server->host(), k_roaming_user, k_roaming_password, "", "");
    const QString uploads = server->home("maker") + "/uploads";
    // The caps are inclusive: a cover of 8192 bytes and a list of 4096 pass, while 8193 and 4097,
    // one byte more, fail. The 200000 byte case goes far past both caps.
    struct Case {
        qsizetype cover_size;
        qsizetype list_size;
        bool ok;
    } cases[] = {{8192, 4096, true}, {8193, 4097, false}, {200000, 200000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover_size);
        // Starting from an empty folder lets the file count below speak for this case alone.
        QDir(uploads).removeRecursively();
        QDir().mkpath(uploads);
        QFile::remove(server->home("roamer") + "/roaming.zcn");

        m_root.write("pictures/cover.jpg", test_bytes(c.cover_size));
        set_value("upload_path", m_root.root() + "/pictures/");
        set_value("upload_file", "cover.jpg");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("upload_success"), c.ok ? "True" : "False");
        // Counting files instead of looking for cover.jpg also catches a partial upload left under
        // another name.
        EXPECT_EQ(QDir(uploads).entryList(QDir::Files).size(), c.ok ? 1 : 0);
        // A refused cover keeps its request, so both values are removed by hand to leave the next
        // run with the roaming request only.
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "upload_file");
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "upload_path");

        m_root.write("Jacketeer/roaming.zcn", test_bytes(c.list_size, 2));
        set_value("covers_needed", "Upload");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("upload_success"), c.ok ? "True" : "False");
        EXPECT_EQ(QFileInfo::exists(server->home("roamer") + "/roaming.zcn"), c.ok);

        // A fetch past the cap keeps the local list and leaves no temporary file.
        m_root.write("roamer-copy", test_bytes(c.list_size, 3));
        // QFile::copy does not overwrite, so the list sent a moment ago must go before the copy
        // can take its place.
        QFile::remove(server->home("roamer") + "/roaming.zcn");
        QFile::copy(m_root.root() + "/roamer-copy", server->home("roamer") + "/roaming.zcn");
        m_root.write("Jacketeer/roaming.zcn", "keep");
        // Taken while roaming.zcn already exists, so a good fetch replaces a file without changing
        // the list of names. Hidden files are included so that a leftover temporary file shows up.
        const QStringList before = QDir(m_root.program_dir()).entryList(QDir::Files | QDir::Hidden);
        set_value("covers_needed", "Retrieve");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("get_success"), c.ok ? "True" : "False");
        EXPECT_EQ(read_bytes(m_root.program_dir() + "/roaming.zcn"), c.ok ? test_bytes(c.list_size, 3) : "keep");
        EXPECT_EQ(QDir(m_root.program_dir()).entryList(QDir::Files | QDir::Hidden), before);
        // Keeps the next case's cover upload from starting with a roaming request still set.
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "covers_needed");
    }
}

TEST_F(VarevuFtp, RoamingListSentAndFetchedBackByteForByte)
{
    // Backslashes in the path act as folder separators, and the prefix is joined straight to the
    // file name: lists\jd with JD gives lists/jd/JDroaming.zcn. A leading slash still ends up
    // below the account's home.
    struct Case {
        QString path;
        QString prefix;
        QString server_file;  // below the account's home
    } cases[] = {
        {"", "", "roaming.zcn"},
        {"lists\\jd", "JD", "lists/jd/JDroaming.zcn"},
        {"/lists", "x_", "lists/x_roaming.zcn"},
        {"no-such-folder", "", "roaming.zcn"},  // refused folder: the login folder
    };
    // The line ends and the bytes above 0x7F would change under a text mode transfer or a
    // character set conversion, so equal bytes prove a binary transfer both ways.
    const QByteArray list = QByteArray("Title One\r\n\xe9t\xe9 \x80\r\n") + test_bytes(4000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + c.prefix.toStdString());
        // The first and last cases store to the same place, so the earlier file must go before the
        // later send is judged.
        QFile::remove(server->home("roamer") + "/" + c.server_file);
        use_roaming_account(server->host(), k_roaming_user, k_roaming_password, c.path, c.prefix);
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "upload_success");
        m_root.write("Jacketeer/roaming.zcn", list);
        set_value("file_type", "Covers_Needed");
        set_value("covers_needed", "Upload");

        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("upload_success"), "True");
        EXPECT_EQ(read_bytes(server->home("roamer") + "/" + c.server_file), list);

        // With the local copy gone, the bytes compared below can only have come from the server.
        QFile::remove(m_root.program_dir() + "/roaming.zcn");
        set_value("covers_needed", "Retrieve");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("get_success"), "True");
        EXPECT_EQ(read_bytes(m_root.program_dir() + "/roaming.zcn"), list);
        // Nothing of the request is deleted by Varevu.
        EXPECT_EQ(value("covers_needed"), "Retrieve");
    }
    // The settings were never written out in plain text.
    EXPECT_FALSE(QFileInfo::exists(m_root.program_dir() + "/settings.tmp"));
    // Where file names are case sensitive the two spellings are different files, so both are
    // checked.
    EXPECT_FALSE(QFileInfo::exists(m_root.program_dir() + "/Settings.tmp"));
}

// The request word is compared with case: only "Retrieve" fetches, and "retrieve" falls through to
// a send, which answers in upload_success and leaves get_success unset.
TEST_F(VarevuFtp, RetrieveInAnotherCaseIsASend)
{
    use_roaming_account(server->host(), k_roaming_user, k_roaming_password, "", "");
    m_root.write("Jacketeer/roaming.zcn", "list");
    set_value("covers_needed", "retrieve");
    ASSERT_EQ(run_varevu().exit_code, 0);
    EXPECT_EQ(value("upload_success"), "True");
    EXPECT_EQ(value("get_success"), std::nullopt);
    EXPECT_EQ(read_bytes(server->home("roamer") + "/roaming.zcn"), "list");
}

TEST_F(VarevuFtp, IncompleteRoamingAccountFailsWithoutAConnection)
{
    // In host, @ stands for the local server's address. Each row spoils one part of an otherwise
    // usable account.
    struct Case {
        const char* name;
        QString host, user, password;
        bool settings_file;
        bool decipherable;
    } cases[] = {
        {"empty password, though the server takes it", "@", "open", "", true, true},
        {"empty user", "@", "", k_roaming_password, true, true},
        {"empty host", "", k_roaming_user, k_roaming_password, true, true},
        {"no settings file", "@", k_roaming_user, k_roaming_password, false, true},
        {"settings that do not decipher", "@", k_roaming_user, k_roaming_password, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear_commands();
        // The settings of the case before would otherwise serve the case that is meant to have no
        // file.
        QFile::remove(m_root.program_dir() + "/settings.dat");
        if (c.settings_file) {
            use_roaming_account(QString(c.host).replace("@", server->host()), c.user, c.password, "", "");
            // Plain text goes over the enciphered file just written, so the file exists but cannot
            // be deciphered into an account.
            if (!c.decipherable)
                m_root.write("Jacketeer/settings.dat", "[FTP_INFORMATION]\r\nFTP_Host=x\r\n");
        }
        m_root.write("Jacketeer/roaming.zcn", "list");
        for (const char* request : {"Upload", "Retrieve"}) {
            SCOPED_TRACE(request);
            // Both results are cleared so that the False read below was written by this run.
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "upload_success");
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "get_success");
            set_value("covers_needed", request);
            ASSERT_EQ(run_varevu().exit_code, 0);
            EXPECT_EQ(value(QString(request) == "Upload" ? "upload_success" : "get_success"), "False");
        }
        // Asks for an empty command list, so not even a connection or a login attempt is allowed.
        EXPECT_TRUE(server->commands().isEmpty()) << server->commands().join(", ").toStdString();
    }
}

TEST_F(VarevuFtp, RoamingTransferFailuresGiveFalse)
{
    // The order matters for the second row: the send before it has no list to send, so the server
    // still lacks one when the fetch asks for it.
    struct Case {
        const char* name;
        QString request;
        QString password;
        bool local_list;
        QString result_value;
    } cases[] = {
        {"send without roaming.zcn", "Upload", k_roaming_password, false, "upload_success"},
        {"fetch of a list the server lacks", "Retrieve", k_roaming_password, true, "get_success"},
        {"send with a wrong password", "Upload", "wrong", true, "upload_success"},
        {"fetch with a wrong password", "Retrieve", "wrong", true, "get_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_roaming_account(server->host(), k_roaming_user, c.password, "", "");
        QFile::remove(m_root.program_dir() + "/roaming.zcn");
        if (c.local_list)
            m_root.write("Jacketeer/roaming.zcn", "keep");
        set_value("covers_needed", c.request);
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value(c.result_value), "False");
        // Neither a failed send nor a failed fetch may empty, replace or remove the user's own
        // list.
        if (c.local_list) {
            EXPECT_EQ(read_bytes(m_root.program_dir() + "/roaming.zcn"), "keep");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(server->home("roamer") + "/roaming.zcn"));
}

TEST_F(VarevuFtp, PasswordsNeverReachTheTrace)
{
    // transfer_debug makes the program write its FTP dialogue to stderr, which is where a password
    // could show.
    write_site({{"upload_ftp_host", server->host()},
                {"upload_ftp_user", k_upload_user},
                {"upload_ftp_password", k_upload_password},
                {"transfer_debug", "True"}});
    use_roaming_account(server->host(), k_roaming_user, k_roaming_password, "", "");
    m_root.write("Jacketeer/roaming.zcn", "list");
    m_root.write("pictures/cover.jpg", "jpeg");

    set_value("covers_needed", "Upload");
    const ProgramRun send = run_varevu();
    set_value("upload_path", m_root.root() + "/pictures/");
    set_value("upload_file", "cover.jpg");
    const ProgramRun upload = run_varevu();

    for (const ProgramRun& r : {send, upload}) {
        // The masked PASS line must be there first; without it, an empty trace would pass the two
        // checks that follow.
        EXPECT_TRUE(r.stderr_text.contains("PASS ****")) << r.stderr_text.toStdString();
        EXPECT_FALSE(r.stderr_text.contains(k_roaming_password));
        EXPECT_FALSE(r.stderr_text.contains(k_upload_password));
    }
    EXPECT_EQ(value("upload_success"), "True");
}

// A client that cannot be made (or that raises while in use) still gives the
// run its result value "False".
TEST_F(VarevuFtp, FailingClientStillWritesTheResult)
{
    use_roaming_account(server->host(), k_roaming_user, k_roaming_password, "", "");
    m_root.write("Jacketeer/roaming.zcn", "list");
    m_root.write("pictures/cover.jpg", "jpeg");
    set_value("upload_path", m_root.root() + "/pictures/");
    set_value("upload_file", "cover.jpg");
    // The factory is set in this process only, so the routines are called directly below; a
    // program started by run_varevu would not see it.
    varevu::set_ftp_factory([]() -> std::unique_ptr<varevu::cFTP> {
        throw varevu::FtpError(2008, "BRISKFTP::Class_Initialise", "Cannot get Connection to WinInet.dll !");
    });
    struct Case {
        void (*routine)();
        const char* result;
    } cases[] = {
        {varevu::upload_cover, "upload_success"},
        {varevu::fetch_roaming_list, "get_success"},
        {varevu::send_roaming_list, "upload_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Two of the routines answer in upload_success, so the value is cleared to keep one answer
        // from standing in for the other.
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, c.result);
        c.routine();
        EXPECT_EQ(value(c.result), "False");
    }
    // Takes the throwing factory away again, since it would outlast this test and reach later ones
    // in the same process.
    varevu::set_ftp_factory({});
    EXPECT_EQ(value("upload_file"), "cover.jpg");
    EXPECT_TRUE(server->commands().isEmpty());
}

TEST_F(VarevuFtp, ReadsTheFtpSectionFromTheEncipheredSettings)
{
    // Longer than the reader keeps: of these 300 characters the first 254 come back, and the rest
    // is cut without an error.
    const QString long_path = QString(300, 'p');
    use_roaming_account("ftp.example", "user", "pw", long_path, "JD");
    const varevu::FtpSettings s = varevu::read_ftp_settings();
    EXPECT_EQ(s.FTP_Host, "ftp.example");
    EXPECT_EQ(s.FTP_Username, "user");
    EXPECT_EQ(s.FTP_Password, "pw");
    EXPECT_EQ(s.FTP_Path, QString(254, 'p'));
    EXPECT_EQ(s.FTP_Prefix, "JD");
    EXPECT_FALSE(s.Roaming_User);
    // Reading must leave no deciphered copy behind, so the folder may hold only the settings file
    // and the site.ini written during SetUp.
    const QStringList files = QDir(m_root.program_dir()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, QStringList({"settings.dat", "site.ini"}));
}

}  // namespace
