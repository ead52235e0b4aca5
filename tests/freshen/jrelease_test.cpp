// The list signature and the maker's tool: keys, a list built from a table
// of packages, its signature, all read back as Freshen reads them.

#include "freshen/choice_list.h"
#include "freshen/jrelease_tool.h"
#include "freshen/list_signature.h"
#include "freshen/update_list.h"

#include "support/file_contents.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {

// Two kinds of check share one fixture: some tests call the freshen functions for keys, signatures
// and sizes directly, others run the built jrelease program and judge it by its exit code, its
// stderr and the files it leaves. Runs work inside the fixture's own temporary folder, so a test
// writes its packages and table there first, runs keygen or list, then sign, and reads the results
// back through path(). A list made this way goes through verify_list and read_update_list, so
// writer and reader are held to the same format.
class JreleaseTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // Runs the built jrelease; its exit code.
    int jrelease(const QStringList& args)
    {
        QProcess p;
        // Relative names in the arguments, and in a table's FILE column, resolve against the
        // folder that path() names.
        p.setWorkingDirectory(m_root.root());
        p.start(built_program("jrelease"), args);
        // A program that cannot start or runs past 30 seconds gives -1, which matches none of the
        // exit codes the tests expect. m_stderr then keeps the text of the run before.
        if (!p.waitForFinished(30000))
            return -1;
        m_stderr = QString::fromLocal8Bit(p.readAllStandardError());
        // After a crash exitCode() means nothing, so a crash is turned into -1 as well and cannot
        // pass for a refusal.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString path(const QString& name) const { return m_root.root() + "/" + name; }

    TempRoot m_root;
    QString m_stderr;
};

TEST_F(JreleaseTest, SignaturesVerifyOnlyWithTheRightKeyAndBytes)
{
    const auto mine = freshen::make_key_pair();
    const auto other = freshen::make_key_pair();
    ASSERT_TRUE(mine && other);
    const QByteArray list = "[APP]A[/APP][KB]1[/KB]\r\n";
    const auto signature = freshen::sign_list(list, mine->secret_base64);
    ASSERT_TRUE(signature);
    // The bit is flipped in the decoded bytes and the result encoded again, so that case is still
    // well-formed base64 of the full length and only the signature's value can fail it.
    QByteArray flipped = QByteArray::fromBase64(*signature);
    flipped[5] = static_cast<char>(flipped[5] ^ 1);
    QByteArray changed_list = list;
    // Turns [APP] into [BPP] and keeps the length, so nothing but the content differs.
    changed_list[1] = 'B';
    const QString key = QString::fromLatin1(mine->public_base64);
    // Each failing case departs from the first one in a single argument. The cuts at 40 and 20
    // characters fall on whole base64 groups and decode to 30 and 15 bytes, so it is the length
    // that must be refused, not the encoding.
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray signature;
        QString key;
        bool verifies;
    } cases[] = {
        {"the signed bytes", list, *signature, key, true},
        {"with a line end after the signature and the key", list, *signature + "\n", key + "\r\n", true},
        {"one byte of the list changed", changed_list, *signature, key, false},
        {"a byte more", list + "\n", *signature, key, false},
        {"one bit of the signature changed", list, flipped.toBase64(), key, false},
        {"no signature", list, "", key, false},
        {"a signature that is not base64", list, "not base64 at all!", key, false},
        {"a signature cut short", list, signature->left(40), key, false},
        {"another maker's key", list, *signature, QString::fromLatin1(other->public_base64), false},
        {"no key", list, *signature, "", false},
        {"a key cut short", list, *signature, key.left(20), false},
        {"the secret key given as the key", list, *signature, QString::fromLatin1(mine->secret_base64), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(freshen::verify_list(c.bytes, c.signature, c.key), c.verifies);
    }
    // Signing with something that is no secret key has to give an empty result, not a signature
    // that fails later.
    EXPECT_FALSE(freshen::sign_list(list, mine->public_base64));
    EXPECT_FALSE(freshen::sign_list(list, "garbage"));
}

TEST_F(JreleaseTest, KilobytesRoundHalfToEven)
{
    // Exact halves go to the even neighbour: 512 bytes is 0.5 and gives 0, 1536 is 1.5 and gives
    // 2, 2560 is 2.5 and gives 2. One byte past a half rounds up, as 513 and 2561 show. The last
    // size is 4882812.5 KB and does not fit in 32 bits, so it also guards the width of the
    // arithmetic.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0},
        {511, 0},
        {512, 0},
        {513, 1},
        {1024, 1},
        {1536, 2},
        {2560, 2},
        {2561, 3},
        {3584, 4},
        {300, 0},
        {5000000000, 4882812},
    };
    for (const auto& [bytes, kb] : cases)
        EXPECT_EQ(freshen::kb_of_size(bytes), kb) << bytes;
}

TEST_F(JreleaseTest, KeygenListAndSignMakeAListFreshenAccepts)
{
    // 1.5 KB, which the list must show as 2; the 17 bytes of the other package show as 0.
    const QByteArray language(1536, 'l');
    const QByteArray filters = "English\r\nGerman\r\n";
    m_root.write("pkgs/language.dat", language);
    m_root.write("pkgs/Filtercovers.dat", filters);
    // The table mixes what a hand-written one may hold: a # line, an empty line, a relative and an
    // absolute package path, and both kinds of line end.
    m_root.write("table.txt", "# APP\tTITLE\tOBJECT\tVER\tFILE\n"
                              "Jacketeer\tLanguage\tChild\t1.0.7\tpkgs/language.dat\n"
                              "\n"
                              "SHARED\tFiltercovers\tSHARED\t1.0.1\t" +
                                  path("pkgs/Filtercovers.dat").toUtf8() + "\r\n");

    ASSERT_EQ(jrelease({"keygen", "key.pub", "key.sec"}), 0) << m_stderr.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("key.sec")).constData(), &st), 0);
    // The mask drops the file type bits; what remains must let the owner alone read and write the
    // secret key.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(jrelease({"list", path("table.txt"), path("updates.txt")}), 0) << m_stderr.toStdString();
    ASSERT_EQ(jrelease({"sign", "key.sec", "updates.txt"}), 0) << m_stderr.toStdString();

    const QByteArray list = read_bytes(path("updates.txt"));
    const QByteArray signature = read_bytes(path("updates.txt.sig"));
    const QString key = QString::fromLatin1(read_bytes(path("key.pub")));
    EXPECT_TRUE(freshen::verify_list(list, signature, key));
    QByteArray changed = list;
    // Offset 4 is the 7 of 1.0.7, so the list now offers 1.0.8 under the old signature.
    changed[changed.indexOf("1.0.7") + 4] = '8';
    EXPECT_FALSE(freshen::verify_list(changed, signature, key));

    freshen::update_table table;
    ASSERT_TRUE(freshen::read_update_list(list, table));
    // Stops the test here on a wrong count, since both rows are indexed below.
    ASSERT_EQ(table.product_last, 2);
    const auto sum = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    };
    const freshen::update_row& a = table.rows[0];
    // PKG holds the bare file name although the table gave a path, and the digest is that of the
    // package's own bytes.
    EXPECT_EQ(QStringList({a.app, a.title, a.object, a.ver, a.pkg, a.kb, a.sha256}),
              QStringList({"Jacketeer", "Language", "Child", "1.0.7", "language.dat", "2", sum(language)}));
    const freshen::update_row& b = table.rows[1];
    EXPECT_EQ(QStringList({b.app, b.title, b.object, b.ver, b.pkg, b.kb, b.sha256}),
              QStringList({"SHARED", "Filtercovers", "SHARED", "1.0.1", "Filtercovers.dat", "0", sum(filters)}));
    EXPECT_TRUE(freshen::row_is_acceptable(a));
    EXPECT_TRUE(freshen::row_is_acceptable(b));
    EXPECT_TRUE(list.endsWith("[/KB]\r\n"));
    // One line end for each record: the # line and the empty line left nothing behind.
    EXPECT_EQ(list.count("\r\n"), 2);
}

TEST_F(JreleaseTest, RefusesWhatFreshenWouldNotOffer)
{
    // The file exists, so the case that lists it can be refused for its name and not for being
    // missing.
    m_root.write("pkgs/site.ini", "x");
    m_root.write("pkgs/ok.dat", "x");
    struct Case {
        const char* name;
        QStringList args;
        // The cases with an empty table come first, before any table.txt has been written.
        QByteArray table;  // written as table.txt when not empty
        // 2 answers a command line that cannot be understood, 1 a command that was understood and
        // failed.
        int code;
    } cases[] = {
        {"no command", {}, "", 2},
        {"unknown command", {"make", "a", "b"}, "", 2},
        {"too few arguments", {"list", "table.txt"}, "", 2},
        {"a missing table", {"list", "none.txt", "out.txt"}, "", 1},
        {"four fields", {"list", "table.txt", "out.txt"}, "A\tB\tChild\tpkgs/ok.dat\n", 1},
        {"a missing package", {"list", "table.txt", "out.txt"}, "A\tB\tChild\t1.0\tpkgs/none.dat\n", 1},
        {"OBJECT Other", {"list", "table.txt", "out.txt"}, "A\tB\tOther\t1.0\tpkgs/ok.dat\n", 1},
        {"TITLE with a backslash", {"list", "table.txt", "out.txt"}, "A\tB\\C\tChild\t1.0\tpkgs/ok.dat\n", 1},
        {"a package called site.ini", {"list", "table.txt", "out.txt"}, "A\tB\tChild\t1.0\tpkgs/site.ini\n", 1},
        {"no version", {"list", "table.txt", "out.txt"}, "A\tB\tChild\t\tpkgs/ok.dat\n", 1},
        {"a title outside Windows-1252",
         {"list", "table.txt", "out.txt"},
         "A\t\xce\xa9mega\tChild\t1.0\tpkgs/ok.dat\n",
         1},
        {"a table that is not UTF-8", {"list", "table.txt", "out.txt"}, "A\tCaf\xe9\tChild\t1.0\tpkgs/ok.dat\n", 1},
        {"sign with a missing key", {"sign", "none.sec", "table.txt"}, "A\n", 1},
        {"sign with a file that is no key", {"sign", "table.txt", "table.txt"}, "A\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each run, so the check below speaks for this case alone.
        QFile::remove(path("out.txt"));
        if (!c.table.isEmpty())
            m_root.write("table.txt", c.table);
        EXPECT_EQ(jrelease(c.args), c.code);
        EXPECT_FALSE(m_stderr.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path("out.txt")));
        // The sign cases would write this file; a refused key must not leave one.
        EXPECT_FALSE(QFileInfo::exists(path("table.txt.sig")));
    }
}

TEST_F(JreleaseTest, TheListIsWrittenInTheCodePageFreshenReads)
{
    m_root.write("pkgs/ok.dat", "x");
    // The table is UTF-8: two bytes for the accented letter, three for the euro sign.
    m_root.write("table.txt", "Jacketeer\tCaf\xc3\xa9 \xe2\x82\xac\tChild\t1.0\tpkgs/ok.dat\n");
    ASSERT_EQ(jrelease({"list", "table.txt", "out.txt"}), 0) << m_stderr.toStdString();
    const QByteArray list = read_bytes(path("out.txt"));
    // In Windows-1252 these are the single bytes E9 and 80. The euro sign tells that code page
    // from Latin-1, where 80 is a control character.
    EXPECT_TRUE(list.contains("[TITLE]Caf\xe9 \x80[/TITLE]")) << list.toStdString();
    freshen::update_table table;
    ASSERT_TRUE(freshen::read_update_list(list, table));
    EXPECT_EQ(table.rows[0].title, QString::fromUtf8("Caf\u00e9 \u20ac"));
}

TEST_F(JreleaseTest, KeygenNeverReplacesAKey)
{
    ASSERT_EQ(jrelease({"keygen", "key.pub", "key.sec"}), 0);
    const QByteArray secret = read_bytes(path("key.sec"));
    const QByteArray pub = read_bytes(path("key.pub"));
    EXPECT_EQ(jrelease({"keygen", "key.pub", "key.sec"}), 1);
    // Here only the secret key's file is in the way. The run must still fail and leave no
    // other.pub, which would be a public key without its secret half.
    EXPECT_EQ(jrelease({"keygen", "other.pub", "key.sec"}), 1);
    EXPECT_EQ(read_bytes(path("key.sec")), secret);
    EXPECT_EQ(read_bytes(path("key.pub")), pub);
    EXPECT_FALSE(QFileInfo::exists(path("other.pub")));
}

}  // namespace
