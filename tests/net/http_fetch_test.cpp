// One HTTP download into a file, against a real web server on 127.0.0.1:
// what a whole answer, a failed one and a stopped one leave in the folder.

#include "net/http_fetch.h"
#include "net/transfer_stop.h"
#include "platform/atomic_file.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

const QString k_path = QStringLiteral("/content/jacketeersoft/dvd/T_full.jpg");
const QString k_name = QStringLiteral("T_full.jpg");

// Bytes that begin like a JPEG file, as a cover must.
QByteArray picture(qsizetype size, unsigned seed = 1)
{
    QByteArray out = test_bytes(size, seed);
    out.replace(0, 3, QByteArray("\xFF\xD8\xFF", 3));
    return out;
}

class HttpFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        m_server = std::make_unique<LocalHttpServer>(m_root.root() + "/server");
        ASSERT_TRUE(m_server->running()) << m_server->error().toStdString();
        QDir().mkpath(folder());
        // Short enough for tests; each test changes what it is about.
        m_settings.connect_timeout_ms = 3000;
        m_settings.low_speed_limit = 100;
        m_settings.low_speed_time = 30;
        m_settings.time_limit_s = 60;
        m_settings.cover_max_bytes = qint64(64) << 10;
        m_settings.catalogue_max_bytes = qint64(64) << 10;
    }

    void TearDown() override
    {
        m_server.reset();
        reset_program_state();
    }

    QString folder() const { return m_root.root() + "/covers"; }
    QString target() const { return folder() + "/" + k_name; }
    QString url(const QString& path = k_path) const { return "http://" + m_server->host() + path; }

    bool fetch(net::DownloadKind kind = net::DownloadKind::cover) const
    {
        return net::download_to_file(url(), target(), m_settings, kind);
    }

    // Every file of the download folder, hidden ones too.
    QStringList files() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Waits until this process holds a file open in the download folder
    // other than the target: the temporary file of a running download
    // (named, or without a name at all). Its /proc/self/fd entry, or empty.
    QString wait_for_temporary(int timeout_ms) const
    {
        QDeadlineTimer deadline(timeout_ms);
        while (!deadline.hasExpired()) {
            for (const QString& fd : files_open_in(::getpid(), folder()))
                if (QFile::symLinkTarget(fd) != target() && QFileInfo(fd).size() > 0)
                    return fd;
            QThread::msleep(10);
        }
        return {};
    }

    TempRoot m_root;
    std::unique_ptr<LocalHttpServer> m_server;
    net::TransferSettings m_settings;
};

TEST_F(HttpFetch, WholeAnswerBecomesTheFileAndNothingElseIsLeft)
{
    const QByteArray image = picture(5000);
    m_server->put(k_path, image);
    for (const char* fault : {"", "unsized"}) {
        SCOPED_TRACE(fault);
        QFile::remove(target());
        m_server->clear_faults();
        if (*fault)
            m_server->set_fault(fault);
        m_server->clear_requests();
        ASSERT_TRUE(fetch());
        EXPECT_EQ(read_bytes(target()), image);
        EXPECT_EQ(files(), QStringList{k_name});
        EXPECT_EQ(m_server->requests(), QStringList{"GET " + k_path});
    }
}

TEST_F(HttpFetch, FailedAnswerLeavesNoFileAndKeepsTheOldOne)
{
    m_server->put(k_path, picture(5000));
    const char* faults[] = {"missing",    "error", "status 403", "status 503", "status 204",
                            "status 304", "empty", "html",       "cut"};
    for (const char* fault : faults) {
        for (const bool old_file : {false, true}) {
            SCOPED_TRACE(std::string(fault) + (old_file ? ", old file" : ", no file"));
            QFile::remove(target());
            if (old_file)
                write_bytes(target(), "old cover");
            m_server->clear_faults();
            m_server->set_fault(fault);
            EXPECT_FALSE(fetch());
            if (old_file) {
                EXPECT_EQ(files(), QStringList{k_name});
                EXPECT_EQ(read_bytes(target()), "old cover");
            } else {
                EXPECT_EQ(files(), QStringList{});
            }
        }
    }
}

TEST_F(HttpFetch, NewFileReplacesTheOldOneByRenameNotByWritingIntoIt)
{
    // A second name for the old file's contents: writing into the old file
    // would change it too, renaming a new file over the name does not.
    write_bytes(target(), "old cover");
    ASSERT_EQ(::link(QFile::encodeName(target()).constData(), QFile::encodeName(folder() + "/keep").constData()), 0);
    const QByteArray image = picture(3000);
    m_server->put(k_path, image);

    ASSERT_TRUE(fetch());
    EXPECT_EQ(read_bytes(target()), image);
    EXPECT_EQ(read_bytes(folder() + "/keep"), "old cover");
    EXPECT_EQ(files(), (QStringList{k_name, "keep"}));
}

TEST_F(HttpFetch, BodyArrivesUnderATemporaryNameInTheSameFolder)
{
    // An endless body, ended by the time limit: while it streams, the data
    // goes into another file of the same folder (one that a rename can put
    // in place) and the target name is absent; afterwards no file is left.
    m_server->put(k_path, picture(100));
    m_server->set_fault("trickle");
    // Long enough for more than the file's write buffer to arrive.
    m_settings.time_limit_s = 8;
    std::future<bool> done = std::async(std::launch::async, [this] { return fetch(); });

    EXPECT_FALSE(wait_for_temporary(10000).isEmpty());
    EXPECT_FALSE(QFile::exists(target()));

    EXPECT_FALSE(done.get());
    EXPECT_EQ(files(), QStringList{});
}

TEST_F(HttpFetch, BodyPastItsSizeCapFails)
{
    m_settings.cover_max_bytes = 4096;
    m_settings.catalogue_max_bytes = 8192;
    const QByteArray marker = "[DVD]\r\n";
    struct Case {
        const char* name;
        net::DownloadKind kind;
        QByteArray body;
        const char* fault;
        bool delivered;
    } cases[] = {
        {"cover at its cap", net::DownloadKind::cover, picture(4096), "", true},
        {"cover one byte past", net::DownloadKind::cover, picture(4097), "", false},
        {"cover at its cap, no length", net::DownloadKind::cover, picture(4096), "unsized", true},
        {"cover past, no length", net::DownloadKind::cover, picture(20000), "unsized", false},
        // The byte past the cap arrives in a read of its own: one byte
        // refused must fail the download, not leave it cut to the cap.
        {"cover one byte past, that byte alone", net::DownloadKind::cover, picture(4097), "last-apart", false},
        {"cover at its cap, its last byte alone", net::DownloadKind::cover, picture(4096), "last-apart", true},
        {"catalogue under its cap", net::DownloadKind::catalogue, marker + QByteArray(5000, 'x'), "", true},
        {"catalogue past its cap", net::DownloadKind::catalogue, marker + QByteArray(8192, 'x'), "", false},
        {"catalogue past, no length", net::DownloadKind::catalogue, marker + QByteArray(20000, 'x'), "unsized", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(target(), "old file");
        m_server->put(k_path, c.body);
        m_server->clear_faults();
        if (*c.fault)
            m_server->set_fault(c.fault);
        EXPECT_EQ(fetch(c.kind), c.delivered);
        EXPECT_EQ(read_bytes(target()), c.delivered ? c.body : QByteArray("old file"));
        EXPECT_EQ(files(), QStringList{k_name});
    }
}

// The caller's own check sees the whole body, and a body it refuses leaves
// the old file as any failed download does, with nothing beside it.
TEST_F(HttpFetch, BodyTheCallersCheckRefusesLeavesTheOldFile)
{
    const QByteArray body = "[DVD]\r\n" + QByteArray("A_Title_full.jpg\r\n").repeated(300);
    m_server->put(k_path, body);
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        write_bytes(target(), "old file");
        QByteArray seen;
        const net::BodyCheck check = [&](const QByteArray& whole) {
            seen = whole;
            return accepted;
        };
        EXPECT_EQ(net::download_to_file(url(), target(), m_settings, net::DownloadKind::catalogue, check), accepted);
        EXPECT_EQ(seen, body);
        EXPECT_EQ(read_bytes(target()), accepted ? body : QByteArray("old file"));
        EXPECT_EQ(files(), QStringList{k_name});
    }
}

TEST_F(HttpFetch, HostThatStaysSilentFailsAtTheLowSpeedLimit)
{
    // The server answers in full after its delay: only the low-speed limit
    // can make the first case fail, and the second shows the same delay
    // within the limit delivers.
    // The failure's account names the cause and the host that kept the
    // client waiting.
    const QByteArray image = picture(2000);
    m_server->put(k_path, image);
    struct Case {
        const char* fault;
        long low_speed_time;
        bool delivered;
        QString account;
    } cases[] = {
        {"slow 4", 1, false, "the server " + m_server->host() + " did not answer in time"},
        {"slow 1", 4, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        write_bytes(target(), "old cover");
        m_server->clear_faults();
        m_server->set_fault(c.fault);
        m_settings.low_speed_time = c.low_speed_time;
        QString file_failure = "stale";
        QString server_failure = "stale";
        EXPECT_EQ(net::download_to_file(url(), target(), m_settings, net::DownloadKind::cover, {}, &file_failure,
                                        &server_failure),
                  c.delivered);
        EXPECT_EQ(server_failure, c.account);
        EXPECT_EQ(file_failure, "");
        EXPECT_EQ(read_bytes(target()), c.delivered ? image : QByteArray("old cover"));
        EXPECT_EQ(files(), QStringList{k_name});
    }
}

TEST_F(HttpFetch, EndlessBodyFailsAtTheTimeLimit)
{
    // 5 KB a second: far above the low-speed limit and never at the cap, so
    // only the time limit ends it.
    m_server->put(k_path, picture(100));
    m_server->set_fault("trickle");
    m_settings.time_limit_s = 1;
    m_settings.cover_max_bytes = qint64(1) << 30;
    write_bytes(target(), "old cover");
    EXPECT_FALSE(fetch());
    EXPECT_EQ(read_bytes(target()), "old cover");
    EXPECT_EQ(files(), QStringList{k_name});
}

TEST_F(HttpFetch, NothingIsAskedWithoutAFolderAndNothingWrittenWithoutAHost)
{
    m_server->put(k_path, picture(100));
    EXPECT_FALSE(net::download_to_file(url(), folder() + "/missing/" + k_name, m_settings, net::DownloadKind::cover));
    EXPECT_EQ(m_server->requests(), QStringList{});

    EXPECT_FALSE(
        net::download_to_file("http://" + dead_host() + k_path, target(), m_settings, net::DownloadKind::cover));
    EXPECT_EQ(files(), QStringList{});
}

// What a failed download says of itself: the local file's account when
// the file was to blame, nothing when the server was.
TEST_F(HttpFetch, AFailureOfTheLocalFileIsNamedAndTheServersIsNot)
{
    struct Case {
        const char* name;
        QString path;
        qint64 room;  // what the disk takes; -1: all of it
        QString target;
        QString said;
    } cases[] = {
        {"a full disk", k_path, 1000, target(), qt_error_string(ENOSPC)},
        {"no folder", k_path, -1, folder() + "/missing/" + k_name, qt_error_string(ENOENT)},
        {"a missing file", "/content/nothing.jpg", -1, target(), ""},
        {"whole", k_path, -1, target(), ""},
    };
    m_server->put(k_path, picture(10000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString said = "stale";
        set_atomic_write_room(c.room);
        const bool ok = net::download_to_file(url(c.path), c.target, m_settings, net::DownloadKind::cover, {}, &said);
        set_atomic_write_room(-1);
        EXPECT_EQ(ok, c.said.isEmpty() && c.path == k_path);
        EXPECT_EQ(said, c.said);
        QFile::remove(target());
    }
}

using HttpFetchDeathTest = HttpFetch;

TEST_F(HttpFetchDeathTest, SigtermStopsTheTransferLeavesNoPartialFileAndEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    m_server->put(k_path, picture(100));
    m_server->set_fault("trickle");
    for (const bool old_file : {false, true}) {
        SCOPED_TRACE(old_file ? "old file" : "no file");
        QFile::remove(target());
        if (old_file)
            write_bytes(target(), "old cover");
        // In the child: the handler of the transfer program, and a signal
        // once the body is streaming into its temporary file.
        EXPECT_EXIT(
            {
                net::end_on_sigterm();
                std::thread([this] {
                    wait_for_temporary(10000);
                    ::kill(::getpid(), SIGTERM);
                }).detach();
                fetch();
                std::_Exit(0);  // never reached: the stop ends the program
            },
            ::testing::KilledBySignal(SIGTERM), "");
        EXPECT_EQ(files(), old_file ? QStringList{k_name} : QStringList{});
        if (old_file) {
            EXPECT_EQ(read_bytes(target()), "old cover");
        }
    }
}

}  // namespace
