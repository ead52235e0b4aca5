// The catalogue retrieval (File > Get Updated List) and the start-up check
// of the catalogue's age, in the test process with a recording launcher in
// place of Varevu and a clock the test sets.

#include "library/ui/library_ui_fixture.h"

#include "app/app_state.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "library/cover_list.h"
#include "library/transfer.h"
#include "library/ui/catalogue_update.h"
#include "library/ui/downloads.h"
#include "support/whole_catalogue.h"
#include "platform/program_clock.h"
#include "support/file_contents.h"
#include "support/store_trouble.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>

namespace {

// Plays Varevu's part by hand, so no program is started and no server is asked. A test triggers
// the menu action or calls check_up2date, and the launcher records the start. The test then writes
// the list file and the http_success value itself and calls transfer().poll() to bring the
// retrieval to its end. The outcome is read from the file on disk, Last_Update, the status texts
// and the log rows. The titles of the two lists begin with Old and Fresh, so the listed titles
// tell which list was read.
const QByteArray k_old_list = whole_catalogue("Old_Road_full.jpg\r\n", "Old_News_full.jpg\r\n");
const QByteArray k_new_list = whole_catalogue("Fresh_Road_full.jpg\r\n", "Fresh_News_full.jpg\r\n");

// The default locale for one test.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    // Holds the earlier default without an initializer: a default-constructed QLocale is a copy of
    // the current default, and members are built before the constructor's body calls setDefault.
    // Setting the default any earlier would make the destructor restore the wrong locale.
    QLocale m_saved;
};

class CatalogueUpdate : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        settings.Cover_Segment = QStringLiteral("Complete List");
        // One minute past midnight, so that a time two minutes back already lies on the day
        // before. This is also the time a successful retrieval records, as 2026-12-14 00:01:00.
        program_clock::set_now(QDateTime(QDate(2026, 12, 14), QTime(0, 1)));
    }

    QString list_path() const { return root.program_dir() + "/cover_list.dat"; }
    QString new_covers_path() const { return root.program_dir() + "/new_covers.txt"; }

    // Varevu's part of a retrieval: the file and the answer.
    void varevu_answers(const std::optional<QByteArray>& list, const QString& answer)
    {
        if (list)
            write_bytes(list_path(), *list);
        set_value("http_success", answer);
    }

    QString listed_titles() const { return title_tables.cover_titles.list().join('|'); }

    // Matches a whole row, not a part of one: a row holding text 21039 followed by the sentence
    // about the kept list is not found by log_has("21039").
    bool log_has(const char* key) const { return log_rows().contains(text(key)); }

    // A failed update says what became of the catalogue the user had.
    static QString not_updated_kept() { return text("21039") + " The cover list that was there is kept as it was."; }
};

// The request is checked as Varevu would find it at its start, and the rest once the menu action
// has returned. No answer is given, so the test ends with the retrieval still in the slot and
// being polled.
TEST_F(CatalogueUpdate, GetUpdatedListKeepsTheOldCatalogueInPlaceAndAsksVarevuForTheList)
{
    write_bytes(list_path(), k_old_list);
    write_bytes(new_covers_path(), "[DVD]\r\n");
    // Answers of an earlier request must not end this one.
    set_value("http_success", "False");
    // Progress left by an earlier request, which has to be gone before the new one starts, just
    // like the old answer.
    set_value("vcd_image", "Downloading 2 of 2");
    QMap<QString, QString> at_start;
    // Runs at the moment of the start, which proves the order: the request is written and the old
    // answers are removed before Varevu is launched. Reading the values after the trigger would
    // not show that. "(absent)" keeps a missing value apart from an empty one.
    launcher.on_start = [&](const RecordingLauncher::Start&) {
        for (const char* name : {"file_type", "server_file", "http_success", "vcd_image"})
            at_start[name] = value(name).value_or("(absent)");
        at_start["catalogue"] = QFileInfo::exists(list_path()) ? "there" : "gone";
    };
    menu("mnu_file_update")->trigger();

    expect_one_hidden_varevu_start();
    EXPECT_EQ(at_start["file_type"], "list");
    EXPECT_EQ(at_start["server_file"], "clist");
    EXPECT_EQ(at_start["http_success"], "(absent)");
    EXPECT_EQ(at_start["vcd_image"], "(absent)");
    // Nothing the user has is moved away before the new one has arrived.
    EXPECT_EQ(at_start["catalogue"], "there");
    EXPECT_EQ(read_bytes(list_path()), k_old_list);
    EXPECT_FALSE(QFileInfo::exists(cover_list_backup_path()));
    EXPECT_EQ(read_bytes(new_covers_path()), "[DVD]\r\n");
    EXPECT_EQ(host->status_texts, QStringList{text("21042")});
    EXPECT_EQ(log_rows().last(), text("21042"));
    EXPECT_EQ(transfer().running(), TransferKind::catalogue);
    EXPECT_TRUE(transfer().polling());
    // The Download button cannot cancel a catalogue request.
    EXPECT_FALSE(single_download_running());
}

// Each case is a full retrieval, from the menu action to the poll that ends it. The cases share
// one fixture, so every round first puts back the old list, its date and the launcher's state.
TEST_F(CatalogueUpdate, RetrievalReloadsAndRecordsOnlyACatalogueThatReadsWhole)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> fetched;  // what Varevu left in place
        // With no value here the retrieval has to end because the started process is gone, not
        // because an answer was read.
        std::optional<QString> answer;      // none: our Varevu ended without one
        bool retrieved;
        QStringList log;  // the rows the retrieval's end adds
    } cases[] = {
        {"True", k_new_list, "True", true, {text("21040")}},
        {"False", std::nullopt, "False", false, {not_updated_kept()}},
        // The user is told no more than for "False": the log says why.
        {"ended without an answer",
         std::nullopt,
         std::nullopt,
         false,
         {"No answer for the cover list: our Varevu ended without writing one", not_updated_kept()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(cover_list_backup_path());
        write_bytes(list_path(), k_old_list);
        settings.Last_Update = QStringLiteral("2026-12-01 10:00:00");
        // The recorded process counts as running until the test clears the list. Without this, a
        // poll could take the retrieval for ended before the case has given its answer.
        launcher.keep_running = true;
        launcher.running.clear();
        menu("mnu_file_update")->trigger();
        ASSERT_TRUE(transfer().polling());
        // Cleared after the start, so that the comparisons below see just what the end of the
        // retrieval adds and not the status shown when it began.
        host->status_texts.clear();
        const int rows_before = static_cast<int>(log_rows().size());
        if (c.fetched)
            write_bytes(list_path(), *c.fetched);
        // The list is already in place when the answer is written, because the answer is what
        // makes the poll read the file. A case without an answer empties the running list instead,
        // which is how Varevu's end looks to the poll.
        if (c.answer)
            set_value("http_success", *c.answer);
        else
            launcher.running.clear();
        transfer().poll();

        EXPECT_FALSE(transfer().polling());
        // The answer is removed along with the request: a "True" left in the store could end the
        // next retrieval before its list had come.
        for (const char* gone : {"file_type", "server_file", "vcd_image", "http_success"})
            EXPECT_EQ(value(gone), std::nullopt) << gone;
        EXPECT_FALSE(QFileInfo::exists(cover_list_backup_path()));
        // Compares all the new rows in order, so an extra row fails as well. The case without an
        // answer expects two: the cause first, then the sentence the user sees.
        EXPECT_EQ(log_rows().mid(rows_before), c.log);
        if (c.retrieved) {
            EXPECT_EQ(read_bytes(list_path()), k_new_list);
            EXPECT_TRUE(listed_titles().contains("Fresh")) << listed_titles().toStdString();
            EXPECT_EQ(settings.Last_Update, "2026-12-14 00:01:00");
            EXPECT_EQ(host->status_texts, QStringList{text("21040")});
        } else {
            // The user keeps the catalogue he had, listed as before.
            EXPECT_EQ(read_bytes(list_path()), k_old_list);
            // The case before left the Fresh titles in the tables while the old list was written
            // straight to disk, so Old titles here mean that the file was read again.
            EXPECT_TRUE(listed_titles().contains("Old")) << listed_titles().toStdString();
            EXPECT_EQ(settings.Last_Update, "2026-12-01 10:00:00");
            EXPECT_EQ(host->status_texts, QStringList{not_updated_kept()});
        }
    }
}

// With no list to keep, the failure has other words: "No cover list was written." takes the place
// of the sentence about the kept one, and the row 21036 is logged too.
TEST_F(CatalogueUpdate, FirstRetrievalWithoutACatalogueNeedsNoBackup)
{
    menu("mnu_file_update")->trigger();
    EXPECT_EQ(launcher.starts.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(cover_list_backup_path()));
    set_value("http_success", "False");
    transfer().poll();
    EXPECT_FALSE(QFileInfo::exists(list_path()));
    EXPECT_TRUE(title_tables.cover_titles.isEmpty());
    EXPECT_TRUE(log_rows().contains(text("21039") + " No cover list was written."));
    EXPECT_TRUE(log_has("21036"));
}

// The retrieval must give up before the launcher is reached: no start is recorded, the slot is
// free again, and list and date are untouched.
TEST_F(CatalogueUpdate, RequestThatCannotBeWrittenStartsNoVarevuAndSaysSo)
{
    write_bytes(list_path(), k_old_list);
    settings.Last_Update = QStringLiteral("2026-12-01 10:00:00");
    // Another program keeps the store's write lock past the wait.
    const HeldStoreLock lock(root.registry());
    // Without the lock the request would be written and the test would follow an ordinary
    // retrieval. The lock is held until the test's end, so it covers the whole menu action.
    ASSERT_TRUE(lock.held());
    menu("mnu_file_update")->trigger();
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_FALSE(transfer().polling());
    EXPECT_FALSE(transfer().busy());
    EXPECT_TRUE(log_rows().contains("Failed to make Backup")) << log_rows().join('\n').toStdString();
    // The bare text, without the sentence about the kept list that follows a failed answer.
    EXPECT_EQ(host->status_texts.last(), text("21039"));
    EXPECT_EQ(read_bytes(list_path()), k_old_list);
    EXPECT_EQ(settings.Last_Update, "2026-12-01 10:00:00");
}

// Varevu's "True" with a catalogue that does not read whole (one written by
// something else meanwhile) is no update: the date stays, so the next start
// offers the update again.
TEST_F(CatalogueUpdate, AnsweredCatalogueThatDoesNotReadWholeIsNotRecorded)
{
    write_bytes(list_path(), k_old_list);
    settings.Last_Update = QStringLiteral("2026-12-01 10:00:00");
    launcher.keep_running = true;
    menu("mnu_file_update")->trigger();
    ASSERT_TRUE(transfer().polling());
    // Cut just before the DVD end marker: the section opens and has its title but never closes,
    // which is what makes the list incomplete.
    write_bytes(list_path(), k_new_list.left(k_new_list.indexOf("[/DVD]")));
    set_value("http_success", "True");
    transfer().poll();
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(settings.Last_Update, "2026-12-01 10:00:00");
    EXPECT_EQ(host->status_texts.last(), not_updated_kept());
    EXPECT_FALSE(log_has("21040"));
    EXPECT_TRUE(log_rows().contains("The cover list that arrived is not complete"));
}

// A catalogue an older program moved aside for a retrieval and never got
// back is put in place at the start, before a missing one is decided on; it
// never replaces a catalogue that is there.
TEST_F(CatalogueUpdate, CatalogueLeftAsideByAnOlderProgramComesBackAtTheStart)
{
    // Updated today and with interval 0, the list's age cannot lead to a question or a retrieval.
    // Only a missing list could still start Varevu, so an empty launcher shows that the list set
    // aside was back before that was decided.
    settings.Last_Update = QStringLiteral("2026-12-14 00:00:00");
    settings.List_Frequency = 0;
    write_bytes(cover_list_backup_path(), k_old_list);
    bool flag = false;
    check_up2date(flag);
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(read_bytes(list_path()), k_old_list);
    EXPECT_FALSE(QFileInfo::exists(cover_list_backup_path()));

    // Now both files exist. The list in place wins, and the one set aside stays where it is,
    // neither used nor deleted.
    write_bytes(cover_list_backup_path(), k_new_list);
    check_up2date(flag);
    EXPECT_EQ(read_bytes(list_path()), k_old_list);
    EXPECT_EQ(read_bytes(cover_list_backup_path()), k_new_list);
}

TEST_F(CatalogueUpdate, VarevuThatCannotStartLeavesTheCatalogueInPlace)
{
    write_bytes(list_path(), k_old_list);
    launcher.fail = true;
    menu("mnu_file_update")->trigger();
    // The launcher records the attempt although it fails, so one start is expected here too.
    EXPECT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(read_bytes(list_path()), k_old_list);
    EXPECT_FALSE(QFileInfo::exists(cover_list_backup_path()));
    EXPECT_FALSE(transfer().polling());
    EXPECT_FALSE(transfer().busy());
    EXPECT_EQ(host->status_texts.last(), text("21078"));
    EXPECT_EQ(log_rows().last(), text("21078"));
    // The request is withdrawn and the slot is freed, so nothing of the failed start is left in
    // the way of a later request.
    EXPECT_EQ(value("server_file"), std::nullopt);
    EXPECT_EQ(main->cmd_download()->text(), text("21013"));
}

// Days are counted by calendar date, and the question comes when the interval is above 0 and the
// days reach it. From 15 November to 14 December is 29 days, which an interval of 30 lets pass;
// from 14 November it is 30, and the user is asked. A No holds even when no list is there, while a
// missing list that raises no question is fetched without asking.
TEST_F(CatalogueUpdate, StartUpCheckCountsMidnightsAndAsksAfterTheInterval)
{
    const QString no_record = "No record of when cover list was last updated.  Update Necessary";
    const auto question = [](int days) {
        return "Covers List has not been updated for the last " + QString::number(days) +
               " Days.\r\nDo you want to update now?";
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // One moment written in the short form of two locales. It is read back only under the locale
    // that wrote it: the American form under the German default is an error, with no question and
    // no retrieval.
    const QDateTime before_midnight(QDate(2026, 12, 13), QTime(23, 59));
    struct Case {
        const char* name;
        QLocale locale;
        QString last_update;
        int frequency;
        bool catalogue;
        PromptAnswer answer;
        QString prompt;  // empty: none
        bool fetched;
        // Expected of both startup_done and the flag passed in. It is false where the check starts
        // a retrieval, except for a user with no recorded date, where it is true although the list
        // is fetched.
        bool startup_done_after;
        QString log;  // a line the check adds; empty: none
    } cases[] = {
        {"23:59 yesterday at 00:01 is one day", us, "2026-12-13 23:59:00", 1, true, PromptAnswer::no, question(1),
         false, true, ""},
        {"answered Yes", us, "2026-12-13 23:59:00", 1, true, PromptAnswer::yes, question(1), true, false, ""},
        {"earlier today is no day", us, "2026-12-14 00:00:30", 1, true, PromptAnswer::yes, "", false, true, ""},
        {"interval 0 never asks", us, "2016-12-14 12:00:00", 0, true, PromptAnswer::yes, "", false, true, ""},
        {"29 days of 30", us, "2026-11-15 23:59:59", 30, true, PromptAnswer::yes, "", false, true, ""},
        {"30 days of 30", us, "2026-11-14 00:00:00", 30, true, PromptAnswer::no, question(30), false, true, ""},
        {"a time to come", us, "2026-12-20 10:00:00", 1, true, PromptAnswer::yes, "", false, true, ""},
        {"recent, no catalogue", us, "2026-12-14 00:00:00", 0, false, PromptAnswer::yes, "", true, false,
         "No CoverList found.  Update Necessary"},
        {"old, no catalogue, answered No", us, "2026-12-01 00:00:00", 5, false, PromptAnswer::no, question(13), false,
         true, ""},
        {"never updated", us, "", 30, true, PromptAnswer::ok, no_record, true, true, ""},
        {"not a date", us, "last week", 1, true, PromptAnswer::yes, "", false, true,
         "Error in the check_up2date Routine"},
        {"a day that does not exist", us, "2026-02-30 10:00:00", 1, true, PromptAnswer::yes, "", false, true,
         "Error in the check_up2date Routine"},
        {"the locale's short form", us, us.toString(before_midnight, QLocale::ShortFormat), 1, true, PromptAnswer::no,
         question(1), false, true, ""},
        {"a German short form", german, german.toString(before_midnight, QLocale::ShortFormat), 1, true,
         PromptAnswer::no, question(1), false, true, ""},
        {"a short form of another locale", german, us.toString(before_midnight, QLocale::ShortFormat), 1, true,
         PromptAnswer::yes, "", false, true, "Error in the check_up2date Routine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.last_update.toStdString());
        const LocaleGuard locale(c.locale);
        QFile::remove(list_path());
        // A list set aside by the case before would be put back by the check, and a case meant to
        // have no catalogue would then have one.
        QFile::remove(cover_list_backup_path());
        if (c.catalogue)
            write_bytes(list_path(), k_old_list);
        settings.Last_Update = c.last_update;
        settings.List_Frequency = static_cast<std::int16_t>(c.frequency);
        launcher.starts.clear();
        prompts.clear_texts();
        prompts.queue_answer(c.answer);
        // The catalogue request of the case before is given up: the slot
        // is free for this one.
        transfer().cancel(QString());
        // Counted after the cancel, so that a row from giving up the earlier request cannot pass
        // for one of the check's own.
        const int rows_before = static_cast<int>(log_rows().size());
        // The two start out opposite, so either result needs a change: a retrieval has to turn
        // startup_done to false, and its absence has to turn the flag to true.
        startup_done = true;
        bool flag = false;
        check_up2date(flag);

        // Joined into one string, so an empty expectation means no prompt at all and a second
        // prompt would show as a mismatch.
        EXPECT_EQ(prompts.texts().join('|'), c.prompt);
        EXPECT_EQ(launcher.starts.size(), c.fetched ? 1 : 0);
        EXPECT_EQ(value("server_file").value_or(""), c.fetched ? "clist" : "");
        EXPECT_EQ(transfer().polling(), c.fetched);
        EXPECT_EQ(startup_done, c.startup_done_after);
        EXPECT_EQ(flag, c.startup_done_after);
        const QStringList log_after = log_rows().mid(rows_before);
        // A case with no expected line only rules out the error row, and other rows may appear. An
        // expected line has to be the first one the check adds.
        if (c.log.isEmpty())
            EXPECT_FALSE(log_after.contains("Error in the check_up2date Routine"));
        else
            EXPECT_EQ(log_after.value(0), c.log);
        // Otherwise a case that fetches nothing could find "clist" from the one before and fail
        // the server_file check.
        varevu::delete_request_value("server_file");
        // An unanswered question stays queued otherwise.
        prompts = ScriptedPrompter();
        set_prompter(&prompts);
    }
}

}  // namespace
