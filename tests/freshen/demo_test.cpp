// The demo update list that scripts/run-with-stand-in.sh serves: made by
// scripts/make-demo-update-list.sh from the stand-in's content/freshen with
// the built jrelease, signed with a key pair made on first use, and taken by
// the real freshen, which puts the newer files in place.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "freshen/list_signature.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_e2e.h"
#include "update_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Builds a signed update list from copied sample content, serves it over a local HTTP server and
// lets the real freshen program install from it. SetUp prepares the server, the content and the
// key folder's path; make_list has to run before freshen does, because it puts the list and its
// signature into the served tree and prints the public key. A test hands that key, or on purpose
// another one, to freshen through site.ini. Results are read back from the program's log, the
// installed files and the registry.
const QString k_content = QStringLiteral(JK_SOURCE_DIR "/data/stand-in/content/freshen");

// Keeps each file's path relative to from, so from/SHARED/Filtercovers.dat lands at
// to/SHARED/Filtercovers.dat.
void copy_tree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        // QFile::copy makes no folders and does not replace an existing file, so the parent folder
        // comes first and the target tree should start without these files.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

class DemoUpdateList : public ProgramEndToEnd {
protected:
    DemoUpdateList() : ProgramEndToEnd(Screen::offscreen) {}

    void SetUp() override
    {
        // The lines below already use inst, so the base class has to set up first.
        ProgramEndToEnd::SetUp();
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        content = server->root() + "/content/freshen";
        // Beside the served tree, not in it, so the private key is not among the files under
        // content.
        keys = inst->root() + "/data/Tessaly/demo-keys";
        copy_tree(k_content, content);
    }

    void TearDown() override
    {
        // The server's folder lies under inst->root(), so the server goes before the base class
        // tears down.
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    // Runs the list-making script; its exit code, the printed key in out.
    int make_list(QByteArray& out)
    {
        QProcess p;
        p.start("bash", {QStringLiteral(JK_SOURCE_DIR "/scripts/make-demo-update-list.sh"), built_program("jrelease"),
                         content, keys});
        // A timeout returns before out and m_stderr are filled, so both keep what they held.
        if (!p.waitForFinished(30000))
            return -1;
        out = p.readAllStandardOutput().trimmed();
        m_stderr = p.readAllStandardError();
        // A crash also gives -1, since exitCode() means something only after a normal exit.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Repeated calls put several values under one key, which relies on reg_create_key leaving an
    // existing key's values in place.
    static void set(const QString& key, const QString& name, const QString& value)
    {
        reg_create_key(HKEY_LOCAL_MACHINE, key);
        reg_set_value(HKEY_LOCAL_MACHINE, key, name, value);
    }

    std::unique_ptr<LocalHttpServer> server;
    QString content;
    QString keys;
    QByteArray m_stderr;
};

TEST_F(DemoUpdateList, FirstUseMakesAPrivateKeyPairThatLaterRunsKeepAndTheListVerifies)
{
    QByteArray key;
    ASSERT_EQ(make_list(key), 0) << m_stderr.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(key).size(), 32) << key.toStdString();
    // QFileDevice's flags take one hex digit each for owner, user, group and others, so 0x7777
    // keeps them all. Read and write for owner and user make 0x6600; one execute, group or other
    // bit more fails the check.
    EXPECT_EQ(QFileInfo(keys + "/demo.key").permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFileInfo(keys).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    const QString list = content + "/UpdateList/updates.txt";
    EXPECT_TRUE(freshen::verify_list(read_bytes(list), read_bytes(list + ".sig"), QString::fromLatin1(key)));
    // Both packages listed, each with its file's digest.
    const QByteArray text = read_bytes(list);
    for (const auto& [pkg, file] : {std::pair{"[PKG]Filtercovers.dat[/PKG]", "/SHARED/Filtercovers.dat"},
                                    std::pair{"[PKG]language.dat[/PKG]", "/Jacketeer/language.dat"}}) {
        // The digest below is looked for anywhere in the list, in the lower-case hex that toHex()
        // gives, not beside its package's name.
        EXPECT_TRUE(text.contains(pkg)) << text.toStdString();
        EXPECT_TRUE(
            text.contains(QCryptographicHash::hash(read_bytes(content + file), QCryptographicHash::Sha256).toHex()))
            << file;
    }

    // The next run signs with the same pair: the key in site.ini stays good.
    QByteArray again;
    ASSERT_EQ(make_list(again), 0) << m_stderr.toStdString();
    EXPECT_EQ(again, key);
    EXPECT_TRUE(freshen::verify_list(read_bytes(list), read_bytes(list + ".sig"), QString::fromLatin1(key)));
}

TEST_F(DemoUpdateList, FreshenTakesTheSignedListAndInstallsTheNewerFiles)
{
    QByteArray key;
    ASSERT_EQ(make_list(key), 0) << m_stderr.toStdString();
    // Has to be in place before freshen starts. The records that follow hold 4.0.0 and 1.0.0,
    // older than the 4.0.1 and 1.0.1 expected at the end, so both packages count as updates.
    write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), key));
    set(reg_keys::jacketeer, "installed", "1");
    set(reg_keys::jacketeer, "install_dir", inst->program_dir());
    set(reg_keys::language_record, "installed", "1");
    set(reg_keys::language_record, "version", "4.0.0");
    set("Software\\Tessaly\\SHARED", "installed", "1");
    set("Software\\Tessaly\\SHARED", "install_dir", inst->shared_dir());
    set(reg_keys::filtercovers_record, "installed", "1");
    set(reg_keys::filtercovers_record, "version", "1.0.0");

    // Each press waits for the log line that shows the step before it has finished; pressing
    // earlier would race the download of the list or the installation.
    EXPECT_EQ(run_code({"do: wait-log 10 freshen-list: ", "do: press cmd_next", "do: wait-log 10 freshen-page: 2",
                        "do: press cmd_next", "do: wait-log 20 status: Successfully", "do: press cmd_next"},
                       {}, {.program = "freshen"}),
              0);
    const QStringList log = inst->log_lines();
    const QString text = log.join('\n');
    EXPECT_TRUE(log.contains("freshen-list: loaded")) << text.toStdString();
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text.toStdString();
    EXPECT_EQ(read_bytes(inst->shared_dir() + "/Filtercovers.dat"), read_bytes(content + "/SHARED/Filtercovers.dat"));
    EXPECT_EQ(read_bytes(inst->program_dir() + "/language.dat"), read_bytes(content + "/Jacketeer/language.dat"));
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::filtercovers_record, "version"), "1.0.1");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::language_record, "version"), "4.0.1");
}

TEST_F(DemoUpdateList, ListSignedWithAnotherKeyIsRefused)
{
    QByteArray key;
    ASSERT_EQ(make_list(key), 0) << m_stderr.toStdString();
    const std::optional<freshen::key_pair> other = freshen::make_key_pair();
    ASSERT_TRUE(other.has_value());
    // The list itself stays correctly signed by the script's pair. Only the key that freshen
    // checks it against differs, so the refusal can come from nothing but the signature.
    write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), other->public_base64));
    EXPECT_EQ(run_code({"do: wait-log 10 freshen-list: ", "do: press cmd_next", "do: wait-log 10 freshen-list: failed",
                        "do: close"},
                       {}, {.program = "freshen", .timeout_ms = 30000}),
              0);
    const QStringList log = inst->log_lines();
    const QString text = log.join('\n');
    EXPECT_TRUE(log.contains("freshen-list: failed")) << text.toStdString();
    EXPECT_TRUE(log.contains("status: Update list could not be verified")) << text.toStdString();
    // Still the copy from the source tree's data folder, not the newer one on the server.
    EXPECT_EQ(read_bytes(inst->shared_dir() + "/Filtercovers.dat"), read_bytes(JK_SOURCE_DIR "/data/Filtercovers.dat"));
}

}  // namespace
