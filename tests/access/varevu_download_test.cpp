// Varevu's download runs, through the real program, against two local web
// servers (A: main_web_host, B: second_web_host) on 127.0.0.1.

#include "access/access_fixture.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/whole_catalogue.h"
#include "support/env_guard.h"
#include "support/local_servers.h"
#include "support/small_disk.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

// This is the path the program asks for when file_type is "dvd" and server_file is "Some_Title":
// the type gives the folder, and "_full.jpg" is appended to the name.
const QString k_dvd_path = "/content/jacketeersoft/dvd/Some_Title_full.jpg";

// A test states its wish with request(), names the hosts with use_hosts() or write_site(), runs
// the program and reads the answer through value(). The servers' request logs then show which host
// was asked for what, and the cover folder shows what reached the disk. Registry values outlive a
// run, so a test that loops over cases has to delete those it judges by.
class VarevuDownload : public VarevuTest {
protected:
    void SetUp() override
    {
        VarevuTest::SetUp();
        a = std::make_unique<LocalHttpServer>(m_root.root() + "/server-a");
        b = std::make_unique<LocalHttpServer>(m_root.root() + "/server-b");
        // A fatal assertion returns only from this function. GoogleTest then skips the test body,
        // but a derived SetUp that called this one carries on unless it checks for the failure
        // itself.
        ASSERT_TRUE(a->running()) << a->error().toStdString();
        ASSERT_TRUE(b->running()) << b->error().toStdString();
    }

    // Points the web hosts at the servers, or at a dead port for a server
    // that is "down".
    void use_hosts(bool a_up, bool b_up, const QMap<QString, QString>& more = {})
    {
        QMap<QString, QString> keys = more;
        keys["main_web_host"] = a_up ? a->host() : dead_host();
        keys["second_web_host"] = b_up ? b->host() : dead_host();
        write_site(keys);
    }

    // Writes just the two request values. An earlier run's "server", "results" or "http_success"
    // stays as it was, and so does the request itself after a run, which lets a test run the same
    // request twice.
    void request(const QString& file_type, const QString& server_file)
    {
        set_value("file_type", file_type);
        set_value("server_file", server_file);
    }

    // The type here is the folder's name on disk, in capitals ("DVD"), unlike the lower-case
    // file_type of a request ("dvd").
    QString cover(const QString& type, const QString& name) const
    {
        return m_root.covers_dir() + "/" + type + "/" + name;
    }

    // A's requests come first and B's after them, whatever the order in time. The list can show
    // that nothing was asked, or how often, but not which host was asked first.
    QStringList all_requests() const { return a->requests() + b->requests(); }

    // The servers are built in SetUp because each needs a directory below m_root and has to be
    // checked for running before a test uses it.
    std::unique_ptr<LocalHttpServer> a;
    std::unique_ptr<LocalHttpServer> b;
};

// "server" is the wish for a first host and "results" tells which host delivered: "0" for A, "1"
// for B, "-1" for neither. Falling back does not alter the wish: with "server" at "0" and A down,
// B delivers, "results" becomes "1" and "server" is still "0".
TEST_F(VarevuDownload, DownloadFallsBackBetweenHostsAndReportsTheHost)
{
    struct Case {
        const char* name;
        // No value means that "server" is deleted before the run, which is not the same as an
        // empty text.
        std::optional<QString> server;  // the "server" value before the run
        bool a_up, b_up;
        QString results;
        bool success;
        // An absent "server" is written as "0" by the run, while a text such as "7" is left as it
        // is although A is asked first.
        QString server_after;
        // A host that is down counts zero requests, because the attempt goes to the dead address
        // and does not reach the server's log.
        int a_requests, b_requests;
    } cases[] = {
        {"server absent asks A", std::nullopt, true, true, "0", true, "0", 1, 0},
        {"server absent, A down", std::nullopt, false, true, "1", true, "0", 0, 1},
        {"server 0, A down", "0", false, true, "1", true, "0", 0, 1},
        {"server 1 asks B", "1", true, true, "1", true, "1", 0, 1},
        {"server 1, B down", "1", true, false, "0", true, "1", 1, 0},
        {"undefined server text asks A", "7", true, true, "0", true, "7", 1, 0},
        {"both down", std::nullopt, false, false, "-1", false, "0", 0, 0},
    };
    // Both servers hold the same bytes, so the content does not tell the hosts apart; the request
    // counts and "results" do.
    const QByteArray image = cover_bytes(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->put(k_dvd_path, image);
        b->put(k_dvd_path, image);
        // The file of the case before would otherwise make the existence check further down pass
        // or fail for the wrong run.
        QFile::remove(cover("DVD", "Some_Title_full.jpg"));
        a->clear_requests();
        b->clear_requests();
        use_hosts(c.a_up, c.b_up);
        for (const char* v : {"server", "results", "http_success"})
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, v);
        if (c.server)
            set_value("server", *c.server);
        request("dvd", "Some_Title");

        const ProgramRun r = run_varevu();
        // The exit code is 0 even when both hosts are down. Failure is reported through the
        // registry values, not through the process status.
        EXPECT_EQ(r.exit_code, 0) << r.stderr_text.toStdString();
        EXPECT_EQ(value("results"), c.results);
        EXPECT_EQ(value("http_success"), c.success ? "True" : "False");
        EXPECT_EQ(value("server"), c.server_after);
        EXPECT_EQ(a->requests().size(), c.a_requests);
        EXPECT_EQ(b->requests().size(), c.b_requests);
        EXPECT_EQ(QFileInfo::exists(cover("DVD", "Some_Title_full.jpg")), c.success);
        if (c.success) {
            EXPECT_EQ(read_bytes(cover("DVD", "Some_Title_full.jpg")), image);
        }
    }
}

// The types with one image and those with two use different name endings: "_full.jpg" for dvd,
// xbox and psx2, "-cd.jpg" for cd, and "-back.jpg" followed by "-front.jpg" for vcd and psx.
TEST_F(VarevuDownload, EachMediaTypeHasItsServerPathAndCoverFolder)
{
    // The two lists run in parallel: the file at server_paths[i] has to arrive as local_files[i].
    // Their order is also the order in which the images must be requested.
    struct Case {
        QString file_type;
        QStringList server_paths;
        QStringList local_files;
    } cases[] = {
        {"dvd", {"/content/jacketeersoft/dvd/T_full.jpg"}, {"DVD/T_full.jpg"}},
        {"xbox", {"/content/jacketeersoft/xbox/T_full.jpg"}, {"XBOX/T_full.jpg"}},
        {"psx2", {"/content/jacketeersoft/psx2/T_full.jpg"}, {"PSX2/T_full.jpg"}},
        {"cd", {"/content/jacketeersoft/cd/T-cd.jpg"}, {"CD/T-cd.jpg"}},
        {"vcd",
         {"/content/jacketeersoft/vcd/T-back.jpg", "/content/jacketeersoft/vcd/T-front.jpg"},
         {"VCD/T-back.jpg", "VCD/T-front.jpg"}},
        {"psx",
         {"/content/jacketeersoft/psx/T-back.jpg", "/content/jacketeersoft/psx/T-front.jpg"},
         {"PSX/T-back.jpg", "PSX/T-front.jpg"}},
    };
    use_hosts(true, true);
    // The seed is raised before each use, so every file gets its own: 2 for the dvd cover, up to 6
    // and 7 for the vcd back and front. Swapped images or a file left from another type would show
    // in the byte comparison.
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_type.toStdString());
        a->clear_requests();
        for (int i = 0; i < c.server_paths.size(); ++i)
            a->put(c.server_paths[i], cover_bytes(3000 + i, ++seed));
        request(c.file_type, "T");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "True");
        QStringList expected;
        for (const QString& p : c.server_paths)
            expected << "GET " + p;
        // Comparing whole lists checks the order as well as the paths: back before front, one
        // request for each, and nothing besides.
        EXPECT_EQ(a->requests(), expected);
        for (int i = 0; i < c.local_files.size(); ++i)
            EXPECT_EQ(read_bytes(m_root.covers_dir() + "/" + c.local_files[i]),
                      read_bytes(a->root() + c.server_paths[i]));
        // The progress text "vcd_image" is used for psx as well as vcd. After a complete pair it
        // stays at the last step.
        if (c.server_paths.size() == 2) {
            EXPECT_EQ(value("vcd_image"), "Downloading 2 of 2");
        }
    }
}

// The back image is fetched first, and when neither host has it the pair is given up. The front
// image lies ready on both servers, so its absence from the logs and from the folder shows that
// the program stopped and not that the file was missing.
TEST_F(VarevuDownload, TwoImageCoverWithoutBackImageStopsBeforeTheFront)
{
    use_hosts(true, true);
    a->put("/content/jacketeersoft/vcd/Pair-front.jpg", cover_bytes(100));
    b->put("/content/jacketeersoft/vcd/Pair-front.jpg", cover_bytes(100));
    request("vcd", "Pair");

    ASSERT_EQ(run_varevu().exit_code, 0);
    // The progress text stays at the step that failed, since the second image is not begun.
    EXPECT_EQ(value("vcd_image"), "Downloading 1 of 2");
    EXPECT_EQ(value("results"), "-1");
    EXPECT_EQ(value("http_success"), "False");
    // The same line appears twice because each host was asked once for the back image.
    EXPECT_EQ(all_requests(), QStringList({"GET /content/jacketeersoft/vcd/Pair-back.jpg",
                                           "GET /content/jacketeersoft/vcd/Pair-back.jpg"}));
    EXPECT_FALSE(QFileInfo::exists(cover("VCD", "Pair-front.jpg")));
}

TEST_F(VarevuDownload, FrontImageIsAskedFirstFromTheHostThatDeliveredTheBack)
{
    // B is asked first but lacks the back image; A delivers it and then
    // stays the first host for the front image.
    use_hosts(true, true);
    set_value("server", "1");
    // The three files have different seeds. The front image from A (seed 2) and the one from B
    // (seed 3) can thus be told apart on disk.
    a->put("/content/jacketeersoft/psx/Duo-back.jpg", cover_bytes(100, 1));
    a->put("/content/jacketeersoft/psx/Duo-front.jpg", cover_bytes(100, 2));
    b->put("/content/jacketeersoft/psx/Duo-front.jpg", cover_bytes(100, 3));
    request("psx", "Duo");

    ASSERT_EQ(run_varevu().exit_code, 0);
    EXPECT_EQ(value("http_success"), "True");
    // "results" names A, which delivered, while "server" still holds the wish for B. The move to A
    // lasts for this request and is not stored.
    EXPECT_EQ(value("results"), "0");
    EXPECT_EQ(value("server"), "1");
    EXPECT_EQ(b->requests(), QStringList{"GET /content/jacketeersoft/psx/Duo-back.jpg"});
    EXPECT_EQ(a->requests(), QStringList({"GET /content/jacketeersoft/psx/Duo-back.jpg",
                                          "GET /content/jacketeersoft/psx/Duo-front.jpg"}));
    EXPECT_EQ(read_bytes(cover("PSX", "Duo-front.jpg")), cover_bytes(100, 2));
}

// The accepted texts are dvd, xbox, psx2, cd, vcd, psx and list. They are compared exactly, so
// capitals or a trailing space make a type unknown.
TEST_F(VarevuDownload, FileTypeOutsideTheSevenFailsWithoutARequest)
{
    use_hosts(true, true);
    a->put(k_dvd_path, cover_bytes(100));
    struct Case {
        // An empty type and an absent one both fail, but they differ in what they leave: with ""
        // the default "0" is written to "server", with no value at all "server" is not touched.
        std::optional<QString> file_type;
        std::optional<QString> server_after;
    } cases[] = {
        {"DVD", "0"},
        {"Dvd", "0"},
        {"dvd ", "0"},
        {"", "0"},
        {"LIST", "0"},
        {"Covers_Needed", "0"},
        {std::nullopt, std::nullopt},  // absent: "server" stays absent too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_type.value_or("(absent)").toStdString());
        // "results" is not among the deleted values. Its absence after every case therefore also
        // shows that no earlier case of the loop wrote it.
        for (const char* v : {"server", "file_type", "http_success"})
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, v);
        set_value("server_file", "Some_Title");
        if (c.file_type)
            set_value("file_type", *c.file_type);
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "False");
        EXPECT_EQ(value("server"), c.server_after);
        EXPECT_EQ(value("results"), std::nullopt);
    }
    // The logs are not cleared between the cases, so this one check covers all of them.
    EXPECT_TRUE(all_requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cover("DVD", "Some_Title_full.jpg")));
}

// The catalogue differs from a cover in both places: its server path has no type folder and ends
// in ".txt", and it is stored as cover_list.dat in the program folder, whatever name was
// requested.
TEST_F(VarevuDownload, CatalogueRequestOverwritesTheCoverList)
{
    use_hosts(true, true);
    m_root.write("Jacketeer/cover_list.dat", "old catalogue");
    // The body has to be a complete catalogue with its section markers, as one without them is
    // refused and the old list is kept.
    const QByteArray list = whole_catalogue("A_Title_full.jpg\r\n");
    a->put("/content/jacketeersoft/clist.txt", list);
    request("list", "clist");

    ASSERT_EQ(run_varevu().exit_code, 0);
    EXPECT_EQ(value("http_success"), "True");
    EXPECT_EQ(value("results"), "0");
    EXPECT_EQ(a->requests(), QStringList{"GET /content/jacketeersoft/clist.txt"});
    EXPECT_EQ(read_bytes(m_root.program_dir() + "/cover_list.dat"), list);
}

// Each fault is tried twice, first with a healthy second host and then with none. The first run
// shows that the broken answer is dropped and the file taken afresh from B, the second that the
// broken answer leaves nothing on disk.
TEST_F(VarevuDownload, FailedTransferLeavesNoFileAndFailsOverToTheOtherHost)
{
    // The answer's reason is what the first host asked gave instead.
    struct Case {
        QString fault;
        QString reason;
    } cases[] = {
        {"missing", "the server answered HTTP 404"},
        {"error", "the server answered HTTP 500"},
        {"cut", "the server's answer was cut short"},
        {"slow 3", "the server " + a->host() + " did not answer in time"},
    };
    const QByteArray image = cover_bytes(qsizetype{200} * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.toStdString());
        a->put(k_dvd_path, image);
        b->put(k_dvd_path, image);
        // Faults stay set until they are cleared, so the fault of the case before has to go first.
        // The new one then holds for both runs below.
        a->clear_faults();
        a->set_fault(c.fault);
        QFile::remove(cover("DVD", "Some_Title_full.jpg"));

        // With B up the file comes from B, whole.
        use_hosts(true, true);
        request("dvd", "Some_Title");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("results"), "1");
        EXPECT_EQ(value("http_success"), "True");
        EXPECT_EQ(read_bytes(cover("DVD", "Some_Title_full.jpg")), image);

        // With B down nothing is left under the final name, nor any
        // temporary file beside it.
        QFile::remove(cover("DVD", "Some_Title_full.jpg"));
        use_hosts(true, false);
        // The request values are still in the registry, so this run asks for the same file again
        // without a new request().
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("results"), "-1");
        EXPECT_EQ(value("http_success"), "False");
        // Both hosts fail here for different reasons: A with the fault, B because nothing answers
        // at its address. The answer has to carry A's reason, not that of the last host tried.
        EXPECT_EQ(value("failure_reason"), c.reason);
        // Hidden files are included because the names used for temporary files begin with a dot
        // and a plain listing would miss them.
        EXPECT_TRUE(QDir(m_root.covers_dir() + "/DVD").entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Varevu killed (SIGKILL, nothing of it runs after) while a cover is on its
// way in, its temporary file open: waiting for the answer (hold), or with
// half the body written (stall). Nothing is left in the cover folder, and
// after the next download only the cover; an old cover stays whole.
TEST_F(VarevuDownload, KilledDownloadLeavesNoTemporaryFileBehind)
{
    struct Case {
        const char* fault;
        bool old_cover;
        bool body_started;  // the temporary file holds bytes at the kill
    } cases[] = {
        {"hold", false, false},
        {"stall", false, true},
        {"stall", true, true},
    };
    const QByteArray image = cover_bytes(qsizetype{512} * 1024);
    const QString folder = m_root.covers_dir() + "/DVD";
    const QString name = QStringLiteral("Some_Title_full.jpg");
    const QString target = cover("DVD", name);
    // The listing takes in folders, hidden files and special files too, so that a leftover of
    // whatever kind makes the comparison fail.
    const auto everything_in = [](const QString& f) {
        return QDir(f).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.old_cover ? ", old cover" : ""));
        // Each case begins without the cover. It is then put there only where the case is about an
        // old one.
        QFile::remove(target);
        if (c.old_cover)
            write_bytes(target, "old cover");
        a->put(k_dvd_path, image);
        a->clear_faults();
        a->set_fault(c.fault, k_dvd_path);
        // With B down, the transfer that A holds up is the one in progress when the kill comes;
        // the program has no other host that could complete the file.
        use_hosts(true, false);
        request("dvd", "Some_Title");

        // The program is started here directly and not through run_varevu(), because the test
        // needs its process id and has to act while it is still running.
        QProcess varevu;
        varevu.start(built_program("varevu"), {QStringLiteral("jacketeer")});
        ASSERT_TRUE(varevu.waitForStarted(10000));
        // The point of the kill: the download's temporary file open in the
        // cover folder (with bytes in it, where the body has begun).
        QString open_file;
        // The wait ends in one of three ways: the open file is seen, 30 seconds pass, or the
        // program exits by itself. The last two leave open_file empty, and the assertion after the
        // loop reports them.
        QDeadlineTimer deadline(30000);
        while (open_file.isEmpty() && !deadline.hasExpired() && varevu.state() == QProcess::Running) {
            // The file is looked for among those the process has open, not by listing the folder,
            // where nothing may be left after the kill. For the stall cases it counts only once it
            // holds bytes, so that the kill falls after the body has begun.
            for (const QString& fd : files_open_in(varevu.processId(), folder))
                if (!c.body_started || QFileInfo(fd).size() > 0)
                    open_file = fd;
            if (open_file.isEmpty())
                QThread::msleep(10);
        }
        ASSERT_FALSE(open_file.isEmpty()) << "varevu never wrote into " << folder.toStdString();
        // On Unix this sends SIGKILL, which the program cannot catch, so no clean-up code of its
        // own can run.
        varevu.kill();
        // The process has to be gone before the folder is listed, or the listing could still see
        // it at work.
        ASSERT_TRUE(varevu.waitForFinished(10000));
        // The next run repeats the same request and needs an undisturbed answer from A.
        a->clear_faults();

        EXPECT_EQ(everything_in(folder), c.old_cover ? QStringList{name} : QStringList{});
        if (c.old_cover) {
            EXPECT_EQ(read_bytes(target), "old cover");
        }

        // A normal run after the kill has to succeed and leave the folder with exactly one entry,
        // whether or not an old cover was there.
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "True");
        EXPECT_EQ(everything_in(folder), QStringList{name});
        EXPECT_EQ(read_bytes(target), image);
    }
}

// Varevu killed at the worst moment of a download (the whole body named
// beside its target, not yet renamed over it: the scripted test mode's
// JACKETEER_TEST_KILL_AT_COMMIT): the old file is whole, and the next
// download of it puts the new one in place and leaves no hidden file.
TEST_F(VarevuDownload, KilledAtTheCommitKeepsTheOldFileAndTheNextDownloadLeavesNothing)
{
    const QByteArray catalogue = whole_catalogue(QByteArray("A_Title_full.jpg\r\n").repeated(50));
    // A cover and the catalogue go to different folders and take different checks, so both are
    // killed at the commit. The target is given as a full path for that reason.
    const struct {
        const char* name;
        QString file_type;
        QString server_file;
        QString server_path;
        QString target;
        QByteArray body;
    } cases[] = {
        {"cover", "dvd", "Some_Title", k_dvd_path, cover("DVD", "Some_Title_full.jpg"), cover_bytes(50000)},
        {"catalogue", "list", "clist", "/content/jacketeersoft/clist.txt", m_root.program_dir() + "/cover_list.dat",
         catalogue},
    };
    use_hosts(true, false);
    // The script has no content. It is there because the kill setting belongs to the scripted test
    // mode, which this file turns on.
    const QString script = m_root.write("script.txt", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a->put(c.server_path, c.body);
        // The old content is valid for its type and differs from the new body, so the comparisons
        // below can tell which of the two is on disk.
        const QByteArray old = c.file_type == "list" ? whole_catalogue("Old_full.jpg\r\n") : cover_bytes(100, 9);
        write_bytes(c.target, old);
        const QFileInfo target(c.target);
        // For the cover the pattern is ".Some_Title_full.jpg.jk-part-*" in the target's own
        // folder. The folder is read again at each call, so the same lambda serves before and
        // after the second run.
        const auto leftovers = [&] {
            return QDir(target.absolutePath())
                .entryList({"." + target.fileName() + ".jk-part-*"}, QDir::Files | QDir::Hidden | QDir::System);
        };

        // Without this the "True" of the case before would still be there, and the later check
        // that the killed run gave no answer would fail.
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "http_success");
        {
            // The settings are limited to this block. They must be gone before the second run,
            // which has to reach its end.
            EnvGuard env;
            env.set("JACKETEER_TEST_SCRIPT", script);
            env.set("JACKETEER_TEST_KILL_AT_COMMIT", target.fileName());
            request(c.file_type, c.server_file);
            const ProgramRun killed = run_varevu();
            // run_varevu() gives -1 here for a process that was killed, whereas a download that
            // merely fails ends with 0.
            EXPECT_EQ(killed.exit_code, -1) << killed.stderr_text.toStdString();
        }
        // Exactly one leftover shows that the kill hit the intended moment: the new body already
        // had its temporary name, and the target had not been replaced.
        EXPECT_EQ(leftovers().size(), 1);
        EXPECT_EQ(read_bytes(c.target), old);
        // The answer is written after the commit, so a run killed there leaves the request
        // unanswered.
        EXPECT_FALSE(value("http_success").has_value());

        request(c.file_type, c.server_file);
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "True");
        EXPECT_EQ(read_bytes(c.target), c.body);
        // The next download of the same target also removes what the killed run left beside it.
        EXPECT_EQ(leftovers(), QStringList{});
    }
}

TEST_F(VarevuDownload, FailedRefreshKeepsTheOldFile)
{
    // With B down, the cut answer from A is the only one the program can get, so a new file could
    // not come from elsewhere.
    use_hosts(true, false);
    m_root.write("Jacketeer/cover_list.dat", "old catalogue");
    // The body is 72,007 bytes: 7 for the opening marker line and 4000 titles of 18 bytes each,
    // line ends included.
    a->put("/content/jacketeersoft/clist.txt",
           QByteArray("[DVD]\r\n") + QByteArray("A_Title_full.jpg\r\n").repeated(4000));
    a->set_fault("cut");
    request("list", "clist");

    ASSERT_EQ(run_varevu().exit_code, 0);
    EXPECT_EQ(value("http_success"), "False");
    EXPECT_EQ(read_bytes(m_root.program_dir() + "/cover_list.dat"), "old catalogue");
}

// server_file becomes part of both a web address and a local path, so a bad name has to be refused
// before either is used. The test therefore looks at the request logs and at the whole tree below
// the root.
TEST_F(VarevuDownload, ServerFileThatIsNotASafeNameWritesNothingAndAsksNoServer)
{
    use_hosts(true, true);
    // These files lie where bad names would lead if taken literally: "../x" from the dvd folder
    // ends at x_full.jpg one level up, and "a/b" at dvd/a/b_full.jpg. A request let through would
    // find a real file.
    a->put("/content/jacketeersoft/x_full.jpg", cover_bytes(10));
    a->put("/content/jacketeersoft/dvd/a/b_full.jpg", cover_bytes(10));
    a->put("/content/jacketeersoft/clist.txt", cover_bytes(10));
    // Taken after the put() calls, so that the servers' own files are in both lists.
    const QStringList before = files_below_root();
    // The names cover both kinds of slash, parent and hidden names, characters special to paths or
    // patterns, and control characters. The one with a NUL is joined from parts, because a plain
    // literal would end at that character.
    const QString names[] = {"../x",
                             "a/b",
                             "a\\b",
                             "..",
                             ".hidden",
                             "a:b",
                             "what?",
                             "star*",
                             "/abs",
                             "tab\there",
                             QString("nul") + QChar(0) + "x",
                             "line\nbreak",
                             QString("del") + QChar(0x7f)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // One type of each kind is tried, as their paths are put together differently: a single
        // image, a pair, and the catalogue.
        for (const char* type : {"dvd", "vcd", "list"}) {
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "http_success");
            request(type, name);
            ASSERT_EQ(run_varevu().exit_code, 0);
            EXPECT_EQ(value("http_success"), "False");
        }
    }
    EXPECT_TRUE(all_requests().isEmpty());
    QStringList after = files_below_root();
    // The request logs belong to the servers and not to the program under test, so they are taken
    // out before the trees are compared.
    after.removeAll("server-a/requests.log");
    after.removeAll("server-b/requests.log");
    EXPECT_EQ(after, before);
}

// Encoding applies to the address and not to the disk: the request line carries the UTF-8 bytes as
// percent codes, while the cover keeps the plain name. For example, the accented letter becomes
// %C3%A9, a space %20 and the percent sign itself %25.
TEST_F(VarevuDownload, NamesArePercentEncodedInTheAddress)
{
    use_hosts(true, true);
    // The second case marks a limit of the name check: two dots within a name are allowed and sent
    // as they are, although ".." alone is refused.
    struct Case {
        QString name;
        QString request;
    } cases[] = {
        {QString::fromUtf8("Am\xc3\xa9lie #1 100%&+;"),
         "GET /content/jacketeersoft/dvd/Am%C3%A9lie%20%231%20100%25%26%2B%3B_full.jpg"},
        {"Dots..Inside", "GET /content/jacketeersoft/dvd/Dots..Inside_full.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        a->clear_requests();
        a->put("/content/jacketeersoft/dvd/" + c.name + "_full.jpg", cover_bytes(50));
        request("dvd", c.name);

        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "True");
        EXPECT_EQ(a->requests(), QStringList{c.request});
        EXPECT_EQ(read_bytes(cover("DVD", c.name + "_full.jpg")), cover_bytes(50));
    }
}

// A cover folder on a disk filled to its last block: both hosts deliver,
// neither body can be stored. The run fails, says why on its error stream
// and in its answer, and the cover folder holds what it held.
TEST_F(VarevuDownload, ACoverTheFullDiskCannotTakeIsNamedAndTheOldCoverKept)
{
    // The field kept is the closing sentence of the error message, which has to say whether an old
    // file survived.
    struct Case {
        const char* name;
        bool old_cover;
        const char* kept;
    } cases[] = {
        {"first download", false, "Nothing was written."},
        {"over an old cover", true, "The file that was there is kept as it was."},
    };
    const QString folder = m_root.covers_dir() + "/DVD";
    const QString target = cover("DVD", "Some_Title_full.jpg");
    // At 200 KiB the image would easily fit on the empty 3 MiB disk. It is the filling that makes
    // the write fail.
    const QByteArray image = cover_bytes(qsizetype{200} * 1024);
    a->put(k_dvd_path, image);
    b->put(k_dvd_path, image);
    use_hosts(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk takes the place of the cover folder for one case. Since each turn makes its
        // own, an old cover written in one case is not seen in another.
        SmallDisk disk(folder, qint64{3} * 1024 * 1024);
        ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
        // The old cover has to be written before the disk is filled, as there is no room for it
        // afterwards.
        if (c.old_cover)
            write_bytes(target, "old cover");
        ASSERT_TRUE(disk.fill());
        // Removing the old reason makes sure that the text checked below was written by this run.
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "failure_reason");
        request("dvd", "Some_Title");

        const ProgramRun run = run_varevu();
        ASSERT_EQ(run.exit_code, 0) << run.stderr_text.toStdString();
        EXPECT_EQ(value("results"), "-1");
        EXPECT_EQ(value("http_success"), "False");
        // The answer carries the reason for the main program to tell.
        EXPECT_EQ(value("failure_reason"), qt_error_string(ENOSPC));
        EXPECT_TRUE(
            run.stderr_text.contains("varevu: " + target + " was not downloaded: No space left on device. " + c.kept))
            << run.stderr_text.toStdString();
        const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The filler file is part of the expected listing because hidden files are included. QDir
        // sorts by name, which puts it before the cover.
        EXPECT_EQ(left, c.old_cover ? QStringList({".filler", "Some_Title_full.jpg"}) : QStringList{".filler"});
        if (c.old_cover) {
            EXPECT_EQ(read_bytes(target), "old cover");
        }
    }
}

// The program does not create a missing cover folder. A has the file to give, yet the run fails,
// and the folder is still missing afterwards.
TEST_F(VarevuDownload, MissingCoverFolderFailsBothHosts)
{
    use_hosts(true, true);
    a->put(k_dvd_path, cover_bytes(10));
    QDir(m_root.covers_dir() + "/DVD").removeRecursively();
    request("dvd", "Some_Title");

    ASSERT_EQ(run_varevu().exit_code, 0);
    EXPECT_EQ(value("results"), "-1");
    EXPECT_EQ(value("http_success"), "False");
    EXPECT_FALSE(QFileInfo::exists(m_root.covers_dir() + "/DVD"));
}

// Three outcomes are told apart by content: seed 7 can come only from the TLS server and seed 8
// only from B. Both runs use the one request written before them; just the site settings change in
// between.
TEST_F(VarevuDownload, HttpsHostIsCheckedAgainstTheCertificates)
{
    const QString cert = m_root.root() + "/cert.pem";
    const QString key = m_root.root() + "/key.pem";
    ASSERT_TRUE(make_self_signed_certificate(cert, key));
    LocalHttpServer tls(m_root.root() + "/server-tls", cert, key);
    ASSERT_TRUE(tls.running()) << tls.error().toStdString();
    tls.put(k_dvd_path, cover_bytes(100, 7));
    b->put(k_dvd_path, cover_bytes(100, 8));
    request("dvd", "Some_Title");

    // A certificate nobody vouches for: the TLS host is refused and B serves.
    write_site({{"main_web_host", "https://" + tls.host()}, {"second_web_host", b->host()}});
    ASSERT_EQ(run_varevu().exit_code, 0);
    EXPECT_EQ(value("results"), "1");
    EXPECT_EQ(read_bytes(cover("DVD", "Some_Title_full.jpg")), cover_bytes(100, 8));
    // The certificate is refused during the handshake, before an HTTP request is sent, so the
    // server's log stays empty.
    EXPECT_TRUE(tls.requests().isEmpty());

    // Trusted through the site's certificate file: the file comes over TLS.
    write_site({{"main_web_host", "https://" + tls.host()}, {"second_web_host", b->host()}, {"tls_ca_file", cert}});
    ASSERT_EQ(run_varevu().exit_code, 0);
    // The same certificate is accepted once tls_ca_file names it, so the first host delivers and B
    // is not needed.
    EXPECT_EQ(value("results"), "0");
    EXPECT_EQ(read_bytes(cover("DVD", "Some_Title_full.jpg")), cover_bytes(100, 7));
    EXPECT_EQ(tls.requests(), QStringList{"GET " + k_dvd_path});
}

// A host setting may not be empty, name another scheme, or hold a path, a user name or a space.
// Most of these texts contain A's real address, so a setting that was trimmed or repaired instead
// of refused would show up in A's log.
TEST_F(VarevuDownload, HostSettingThatIsNotAHostIsNotAsked)
{
    a->put(k_dvd_path, cover_bytes(10));
    request("dvd", "Some_Title");
    const QString bad_hosts[] = {
        "", "ftp://" + a->host(), a->host() + "/other", "user@" + a->host(), "file:///etc", a->host() + " x"};
    for (const QString& bad : bad_hosts) {
        SCOPED_TRACE(bad.toStdString());
        // The second host is empty in every case, so a successful fallback cannot hide what
        // happened to the first.
        write_site({{"main_web_host", bad}, {"second_web_host", ""}});
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "False");
    }
    EXPECT_TRUE(a->requests().isEmpty());
}

// The request runs for exactly one argument, "jacketeer". Other capitals, surrounding spaces, a
// further argument or none at all make the program leave the request alone.
TEST_F(VarevuDownload, OnlyTheExactCommandLineRunsTheRequest)
{
    use_hosts(true, true);
    a->put(k_dvd_path, cover_bytes(10));
    struct Case {
        QStringList args;
        bool runs;
    } cases[] = {
        {{"jacketeer"}, true},       {{"Jacketeer"}, false},  {{"jacketeer", "x"}, false}, {{}, false},
        {{"x", "jacketeer"}, false}, {{" jacketeer"}, false}, {{"JACKETEER"}, false},      {{"jacketeer "}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "http_success");
        a->clear_requests();
        request("dvd", "Some_Title");
        // The exit code is 0 for an ignored command line too, so it cannot tell whether the
        // request ran.
        ASSERT_EQ(run_varevu(c.args).exit_code, 0);
        // Only the presence of the value matters here, because a request that ran and failed would
        // also write it.
        EXPECT_EQ(value("http_success").has_value(), c.runs);
        EXPECT_EQ(a->requests().size(), c.runs ? 1 : 0);
    }
}

// The version check comes after the program has registered its own version and before the download
// begins. An empty version text is treated like the old "3.6.3".
TEST_F(VarevuDownload, OldMainProgramStopsTheRequestAfterRegistering)
{
    use_hosts(true, true);
    a->put(k_dvd_path, cover_bytes(10));
    for (const QString& version : {QString("3.6.3"), QString("")}) {
        SCOPED_TRACE(version.toStdString());
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", version);
        request("dvd", "Some_Title");
        const ProgramRun r = run_varevu();
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(r.stderr_text.contains("Upgrade Needed"));
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::varevu, "version"), "2.3.1");
        // The waiting main program is answered, but nothing is fetched.
        EXPECT_EQ(value("http_success"), std::optional<QString>("False"));
        // The run stops before the default for "server" is written. That sets it apart from an
        // unknown file type, which does leave "0" behind.
        EXPECT_EQ(value("server"), std::nullopt);
    }
    EXPECT_TRUE(a->requests().isEmpty());
}

// One run serves one request. When values for a download and an upload are both present, the
// download is done and the upload values are left in place.
TEST_F(VarevuDownload, RequestsAreTakenInTheirOrderOfPrecedence)
{
    use_hosts(true, true);
    a->put(k_dvd_path, cover_bytes(10));

    // A download request wins over an upload request, which stays.
    request("dvd", "Some_Title");
    set_value("upload_path", m_root.root() + "/");
    set_value("upload_file", "cover.jpg");
    ASSERT_EQ(run_varevu().exit_code, 0);
    EXPECT_EQ(value("http_success"), "True");
    EXPECT_EQ(value("upload_success"), std::nullopt);
    EXPECT_EQ(value("upload_file"), "cover.jpg");

    // No request value at all: nothing is written.
    for (const char* v :
         {"server_file", "file_type", "upload_path", "upload_file", "http_success", "results", "server"})
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, v);
    ASSERT_EQ(run_varevu().exit_code, 0);
    // Without a request the program must not answer: a "False" here would report the failure of
    // something nobody asked for.
    for (const char* v : {"http_success", "upload_success", "get_success", "results", "server"})
        EXPECT_EQ(value(v), std::nullopt) << v;
}

}  // namespace

namespace {

const QString k_cover_name = "Some_Title_full.jpg";

// Adds tight limits to the two servers. They take effect only when a test hands them to
// use_hosts() or copies them into the keys for write_site().
class VarevuHostileAnswers : public VarevuDownload {
protected:
    void SetUp() override
    {
        VarevuDownload::SetUp();
        // A failed assertion in the base SetUp returns from that function alone, so without this
        // check the set-up would go on after a server failed to start.
        if (HasFatalFailure())
            return;
        // Small caps and a short total limit keep the hostile cases fast.
        limits = {{"transfer_time_limit", "2"}, {"cover_max_bytes", "8192"}, {"catalogue_max_bytes", "8192"}};
    }

    // Hidden files are listed so that temporary files, whose names begin with a dot, are seen as
    // well.
    QStringList folder_files(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // With the cap at 8192 bytes, the ordinary 4000-byte cover passes and the 16,000-byte one does
    // not.
    QMap<QString, QString> limits;
};

}  // namespace

// Each case makes one bad answer and serves it from both hosts, then repairs B alone. The first
// run shows that a bad answer counts as a failure and moves on to the next host, the second that a
// good file is still accepted right after it.
TEST_F(VarevuHostileAnswers, CoverAnswerThatIsNoWholePictureFailsOnBothHostsAndLeavesNoFile)
{
    // The local file is a proper picture within the size cap. If the redirect to it were followed,
    // the content check would not stop it, and a cover would appear.
    const QString secret = m_root.root() + "/local-secret.jpg";
    m_root.write("local-secret.jpg", cover_bytes(1000, 9));
    struct Case {
        const char* name;
        QString fault;    // on the cover's path; empty: none
        // Where a fault is set, the body is mostly a good cover, so the failure comes from the way
        // it is sent. Where none is set, the body itself is at fault.
        QByteArray body;  // the file behind the path
    } cases[] = {
        {"endless body above the low-speed limit", "trickle", cover_bytes(4000)},
        {"announced body past the cap", "", cover_bytes(16000)},
        {"unannounced body past the cap", "unsized", cover_bytes(16000)},
        {"empty 200", "empty", cover_bytes(4000)},
        {"204", "status 204", cover_bytes(4000)},
        {"304", "status 304", cover_bytes(4000)},
        {"203", "status 203", cover_bytes(4000)},
        {"HTML on 200", "html", cover_bytes(4000)},
        {"bytes that are no picture", "", test_bytes(4000, 3)},
        {"redirect to ftp", "redirect ftp://" + dead_host() + "/x.jpg", cover_bytes(4000)},
        {"redirect to a local file", "redirect file://" + secret, cover_bytes(4000)},
    };
    const QString dvd_folder = m_root.covers_dir() + "/DVD";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (LocalHttpServer* s : {a.get(), b.get()}) {
            s->put(k_dvd_path, c.body);
            // Faults and logs last from one case to the next, so both servers are reset before the
            // new fault is set.
            s->clear_faults();
            s->clear_requests();
            if (!c.fault.isEmpty())
                s->set_fault(c.fault, k_dvd_path);
        }
        for (const char* v : {"server", "results", "http_success"})
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, v);
        use_hosts(true, true, limits);
        request("dvd", "Some_Title");

        // Both hosts answer the same way: each is asked once, the run fails
        // and nothing is left in the cover folder, not even a temporary file.
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "False");
        EXPECT_EQ(value("results"), "-1");
        EXPECT_EQ(a->requests(), QStringList{"GET " + k_dvd_path});
        EXPECT_EQ(b->requests(), QStringList{"GET " + k_dvd_path});
        // The listing must be empty, which relies on the previous case having removed its
        // delivered cover.
        EXPECT_EQ(folder_files(dvd_folder), QStringList());

        // The second host has the real file: it is asked next and delivers.
        b->clear_faults();
        // Only B is repaired; A keeps its fault or its bad body. Seed 5 differs from the bodies of
        // the cases, which shows that the file on disk is the new one.
        b->put(k_dvd_path, cover_bytes(4000, 5));
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "True");
        EXPECT_EQ(value("results"), "1");
        EXPECT_EQ(folder_files(dvd_folder), QStringList{k_cover_name});
        EXPECT_EQ(read_bytes(dvd_folder + "/" + k_cover_name), cover_bytes(4000, 5));
        // Leaves the folder empty for the next case, which expects to find no file after its first
        // run.
        QFile::remove(dvd_folder + "/" + k_cover_name);
    }
}

TEST_F(VarevuHostileAnswers, FailedCoverNeverReplacesTheOneOnDisk)
{
    const QString dvd_folder = m_root.covers_dir() + "/DVD";
    const QByteArray old_cover = cover_bytes(500, 11);
    for (const QString& fault : {QString("html"), QString("empty"), QString("status 204")}) {
        SCOPED_TRACE(fault.toStdString());
        // This path and dvd_folder lead to the same file, so the old cover is restored before each
        // fault.
        m_root.write("Jacketeer/Covers/DVD/" + k_cover_name, old_cover);
        a->put(k_dvd_path, cover_bytes(4000));
        a->clear_faults();
        a->set_fault(fault);
        use_hosts(true, false, limits);
        request("dvd", "Some_Title");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "False");
        EXPECT_EQ(folder_files(dvd_folder), QStringList{k_cover_name});
        EXPECT_EQ(read_bytes(dvd_folder + "/" + k_cover_name), old_cover);
    }
}

TEST_F(VarevuHostileAnswers, CatalogueWithoutASectionMarkerNeverReplacesTheCoverList)
{
    const QString list_path = "/content/jacketeersoft/clist.txt";
    // The old list serves as the body for the cases with a fault, so that what fails there is the
    // answer and not the text behind it.
    const QByteArray good_old = "[DVD]\r\nOld_Title_full.jpg\r\n[/DVD]\r\n";
    // A marker counts only when it names a known media type and stands on a line of its own;
    // "[DVDX]" and "see [DVD] here" are refused. The last body has 18,007 bytes, well past the cap
    // of 8192.
    struct Case {
        const char* name;
        QString fault;
        QByteArray body;
    } cases[] = {
        {"HTML on 200", "html", good_old},
        {"empty 200", "empty", good_old},
        {"204", "status 204", good_old},
        {"titles without any marker", "", "New_Title_full.jpg\r\nOther-cd.jpg\r\n"},
        {"a marker of no media type", "", "[DVDX]\r\nNew_Title_full.jpg\r\n[/DVDX]\r\n"},
        {"a marker inside a line", "", "see [DVD] here\r\n"},
        {"catalogue past the cap", "", "[DVD]\r\n" + QByteArray("A_Title_full.jpg\r\n").repeated(1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_root.write("Jacketeer/cover_list.dat", good_old);
        for (LocalHttpServer* s : {a.get(), b.get()}) {
            s->put(list_path, c.body);
            s->clear_faults();
            if (!c.fault.isEmpty())
                s->set_fault(c.fault);
        }
        use_hosts(true, true, limits);
        request("list", "clist");
        // The program folder holds other files, so its listing is compared before and after
        // instead of being expected empty.
        const QStringList before = folder_files(m_root.program_dir());
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "False");
        EXPECT_EQ(value("results"), "-1");
        EXPECT_EQ(read_bytes(m_root.program_dir() + "/cover_list.dat"), good_old);
        EXPECT_EQ(folder_files(m_root.program_dir()), before);
    }

    // Markers are found without regard to case, with any line end.
    for (const QByteArray& body : {whole_catalogue("A_full.jpg\n", {}, "\n").toLower(),
                                   whole_catalogue("A_full.jpg\r", {}, "\r").replace("[/NEWXBOX]\r", "[/NEWXBOX]")}) {
        a->clear_faults();
        b->clear_faults();
        // One body is all lower case with plain line feeds. The other uses carriage returns alone
        // and has none after the last marker, so a marker that ends the file has to be recognised
        // too.
        a->put(list_path, body);
        // The hosts, limits and request of the last case above are still in force; only A's body
        // is new.
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "True");
        EXPECT_EQ(read_bytes(m_root.program_dir() + "/cover_list.dat"), body);
    }
}

// A catalogue cut short after its first sections, sent whole with 200, is
// no catalogue: the other host's is taken, and when neither has a whole one
// the catalogue the user has stays, with nothing left beside it.
TEST_F(VarevuHostileAnswers, CatalogueCutShortNeverReplacesTheCoverList)
{
    const QString list_path = "/content/jacketeersoft/clist.txt";
    const QByteArray good_old = whole_catalogue("Old_Title_full.jpg\r\n");
    const QByteArray whole = whole_catalogue("New_Title_full.jpg\r\n", "New_Title_full.jpg\r\n");
    // Keeps what comes before the first "[/DVD]", so that end marker and everything behind it are
    // missing.
    const QByteArray cut = whole.left(whole.indexOf("[/DVD]"));
    // A whole answer from B is taken even though A's came with status 200, since a cut list counts
    // as a failed host. The third case removes just the last end marker and what follows it, so a
    // list that is nearly whole is refused as well.
    struct Case {
        const char* name;
        QByteArray on_a, on_b;
        bool taken;
        const char* results;
    } cases[] = {
        {"cut on A, whole on B", cut, whole, true, "1"},
        {"cut on both", cut, cut, false, "-1"},
        {"the last end marker missing on both", whole.left(whole.lastIndexOf("[/NEWXBOX]")),
         whole.left(whole.lastIndexOf("[/NEWXBOX]")), false, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_root.write("Jacketeer/cover_list.dat", good_old);
        a->put(list_path, c.on_a);
        b->put(list_path, c.on_b);
        use_hosts(true, true, limits);
        request("list", "clist");
        const QStringList before = folder_files(m_root.program_dir());
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), c.taken ? "True" : "False");
        EXPECT_EQ(value("results"), c.results);
        // The file has to be one of the two complete lists, byte for byte, and not a mixture or
        // the cut one.
        EXPECT_EQ(read_bytes(m_root.program_dir() + "/cover_list.dat"), c.taken ? whole : good_old);
        EXPECT_EQ(folder_files(m_root.program_dir()), before);
    }
}

// A redirect may go from http to http or from https to https, but not down from https to http. In
// the refused case the first host counts as failed and B delivers, so the run still succeeds.
TEST_F(VarevuHostileAnswers, RedirectsStayOnTheWebAndNeverLeaveHttps)
{
    const QString cert = m_root.root() + "/cert.pem";
    const QString key = m_root.root() + "/key.pem";
    ASSERT_TRUE(make_self_signed_certificate(cert, key));
    LocalHttpServer tls(m_root.root() + "/server-tls", cert, key);
    ASSERT_TRUE(tls.running()) << tls.error().toStdString();
    const QString moved = "/moved/Some_Title_full.jpg";
    tls.put(moved, cover_bytes(300, 1));
    a->put(moved, cover_bytes(300, 2));
    b->put(k_dvd_path, cover_bytes(300, 3));
    // The keys are put together here and not by use_hosts(), which would set the first host to A.
    // B stays the second host throughout, and the first is filled in for each case.
    QMap<QString, QString> keys = limits;
    keys["tls_ca_file"] = cert;
    keys["second_web_host"] = b->host();
    struct Case {
        const char* name;
        QString first_host;
        LocalHttpServer* first;
        QString target;  // where the first host redirects to
        LocalHttpServer* target_server;
        bool followed;
        // The seed tells where the file came from: 1 is the TLS server's moved file, 2 is A's, and
        // 3 is B's cover at the usual path, which is expected when the redirect is refused.
        unsigned seed;  // of the file that arrives
    } cases[] = {
        {"http to http", a->host(), a.get(), "http://" + a->host() + moved, a.get(), true, 2},
        {"https to https", "https://" + tls.host(), &tls, "https://" + tls.host() + moved, &tls, true, 1},
        {"https to http", "https://" + tls.host(), &tls, "http://" + a->host() + moved, a.get(), false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The TLS server is reset along with A and B, because the first host changes between the
        // cases and an old redirect or log entry would carry over.
        for (LocalHttpServer* s : {a.get(), b.get(), &tls}) {
            s->clear_faults();
            s->clear_requests();
        }
        QFile::remove(cover("DVD", k_cover_name));
        // The fault is tied to the cover's usual path, so the moved file on the same server is
        // still delivered normally and the redirect does not loop.
        c.first->set_fault("redirect " + c.target, k_dvd_path);
        keys["main_web_host"] = c.first_host;
        write_site(keys);
        request("dvd", "Some_Title");
        ASSERT_EQ(run_varevu().exit_code, 0);
        EXPECT_EQ(value("http_success"), "True");
        EXPECT_EQ(value("results"), c.followed ? "0" : "1");
        // The target's log settles whether the redirect was followed: for the step from https to
        // http, A must not even have been asked for the moved file.
        EXPECT_EQ(c.target_server->requests().contains("GET " + moved), c.followed);
        EXPECT_EQ(read_bytes(cover("DVD", k_cover_name)), cover_bytes(300, c.seed));
    }
}
