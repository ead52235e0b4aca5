// The transfer owner on its own, against the registry store and a launcher
// that starts nothing: what each request writes, that an answer goes once
// to whoever asked (and only the answer to this request), a cover waiting
// behind the catalogue, and the cancel and the end that leave no request and
// no Varevu behind.

#include "library/transfer.h"

#include "app/log.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "support/program_state.h"
#include "support/recording_launcher.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QMap>

#include <optional>

namespace {

// The values a request or its answer may leave in the slot. slot() reads these names and the first
// test fills each of them with rubbish, so a value that a request fails to clear shows up as an
// extra entry. The request's own mark is not among them and is read apart.
const QStringList k_values = {"file_type",      "server_file",  "upload_path",    "upload_file",
                              "covers_needed",  "http_success", "upload_success", "get_success",
                              "failure_reason", "answer_mark",  "vcd_image"};

// Each test drives transfer() by hand: start() writes a request, answer() plays Varevu's part in
// the registry store, and poll() is called directly in place of the timer's tick. What comes out
// is read from three records: answers, log and the launcher's lists.
class TransferOwner : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        settings.Logging_Level = 3;
        // The sink writes into a member of this fixture, so TearDown has to take it out before the
        // fixture goes. It is set after the reset, as are the level and the launcher, so that the
        // reset cannot undo them.
        set_log_sink([this](int, const QString& text) { log << text; });
        // The pretend process stays listed as running until a test clears or ends it. Without that
        // a poll that finds no answer would take Varevu for ended and report the request as
        // unanswered.
        launcher.keep_running = true;
        set_launcher(&launcher);
        reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
    }

    void TearDown() override
    {
        // Launcher and sink both point into this fixture. They go before the last reset, so
        // nothing that happens during it reaches members about to be destroyed.
        set_launcher(nullptr);
        set_log_sink({});
        reset_program_state();
    }

    // The request values as they stand; absent ones left out.
    static QMap<QString, QString> slot()
    {
        // A map compares without regard to writing order. Since absent values are left out,
        // comparing it with the expected map proves both that the named values are there and that
        // no other one is.
        QMap<QString, QString> values;
        for (const QString& name : k_values)
            if (const std::optional<QString> v = varevu::request_value(name))
                values[name] = *v;
        return values;
    }

    // Varevu's answer to the request out now, as Varevu writes it.
    static void answer(const char* value, const QString& result, const QString& mark)
    {
        // The mark goes in before the result, so a new result does not stand in the slot under the
        // mark of an earlier answer.
        varevu::write_request_value(QStringLiteral("answer_mark"), mark);
        varevu::write_request_value(QString::fromLatin1(value), result);
    }

    static TransferRequest request_of(TransferKind kind)
    {
        // Covers are built by cover_request because their server name and files are derived from
        // the title: "The Long Road" becomes server_file "The_Long_Road". The other kinds need
        // only the fields set below.
        if (kind == TransferKind::cover || kind == TransferKind::job_row)
            return cover_request(kind, "The Long Road", "DVD", "DVD Full Cover");
        TransferRequest r;
        r.kind = kind;
        r.title = "x";
        if (kind == TransferKind::upload) {
            r.upload_folder = "/home/me/pictures/";
            r.upload_name = "Mine_full.jpg";
        }
        return r;
    }

    TempRoot root;
    RecordingLauncher launcher;
    QStringList log;
    // Request and answer are kept as copies, so a test can still look at them after the transfer
    // has let go of its request.
    QList<std::pair<TransferRequest, TransferAnswer>> answers;
    // The handler passed to start() in these tests. Its check runs at the moment of the answer,
    // which a test looking only after poll() would miss, as a waiting cover may have taken the
    // slot by then.
    AnswerHandler record = [this](const TransferRequest& r, const TransferAnswer& a) {
        // The slot is free when the answer is handed on (a cover may wait
        // behind the catalogue).
        EXPECT_EQ(transfer().request(), nullptr);
        answers.append({r, a});
    };
};

TEST_F(TransferOwner, EachRequestWritesItsOwnValuesUnderAFreshMarkIntoAnEmptySlot)
{
    // cover and job_row write the same values; the kind matters only to the program's side. A
    // roaming_send needs two values, file_type and covers_needed, where roaming_fetch needs one.
    struct Case {
        TransferKind kind;
        QMap<QString, QString> written;
    } cases[] = {
        {TransferKind::catalogue, {{"file_type", "list"}, {"server_file", "clist"}}},
        {TransferKind::cover, {{"file_type", "dvd"}, {"server_file", "The_Long_Road"}}},
        {TransferKind::job_row, {{"file_type", "dvd"}, {"server_file", "The_Long_Road"}}},
        {TransferKind::upload, {{"upload_path", "/home/me/pictures/"}, {"upload_file", "Mine_full.jpg"}}},
        {TransferKind::roaming_fetch, {{"covers_needed", "Retrieve"}}},
        {TransferKind::roaming_send, {{"file_type", "Covers_Needed"}, {"covers_needed", "Upload"}}},
    };
    QString previous_mark;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // What other requests left behind: Varevu takes server_file before
        // upload_file before covers_needed, so any of them would take this
        // request's place.
        for (const QString& name : k_values)
            varevu::write_request_value(name, "left");
        // The launcher's list grows with each start, so it is emptied for the check below to count
        // this request's start alone.
        launcher.starts.clear();
        ASSERT_EQ(transfer().start(request_of(c.kind), record), Transfer::Start::sent);
        // All eleven names held "left" before the start. For the catalogue just file_type and
        // server_file may remain, so the other nine must have been removed and not merely emptied.
        EXPECT_EQ(slot(), c.written);
        const QString mark = varevu::request_text("request_mark");
        EXPECT_EQ(mark, transfer().mark());
        EXPECT_FALSE(mark.isEmpty());
        // A new mark for each request is what lets a late answer to the previous one be told
        // apart.
        EXPECT_NE(mark, previous_mark);
        previous_mark = mark;
        ASSERT_EQ(launcher.starts.size(), 1);
        EXPECT_EQ(launcher.starts[0].args, QStringList{"jacketeer"});
        EXPECT_TRUE(launcher.starts[0].hidden);
        EXPECT_TRUE(transfer().polling());
        // Frees the slot for the next round, where start() would otherwise be refused, and shows
        // that a cancel removes the written values too.
        transfer().cancel(QString());
        EXPECT_TRUE(slot().isEmpty());
    }
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(TransferOwner, TheAnswerToThisRequestGoesOnceToWhoAskedAndNothingOfItStays)
{
    // Which value carries the result depends on the kind: http_success for cover and catalogue,
    // upload_success for both sending kinds, get_success for the roaming fetch.
    struct Case {
        TransferKind kind;
        const char* value;
        QString result;
        bool ok;
    } cases[] = {
        {TransferKind::cover, "http_success", "True", true},
        {TransferKind::catalogue, "http_success", "False", false},
        {TransferKind::upload, "upload_success", "True", true},
        {TransferKind::roaming_fetch, "get_success", "False", false},
        {TransferKind::roaming_send, "upload_success", "True", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        answers.clear();
        ASSERT_EQ(transfer().start(request_of(c.kind), record), Transfer::Start::sent);
        // No answer yet: the poll waits.
        transfer().poll();
        EXPECT_TRUE(answers.isEmpty());
        EXPECT_TRUE(transfer().busy());
        // Written ahead of the result, so the reason is already in place when the poll finds the
        // result and takes both.
        varevu::write_request_value("failure_reason", c.ok ? QString() : QString("No space left on device"));
        answer(c.value, c.result, transfer().mark());
        transfer().poll();
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].first.kind, c.kind);
        EXPECT_EQ(answers[0].second.ok, c.ok);
        // A failure that Varevu reported is kept apart from one where it ended without a word;
        // only the latter sets unanswered.
        EXPECT_FALSE(answers[0].second.unanswered);
        EXPECT_EQ(answers[0].second.reason, c.ok ? QString() : QString("No space left on device"));
        EXPECT_TRUE(slot().isEmpty());
        EXPECT_FALSE(transfer().polling());
        // A tick after the end hands nothing on again.
        transfer().poll();
        EXPECT_EQ(answers.size(), 1);
    }
}

TEST_F(TransferOwner, AnAnswerToAnotherRequestIsNotTakenForThisOne)
{
    ASSERT_EQ(transfer().start(request_of(TransferKind::cover), record), Transfer::Start::sent);
    // The result is a valid one, but its mark is not that of the request out now. Taking it would
    // report a failure for a cover that is still on its way.
    answer("http_success", "False", "9999-an-earlier-run");
    transfer().poll();
    transfer().poll();
    EXPECT_TRUE(answers.isEmpty());
    // Two polls saw the same foreign answer, yet it is logged once; otherwise each tick would add
    // a line while the real answer is awaited.
    EXPECT_EQ(log.filter("An answer for another request was ignored").size(), 1);
    answer("http_success", "True", transfer().mark());
    transfer().poll();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].second.ok);
}

TEST_F(TransferOwner, OurVarevuEndingWithoutAWordIsAFailureThatSaysSo)
{
    ASSERT_EQ(transfer().start(request_of(TransferKind::cover), record), Transfer::Start::sent);
    transfer().poll();
    EXPECT_TRUE(answers.isEmpty());
    // Plays the process ending. The poll before found no answer but a running process and went on
    // waiting; the next one finds neither and gives up.
    launcher.running.clear();
    transfer().poll();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].second.ok);
    EXPECT_TRUE(answers[0].second.unanswered);
    EXPECT_EQ(log.filter("No answer for \"The Long Road\": our Varevu ended without writing one").size(), 1)
        << log.join('\n').toStdString();
}

TEST_F(TransferOwner, ACoverAskedForBehindTheCatalogueWaitsAndGoesOnceTheCatalogueIsAnswered)
{
    QStringList sent;
    // Holds the slot for a catalogue request that is still to come. The catalogue's own start()
    // further down is let through, while a cover asked for in between has to queue.
    transfer().reserve_catalogue();
    // Reserved, nothing is written yet; a cover asked for waits.
    const auto on_sent = [&sent](const TransferRequest& r) { sent << r.server_name; };
    EXPECT_EQ(transfer().start(request_of(TransferKind::cover), record, on_sent), Transfer::Start::queued);
    EXPECT_TRUE(slot().isEmpty());
    EXPECT_TRUE(launcher.starts.isEmpty());
    // A second one is refused: one waits at most.
    EXPECT_EQ(transfer().start(request_of(TransferKind::job_row), record), Transfer::Start::refused);
    ASSERT_EQ(transfer().start(request_of(TransferKind::catalogue), record), Transfer::Start::sent);
    EXPECT_EQ(slot()["server_file"], "clist");
    EXPECT_TRUE(sent.isEmpty());
    answer("http_success", "True", transfer().mark());
    // This single poll does two things in order: it hands on the catalogue's answer with the slot
    // free, then sends the waiting cover, which calls on_sent.
    transfer().poll();
    // The catalogue's answer first, then the cover goes out.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].first.kind, TransferKind::catalogue);
    EXPECT_EQ(sent, QStringList{"The_Long_Road"});
    EXPECT_EQ(slot()["server_file"], "The_Long_Road");
    EXPECT_EQ(transfer().running(), TransferKind::cover);
    EXPECT_EQ(launcher.starts.size(), 2);
}

TEST_F(TransferOwner, WhileTheSlotIsHeldAnyOtherRequestIsRefusedAndWritesNothing)
{
    const TransferKind kinds[] = {TransferKind::catalogue, TransferKind::cover,         TransferKind::job_row,
                                  TransferKind::upload,    TransferKind::roaming_fetch, TransferKind::roaming_send};
    // Six kinds against six give 36 pairs. Two of them queue, a cover or a job's row behind the
    // catalogue, and the other 34 are refused, among them a second request of the same kind.
    for (const TransferKind out : kinds) {
        for (const TransferKind asked : kinds) {
            SCOPED_TRACE(QString("%1 then %2").arg(int(out)).arg(int(asked)).toStdString());
            ASSERT_EQ(transfer().start(request_of(out), record), Transfer::Start::sent);
            const QMap<QString, QString> before = slot();
            const Transfer::Start started = transfer().start(request_of(asked), record);
            const bool waits =
                out == TransferKind::catalogue && (asked == TransferKind::cover || asked == TransferKind::job_row);
            EXPECT_EQ(started, waits ? Transfer::Start::queued : Transfer::Start::refused);
            EXPECT_EQ(slot(), before);
            EXPECT_EQ(transfer().running(), out);
            // In the two queued pairs the cancel must drop the waiting cover as well, or it would
            // hold the slot when the next round starts.
            transfer().cancel(QString());
            EXPECT_FALSE(transfer().busy());
        }
    }
}

TEST_F(TransferOwner, ACancelEndsOurVarevuLeavesNoRequestAndALateAnswerIsNobodys)
{
    ASSERT_EQ(transfer().start(request_of(TransferKind::cover), record), Transfer::Start::sent);
    // Kept from before the cancel, so that the late answer below carries the right mark and is
    // turned away only because no request is out.
    const QString mark = transfer().mark();
    const std::optional<TransferRequest> cancelled = transfer().cancel("the user stopped it");
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->title, "The Long Road");
    // 4242 is the id under which the recording launcher lists the process it pretends to have
    // started.
    EXPECT_EQ(launcher.ends, QList<qint64>{4242});
    EXPECT_TRUE(slot().isEmpty());
    EXPECT_FALSE(transfer().busy());
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(log.filter("Cancelled \"The Long Road\": the user stopped it").size(), 1);
    // The ended Varevu's answer, had it written one, goes nowhere.
    answer("http_success", "True", mark);
    transfer().poll();
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(TransferOwner, AVarevuThatCouldNotStartLeavesNothingOut)
{
    // The start fails when the request's values may already be written, so they have to be taken
    // back; left behind, they would be picked up by the next Varevu.
    launcher.fail = true;
    EXPECT_EQ(transfer().start(request_of(TransferKind::upload), record), Transfer::Start::not_started);
    EXPECT_FALSE(transfer().busy());
    EXPECT_TRUE(slot().isEmpty());
    EXPECT_FALSE(transfer().polling());
}

TEST_F(TransferOwner, TheEndOfTheRunEndsEveryVarevuOfOursAlsoOneThatHasAnswered)
{
    ASSERT_EQ(transfer().start(request_of(TransferKind::cover), record), Transfer::Start::sent);
    answer("http_success", "True", transfer().mark());
    transfer().poll();
    // The request is over but its process is still listed, so the owner has to remember the
    // processes it started apart from the request they served.
    ASSERT_EQ(answers.size(), 1);
    // It wrote its answer and has not ended yet.
    ASSERT_EQ(launcher.running, QList<qint64>{4242});
    transfer().end_all("Jacketeer is closing");
    EXPECT_EQ(launcher.ends, QList<qint64>{4242});
    EXPECT_TRUE(launcher.running.isEmpty());
}

TEST_F(TransferOwner, ACoverRequestNamesItsFilesByTypeAndNoneForANameThatMayNotBeAPath)
{
    const QString dvd = root.covers_dir() + "/DVD/";
    const QString vcd = root.covers_dir() + "/VCD/";
    struct Case {
        QString title;
        QString media;
        QString mode;
        // Expected paths in the order cover_request lists them: a jewel case has its back before
        // its front. Each blank becomes one underscore, so the two blanks of "Dark  Cloud" give
        // two. An empty list stands for a type the media lacks, a title that would leave the
        // folder, or an unknown media.
        QStringList files;
    } cases[] = {
        {"Dark  Cloud", "DVD", "DVD Full Cover", {dvd + "Dark__Cloud_full.jpg"}},
        {"Abbey Road", "VCD", "CD\\VCD Jewel Case", {vcd + "Abbey_Road-back.jpg", vcd + "Abbey_Road-front.jpg"}},
        {"Abbey Road", "VCD", "CD\\DVD Disc Label", {vcd + "Abbey_Road-cd.jpg"}},
        {"Abbey Road", "DVD", "VHS Full Cover", {}},
        {"../etc", "DVD", "DVD Full Cover", {}},
        {"Abbey Road", "LaserDisc", "DVD Full Cover", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.title + " " + c.mode).toStdString());
        const TransferRequest r = cover_request(TransferKind::cover, c.title, c.media, c.mode);
        EXPECT_EQ(r.files, c.files);
        // Media and cover type are kept as asked for, also where no file could be named.
        EXPECT_EQ(r.media_type, c.media);
        EXPECT_EQ(r.cover_type, c.mode);
    }
}

}  // namespace
