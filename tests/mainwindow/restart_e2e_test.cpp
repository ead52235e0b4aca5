// The real jacketeer program started again and again in one installation:
// what the user left comes back, a first start asks nothing it need not, and
// damaged or missing parts of the installation lead somewhere the user can
// act on.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/installation.h"
#include "support/test_bytes.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

// "key=value" pairs of the first log line that starts with prefix.
QHash<QString, QString> pairs_of(const QStringList& log, const QString& prefix)
{
    QHash<QString, QString> out;
    const int i = index_of_prefix(log, prefix);
    if (i < 0)
        return out;
    for (const QString& word : log[i].section(": ", 1).split(' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = word.indexOf('=');
        if (eq > 0)
            out.insert(word.left(eq), word.mid(eq + 1));
    }
    return out;
}

QString join(const QStringList& log)
{
    return log.join('\n');
}

// Runs the program once with script; the test log of that run.
QStringList run_once(Installation& inst, const QStringList& script)
{
    QFile::remove(inst.log_path());
    inst.set_script(script);
    EXPECT_EQ(inst.run("jacketeer"), 0);
    return inst.log_lines();
}

const char* const k_pane_values[] = {"logs_left",     "preview_left", "assets_left",
                                     "bottom_height", "dlbar_width",  "side_pane"};

}  // namespace

// The first start after an installation records the pane sizes at exit; the
// second start finds a user it does not know yet and must not put the sizes
// back to the defaults.
TEST(JacketeerRestart, PaneSizesDraggedInTheFirstStartComeBackInTheSecondAndThird)
{
    Installation inst;
    const QStringList first = run_once(inst, {
                                                 "do: menu mnu_view_download",
                                                 "do: drag picVBar -40 0",
                                                 "do: drag picHBar 0 -30",
                                                 "do: drag pic_preview_bar 25 0",
                                                 "do: drag pic_assets_bar -20 0",
                                                 "do: report panes",
                                                 "do: menu mnu_file_exit",
                                             });
    const QHash<QString, QString> dragged = pairs_of(first, "panes: ");
    ASSERT_FALSE(dragged.isEmpty()) << join(first).toStdString();
    // The drags took: 40 pixels wider side pane, 30 pixels higher bottom pane.
    EXPECT_EQ(dragged.value("dlbar_width").toDouble(), 3000 + 600);
    EXPECT_EQ(dragged.value("side_pane"), "shown");

    for (const char* start : {"second start", "third start"}) {
        SCOPED_TRACE(start);
        const QStringList log = run_once(inst, {"do: report panes", "do: menu mnu_file_exit"});
        const QHash<QString, QString> again = pairs_of(log, "panes: ");
        for (const char* name : k_pane_values)
            EXPECT_EQ(again.value(name).toStdString(), dragged.value(name).toStdString()) << name;
        // The restored bottom pane is higher than the panes' design height;
        // the lists still reach its lower edge.
        EXPECT_EQ(again.value("logs_bottom_px").toInt(), again.value("client_bottom_px").toInt());
        EXPECT_EQ(again.value("assets_bottom_px").toInt(), again.value("client_bottom_px").toInt());
    }
}

// A new user without a settings file: the defaults turn the "English" filter
// row on by themselves, and the one thing the user is told is that the
// catalogue has never been fetched. The missing catalogue is logged once,
// not at each change of the media type.
TEST(JacketeerFirstStart, NoSettingsFileOnlyTellsOfTheCatalogueAndLogsItsAbsenceOnce)
{
    Installation inst(Installation::Start::first);
    const QString no_record = "prompt: No record of when cover list was last updated.  Update Necessary";
    ASSERT_FALSE(QFileInfo::exists(inst.program_dir() + "/settings.dat"));
    ASSERT_FALSE(QFileInfo::exists(inst.program_dir() + "/cover_list.dat"));
    const QStringList log = run_once(inst, {
                                               "do: menu mnu_view_download",
                                               "do: choose cmb_type PSX",
                                               "do: choose cmb_type CD",
                                               "do: choose cmb_type DVD",
                                               "do: menu mnu_file_exit",
                                           });
    ASSERT_GE(index_of_prefix(log, "ready: "), 0) << join(log).toStdString();
    EXPECT_EQ(lines_with_prefix(log, "prompt: ").join('\n').toStdString(), no_record.toStdString());
    int missing = 0;
    for (const QString& l : log)
        if (l.startsWith("log: ") && l.contains("No cover list was found"))
            ++missing;
    EXPECT_EQ(missing, 1) << join(log).toStdString();

    // The stored flags pass the check silently at the next start too; the
    // catalogue, which no server gave, is still unknown.
    const QStringList next = run_once(inst, {"do: menu mnu_file_exit"});
    EXPECT_EQ(lines_with_prefix(next, "prompt: ").join('\n').toStdString(), no_record.toStdString());
}

TEST(JacketeerLanguage, BrokenLanguageFileHandsOverOrKeepsTheStoredLanguage)
{
    const QString shipped = QString(JK_SOURCE_DIR) + "/data/language.dat";
    QFile f(shipped);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray count_x = f.readAll();
    ASSERT_TRUE(count_x.contains("Count=1\r\n"));
    count_x.replace("Count=1\r\n", "Count=x\r\n");

    struct Case {
        const char* name;
        QByteArray file;
        bool language_stored;
        bool hand_over;
    } cases[] = {
        {"random bytes", test_bytes(8192, 1115), false, true},
        {"random bytes, a language stored", test_bytes(8192, 1115), true, true},
        {"Count=x with a stored language", count_x, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst;
        QFile out(inst.program_dir() + "/language.dat");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.file);
        out.close();
        if (c.language_stored) {
            reg_create_key(HKEY_CURRENT_USER, reg_keys::jacketeer);
            reg_set_value(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language", "English");
        }
        const QString png = fresh_artifact("", QString("language_%1.png").arg(c.hand_over ? "hand_over" : "count_x"));
        const QStringList log = run_once(inst, {"do: grab " + png, "do: menu mnu_file_exit"});
        if (c.hand_over) {
            const int message = index_of_prefix(log, "prompt: Language File Missing, acquire from Freshen");
            ASSERT_GE(message, 0) << join(log).toStdString();
            EXPECT_GT(index_of_prefix(log, "start: freshen"), message);
            EXPECT_GE(index_of_prefix(log, "exit: 0"), 0);
            EXPECT_EQ(index_of_prefix(log, "stage: Loading...Performing Check"), -1);
            EXPECT_EQ(index_of_prefix(log, "ready: "), -1);
            EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::language_record, "version"), "0.0.0");
        } else {
            // The damaged list is reported; the window comes up in the stored
            // language, with its caption.
            EXPECT_GE(index_of_prefix(log, "prompt: "), 0);
            EXPECT_GE(index_of_prefix(log, "ready: Jacketeer 4.0.0"), 0) << join(log).toStdString();
            EXPECT_EQ(index_of_prefix(log, "chooser: "), -1);
            EXPECT_EQ(index_of_prefix(log, "prompt: Language File Missing"), -1);
            EXPECT_TRUE(QFileInfo::exists(png));
        }
    }
}

// Without the shared folder the updater and the paper templates are both
// missing: both get the record "0.0.0" that makes Freshen offer them, and
// the user is asked to fetch them, instead of the start going on to a
// message about the language file.
TEST(JacketeerInstallation, MissingSharedFolderRecordsBothComponentsAndAsksForFreshen)
{
    Installation inst;
    ASSERT_TRUE(QDir(inst.shared_dir()).removeRecursively());
    const QStringList log = run_once(inst, {});
    const int asked =
        index_of_prefix(log, "prompt: Jacketeer Needs Additional Component to Function, Launch Freshen Now?");
    ASSERT_GE(asked, 0) << join(log).toStdString();
    // Freshen lived in the shared folder too: the user is told it cannot start.
    EXPECT_GT(index_of_prefix(log, "prompt: Freshen could not be started"), asked);
    EXPECT_GE(index_of_prefix(log, "exit: 0"), 0);
    EXPECT_EQ(index_of_prefix(log, "prompt: Language File Missing"), -1);
    EXPECT_EQ(index_of_prefix(log, "stage: Loading...Download Module Filters"), -1);

    // What the updater will find, through the store's own tool.
    QProcess jreg;
    jreg.setProcessEnvironment(inst.environment());
    jreg.start(built_program("jreg"), {"dump", "HKLM"});
    ASSERT_TRUE(jreg.waitForFinished(10000));
    ASSERT_EQ(jreg.exitCode(), 0) << jreg.readAllStandardError().toStdString();
    const QString dump = QString::fromUtf8(jreg.readAllStandardOutput());
    // "KEY" lines, each followed by its '  name = "text"' lines.
    QHash<QString, QStringList> values;
    QString key;
    for (const QString& line : dump.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("  "))
            values[key] << line.trimmed();
        else
            key = line;
    }
    for (const QString& record : {reg_keys::updater_record, reg_keys::templates_record}) {
        const QStringList got = values.value("HKLM\\" + record);
        EXPECT_TRUE(got.contains("installed = \"1\"")) << record.toStdString() << "\n" << dump.toStdString();
        EXPECT_TRUE(got.contains("version = \"0.0.0\"")) << record.toStdString() << "\n" << dump.toStdString();
    }
}

// A save that cannot be written says so, names the file and the reason, and
// leaves the old file exactly as it was.
TEST(JacketeerShutdown, FailedSettingsSaveIsReportedAndKeepsTheOldFile)
{
    Installation inst;
    run_once(inst, {"do: menu mnu_file_exit"});
    const QString settings = inst.program_dir() + "/settings.dat";
    QFile before(settings);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old_bytes = before.readAll();
    before.close();
    ASSERT_FALSE(old_bytes.isEmpty());

    // An installation whose site.ini lost its settings_key.
    const QString site = inst.program_dir() + "/site.ini";
    QFile in(site);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    in.close();
    const qsizetype line = text.indexOf("settings_key");
    ASSERT_GE(line, 0);
    text.remove(line, text.indexOf('\n', line) - line + 1);
    QFile out(site);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
    out.close();

    const QStringList log = run_once(inst, {"do: menu mnu_file_exit"});
    const QString shown = QDir::toNativeSeparators(settings);
    const int message = index_of_prefix(log, "prompt: Your settings could not be saved to \"" + shown + "\"");
    ASSERT_GE(message, 0) << join(log).toStdString();
    EXPECT_TRUE(log[message].contains("settings_key")) << log[message].toStdString();
    const QRegularExpression log_line("^log: \\d+ Settings not saved to " + QRegularExpression::escape(shown) +
                                      ": .*settings_key");
    EXPECT_FALSE(log.filter(log_line).isEmpty()) << join(log).toStdString();
    EXPECT_GE(index_of_prefix(log, "exit: 0"), 0);

    QFile after(settings);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old_bytes);
}

// After a drag of the horizontal splitter and a resize of the window the
// log and assets lists still reach the window's bottom edge: the picture is
// kept for a person to look at.
TEST(JacketeerRestart, BottomPanesReachTheBottomEdgeAfterADragAndAResize)
{
    Installation inst;
    const QString png = fresh_artifact("", "bottom_panes_after_drag_and_resize.png");
    const QStringList log = run_once(inst, {
                                               "do: drag picHBar 0 -60",
                                               "do: resize 900 640",
                                               "do: drag pic_preview_bar 30 0",
                                               "do: report panes",
                                               "do: grab " + png,
                                               "do: menu mnu_file_exit",
                                           });
    const QHash<QString, QString> panes = pairs_of(log, "panes: ");
    ASSERT_FALSE(panes.isEmpty()) << join(log).toStdString();
    // 60 pixels higher than a first start's 2010 twips.
    EXPECT_EQ(panes.value("bottom_height").toDouble(), 2010 + 900);
    EXPECT_EQ(panes.value("logs_bottom_px").toInt(), panes.value("client_bottom_px").toInt());
    EXPECT_EQ(panes.value("assets_bottom_px").toInt(), panes.value("client_bottom_px").toInt());
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull()) << join(log).toStdString();
    EXPECT_EQ(shot.width(), 900);
}
