// The real jacketeer program on a virtual X display printing a local print
// list (two pictures of the user's own, by their full paths) on the PDF
// printer: named on the command line with "/p ", which prints and, as the
// settings ask, ends the program; and opened with File > Open Cover and
// printed from the multi job window. The printed pages are rendered and
// looked at; the first page and the multi window are kept in the build
// folder's artifacts/library.

#include "covers/cover_types.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

struct ListedPicture {
    QString file;   // its name in the pictures folder
    QString row;    // its line in the job list
    QString title;  // what it is printed and recorded under
    int grey;       // the one grey it is painted in
};

const ListedPicture k_pictures[] = {
    {"Big_Movie_full.jpg", "Big Movie", "Big Movie", 50},
    {"Night Train.jpg", "Night Train.jpg", "Night Train", 170},
};

class LocalMultiPrintEndToEnd : public ProgramEndToEnd {
protected:
    LocalMultiPrintEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        user_language = QStringLiteral("English");
        // The two pictures in a folder of the user's own, and the list that
        // names them.
        const QString folder = inst->root() + "/My Pictures";
        ASSERT_TRUE(QDir().mkpath(folder));
        QByteArray list;
        for (const ListedPicture& p : k_pictures) {
            QImage picture(1075, 725, QImage::Format_RGB32);
            picture.fill(QColor(p.grey, p.grey, p.grey));
            ASSERT_TRUE(picture.save(folder + "/" + p.file, "JPEG"));
            list += (folder + "/" + p.file).toUtf8() + "\r\n";
        }
        list_path = inst->root() + "/covers.zpl";
        write_bytes(list_path, list);
    }

    // The installation's settings: DVD full covers printed on the saved PDF
    // printer without asking; the program ends after a command-line print
    // when close_after_print.
    void save_settings_for(bool close_after_print)
    {
        save_dvd_pdf_settings();
        const SettingsRecord saved = settings;
        load_settings();
        settings.CMD_Close_Print_Success = close_after_print;
        settings.Downloads = false;
        save_settings();
        settings = saved;
    }

    // The PDF files the run wrote, in the order it wrote them.
    QStringList printed_files() const
    {
        QStringList out;
        for (const QString& line : lines("pdf: "))
            out << line.mid(5);
        return out;
    }

    // Each printed file is one page showing the one picture printed into
    // it: a large area of that picture's grey, none of the other's. The
    // first page is kept as first_page.
    void expect_pages_show_the_pictures(const QString& first_page)
    {
        const QStringList files = printed_files();
        ASSERT_EQ(files.size(), 2) << log_text();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(files[i].toStdString());
            const std::optional<PdfInfo> info = pdf_info(files[i]);
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->pages, 1);
            const QImage page = pdf_page_image(files[i], 1, 30, i == 0 ? first_page : QString());
            ASSERT_FALSE(page.isNull());
            const int own = k_pictures[i].grey;
            const int other = k_pictures[1 - i].grey;
            // A DVD case cover on legal paper fills well over a third of it.
            EXPECT_GT(pixels_of_grey(page, own), page.width() * page.height() / 3);
            EXPECT_LT(pixels_of_grey(page, other), page.width() * page.height() / 100);
        }
    }

    // The two titles, one line each, oldest first.
    QByteArray expected_history() const { return (k_pictures[0].title + "\r\n" + k_pictures[1].title).toUtf8(); }

    static int pixels_of_grey(const QImage& image, int grey)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += std::abs(qGray(image.pixel(x, y)) - grey) <= 12;
        return n;
    }

    QString list_path;
};

TEST_F(LocalMultiPrintEndToEnd, ListNamedWithPOnTheCommandLinePrintsEveryPictureAndEndsAsTheSettingsSay)
{
    struct Case {
        const char* name;
        bool close_after_print;
    } cases[] = {
        {"ends after printing", true},
        {"stays open after printing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_settings_for(c.close_after_print);
        const QString settings_file = inst->program_dir() + "/settings.dat";
        const QByteArray settings_before = read_bytes(settings_file);
        QFile::remove(inst->program_dir() + "/printed.hst");
        const QString page = fresh_artifact(
            "library", QString("command_line_print_page1_%1.png").arg(c.close_after_print ? "ends" : "stays"));
        const QStringList script = {
            // The start-up's note on the cover languages, the confirmation
            // of the two-cover job, then its summary.
            "message: OK",
            "message: OK",
            "message: OK",
            // Reached only when the program stays open.
            "do: menu mnu_file_exit",
        };
        ASSERT_EQ(run_code(script, {"/p", list_path}, {.timeout_ms = 120000}), 0) << log_text();
        const QStringList log = inst->log_lines();

        EXPECT_EQ(lines(log, "open-file: "), QStringList{"open-file: " + list_path});
        // After the opening: the job named with its two covers, and its
        // summary.
        const QStringList asked = lines(log.mid(index_of_prefix(log, "open-file: ")), "prompt: ");
        ASSERT_EQ(asked.size(), 2) << log_text();
        EXPECT_TRUE(asked[0].contains(" 2 ")) << asked[0].toStdString();
        EXPECT_EQ(asked[1], "prompt: " + text("21058") + ": 2 " + text("21059") + " 2 " + text("21060"));
        expect_pages_show_the_pictures(page);
        EXPECT_EQ(read_bytes(inst->program_dir() + "/printed.hst"), expected_history());
        // The files themselves are the user's: a print leaves them.
        for (const ListedPicture& p : k_pictures)
            EXPECT_TRUE(QFileInfo::exists(inst->root() + "/My Pictures/" + p.file));

        const bool completed = index_of_prefix(log, "stage: Loading...Load Complete") >= 0;
        EXPECT_EQ(completed, !c.close_after_print) << log_text();
        if (c.close_after_print) {
            // Ended right after the print: nothing of the run is saved.
            EXPECT_EQ(read_bytes(settings_file), settings_before);
            EXPECT_EQ(lines(log, "do: ").size(), 0);
        }
    }
}

TEST_F(LocalMultiPrintEndToEnd, ListOpenedWithFileOpenPrintsFromTheMultiWindowRowByRow)
{
    save_settings_for(true);
    const QString page = fresh_artifact("library", "local_multi_print_page1.png");
    const QString window = fresh_artifact("library", "local_multi_print_window.png");
    const QStringList script = {
        "open: " + list_path,
        "do: menu mnu_file_open_cover",
        "do: press cmd_print",
        // The start-up's note on the cover languages, the confirmation of
        // the job, then its summary.
        "message: OK",
        "message: OK",
        "message: OK",
        "do: grab-multi " + window,
        "do: menu mnu_file_exit",
    };
    ASSERT_EQ(run_code(script, {}, {.timeout_ms = 120000}), 0) << log_text();
    const QStringList log = inst->log_lines();

    EXPECT_EQ(lines(log, "open-file: "), QStringList{"open-file: " + list_path});
    const QString printed = text("21031");
    EXPECT_EQ(lines(log, "multi: "), QStringList{"multi: progress 0 | " + k_pictures[0].row + ": " + printed + " | " +
                                                 k_pictures[1].row + ": " + printed})
        << log_text();
    expect_pages_show_the_pictures(page);
    EXPECT_EQ(read_bytes(inst->program_dir() + "/printed.hst"), expected_history());
    const QImage shot(window);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 300);
}

// A list naming a file that was deleted since it was saved: that file's
// row is marked as not printed and counted in the summary, the others
// print, and "/p" tells whoever ran it through its exit status.
TEST_F(LocalMultiPrintEndToEnd, ListWithAFileGonePrintsTheOthersAndCountsIt)
{
    const QString gone = inst->root() + "/My Pictures/Gone_full.jpg";
    QByteArray list = read_bytes(list_path);
    list.insert(list.indexOf("\r\n") + 2, gone.toUtf8() + "\r\n");
    write_bytes(list_path, list);
    struct Case {
        const char* name;
        bool close_after_print;
        int exit_code;
    } cases[] = {
        {"ends after printing", true, 1},
        {"stays open after printing", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_settings_for(c.close_after_print);
        QFile::remove(inst->program_dir() + "/printed.hst");
        const QString window = fresh_artifact(
            "library", QString("command_line_print_gone_%1.png").arg(c.close_after_print ? "ends" : "stays"));
        const QStringList script = {
            // The start-up's note on the cover languages, the confirmation
            // of the three-cover job, then its summary.
            "message: OK",
            "message: OK",
            "message: OK",
            // Reached only when the program stays open.
            "do: grab-multi " + window,
            "do: menu mnu_file_exit",
        };
        ASSERT_EQ(run_code(script, {"/p", list_path}, {.timeout_ms = 120000}), c.exit_code) << log_text();
        const QStringList log = inst->log_lines();

        const QStringList asked = lines(log.mid(index_of_prefix(log, "open-file: ")), "prompt: ");
        ASSERT_EQ(asked.size(), 2) << log_text();
        EXPECT_TRUE(asked[0].contains(" 3 ")) << asked[0].toStdString();
        EXPECT_EQ(asked[1], "prompt: " + text("21058") + ": 2 " + text("21059") + " 3 " + text("21060"));
        EXPECT_EQ(lines(log, "pdf: ").size(), 2) << log_text();
        EXPECT_EQ(read_bytes(inst->program_dir() + "/printed.hst"), expected_history());
        EXPECT_EQ(lines(log, "log: ").filter("The print list names a file that is not there: \"" + gone + "\"").size(),
                  1)
            << log_text();
        if (!c.close_after_print) {
            const QString printed = text("21031");
            EXPECT_EQ(lines(log, "multi: "),
                      QStringList{"multi: progress 0 | " + k_pictures[0].row + ": " + printed +
                                  " | Gone: " + text("21064") + " | " + k_pictures[1].row + ": " + printed})
                << log_text();
            EXPECT_FALSE(QImage(window).isNull());
        }
    }
}

// A list of the user's own pictures printed in the jewel-case type: the
// type takes each picture as half a cover, so no row prints, and each
// row's log line says so; "/p" ends with a failure.
TEST_F(LocalMultiPrintEndToEnd, ListPrintedInTheJewelCaseTypeSaysWhyEachRowPrintsNothing)
{
    save_settings_for(true);
    save_media_and_cover_type(QStringLiteral("VCD"), cover_mode::jewel_case);
    const QStringList script = k_command_line_print_answers;
    ASSERT_EQ(run_code(script, {"/p", list_path}, {.timeout_ms = 120000}), 1) << log_text();
    const QStringList log = inst->log_lines();

    EXPECT_EQ(lines(log, "pdf: ").size(), 0) << log_text();
    const QString why = "the cover type \"" + cover_mode::jewel_case +
                        "\" takes a picture as one half of its cover: a list of your own pictures prints only cover "
                        "types of one full picture";
    for (const ListedPicture& p : k_pictures)
        EXPECT_EQ(lines(log, "log: ").filter(text("21064") + " \"" + p.title + "\": " + why).size(), 1)
            << p.title.toStdString() << "\n"
            << log_text();
    EXPECT_EQ(lines(log, "prompt: " + text("21058")),
              QStringList{"prompt: " + text("21058") + ": 0 " + text("21059") + " 2 " + text("21060")})
        << log_text();
}

// A list whose every file is gone says so when it opens; its job prints
// nothing, counts every row and "/p" ends with a failure.
TEST_F(LocalMultiPrintEndToEnd, ListWhoseFilesAreAllGoneSaysSo)
{
    save_settings_for(true);
    for (const ListedPicture& p : k_pictures)
        ASSERT_TRUE(QFile::remove(inst->root() + "/My Pictures/" + p.file));
    const QStringList script = {
        // The start-up's note on the cover languages and the list's news;
        // the others are there should the program ask more.
        "message: OK",
        "message: OK",
        "message: OK",
        "message: OK",
    };
    // Nothing of the list can be printed: no job starts, and the program
    // ends as for a list that queued nothing.
    ASSERT_EQ(run_code(script, {"/p", list_path}, {.timeout_ms = 120000}), 2) << log_text();
    const QStringList log = inst->log_lines();

    const QStringList asked = lines(log.mid(index_of_prefix(log, "open-file: ")), "prompt: ");
    ASSERT_EQ(asked.size(), 1) << log_text();
    EXPECT_TRUE(asked[0].startsWith("prompt: None of the pictures in the print list were found.\\n" + list_path))
        << asked[0].toStdString();
    for (const ListedPicture& p : k_pictures)
        EXPECT_TRUE(asked[0].contains(inst->root() + "/My Pictures/" + p.file)) << asked[0].toStdString();
    EXPECT_EQ(lines(log, "print-dialog"), QStringList()) << log_text();
    EXPECT_EQ(lines(log, "pdf: ").size(), 0) << log_text();
    EXPECT_FALSE(QFile::exists(inst->program_dir() + "/printed.hst"));
}

// "/p" of a list that queues nothing (a mistyped name, a list without
// rows) says so once, naming the file, and starts no job: no confirmation
// of "0 covers", no job that stops with an error, nothing printed. Whoever
// ran it learns it from the exit status when the program ends as the
// settings ask; otherwise the program stays open.
TEST_F(LocalMultiPrintEndToEnd, ListThatQueuesNothingSaysSoOnceAndPrintsNothing)
{
    struct Case {
        const char* name;
        bool list_there;
        bool close_after_print;
        int exit_code;
    } cases[] = {
        {"not there, ends", false, true, 2},
        {"not there, stays open", false, false, 0},
        {"without rows, ends", true, true, 2},
        {"without rows, stays open", true, false, 0},
    };
    const QString missing = inst->root() + "/no such list.zpl";
    const QString empty = inst->root() + "/empty list.zpl";
    write_bytes(empty, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_settings_for(c.close_after_print);
        const QString list = c.list_there ? empty : missing;
        const QStringList script = {
            // The start-up's note on the cover languages, the list's news.
            "message: OK",
            "message: OK",
            // Reached only when the program stays open.
            "do: menu mnu_file_exit",
        };
        ASSERT_EQ(run_code(script, {"/p", list}, {.timeout_ms = 120000}), c.exit_code) << log_text();
        const QStringList log = inst->log_lines();

        const QStringList asked = lines(log.mid(index_of_prefix(log, "open-file: ")), "prompt: ");
        ASSERT_EQ(asked.size(), 1) << log_text();
        EXPECT_EQ(asked[0], c.list_there
                                ? "prompt: Nothing was printed: the print list holds no covers to print.\\n\\n" + list
                                : "prompt: File Not Found\\n\\n" + list + "\\nNo covers were queued.")
            << log_text();
        // No print began: neither its printer dialog nor the letter-paper
        // warning ahead of it (its questions would be among the prompts).
        EXPECT_TRUE(lines(log, "print-dialog: ").isEmpty()) << log_text();
        EXPECT_TRUE(lines(log, "nag: ").isEmpty()) << log_text();
        EXPECT_EQ(lines(log, "pdf: ").size(), 0) << log_text();
        EXPECT_FALSE(QFile::exists(inst->program_dir() + "/printed.hst"));
    }
}

}  // namespace
