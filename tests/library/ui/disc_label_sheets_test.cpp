// A multi-print of disc labels, two to a sheet, when the server lacks some
// of them: the row of a missing label is marked and logged, a label that
// waits for the second half of its sheet pairs with the next label that
// comes or prints alone when none is left, and the summary counts the
// labels that went out. Real varevu against a local web server, a
// recording printer; each label is served in a size of its own, so that
// the pictures of a sheet tell which labels it holds.

#include "library/ui/batch_fixture.h"

#include "app/settings.h"
#include "covers/cover_types.h"
#include "library/library_provider.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <vector>

namespace {

class DiscLabelSheets : public BatchFixture {
protected:
    // Label n is served n pixels wider than the others' base.
    static QSize label_size(int n) { return QSize(200 + n, 200); }

    // The labels each printed sheet shows, by their sizes: "1+3" for a
    // sheet of labels 1 and 3.
    QStringList sheets() const
    {
        std::map<int, QStringList> by_document;
        for (const PrintCall& call : printer.calls_of(PrintCall::Kind::picture))
            if (!call.refused)
                by_document[call.document] << QString::number(call.image_size.width() - 200);
        QStringList out;
        for (auto& [document, labels] : by_document) {
            labels.sort();
            out << labels.join('+');
        }
        return out;
    }
};

TEST_F(DiscLabelSheets, LabelsTheServerLacksAreMarkedAndNoOtherLabelIsDropped)
{
    struct Case {
        const char* name;
        int rows;
        std::vector<int> missing;  // labels the server lacks
        QStringList sheets;        // the labels on each printed sheet
        QStringList history;       // printed.hst: each sheet under the title printed last on it
    } cases[] = {
        {"second of five", 5, {2}, {"1+3", "4+5"}, {"Label 3", "Label 5"}},
        {"first of five", 5, {1}, {"2+3", "4+5"}, {"Label 3", "Label 5"}},
        {"second of two: the first prints alone", 2, {2}, {"1"}, {"Label 1"}},
        {"second of three", 3, {2}, {"1+3"}, {"Label 3"}},
        {"two in a row after a waiting label", 5, {2, 3}, {"1+4", "5"}, {"Label 4", "Label 5"}},
        {"the last two: the third prints alone", 5, {4, 5}, {"1+2", "3"}, {"Label 2", "Label 3"}},
        {"none", 5, {}, {"1+2", "3+4", "5"}, {"Label 2", "Label 4", "Label 5"}},
    };
    serve();
    settings.Download_Mode = "CD";
    settings.Mode = cover_mode::disc_label;
    settings.Delete_Covers = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear_requests();
        prompts.clear_texts();
        printer = RecordingPrinter();
        QFile::remove(printed_history_path());
        QStringList titles;
        for (int n = 1; n <= c.rows; ++n) {
            const QString name = "Label_" + QString::number(n) + "-cd.jpg";
            titles << "Label " + QString::number(n);
            // Each case fetches all its labels: none left on disk by another.
            QFile::remove(cover_path("CD", name));
            const bool lacking = std::find(c.missing.begin(), c.missing.end(), n) != c.missing.end();
            if (lacking)
                QFile::remove(server->root() + served_path("CD", name));
            else
                server->put(served_path("CD", name), jpeg_bytes(label_size(n), QColor(30 * n, 80, 120)));
        }
        turn_on("mnu_view_multiprint");
        queue_titles(titles);
        library_provider().start_batch();
        ASSERT_TRUE(run_until_summary(text("21058"))) << prompts.texts().join('|').toStdString();

        EXPECT_EQ(sheets(), c.sheets);
        EXPECT_EQ(printer.documents_ended(), c.sheets.size());
        EXPECT_EQ(history(), c.history);
        QStringList expected_lines;
        for (int n = 1; n <= c.rows; ++n) {
            const bool lacking = std::find(c.missing.begin(), c.missing.end(), n) != c.missing.end();
            expected_lines << titles[n - 1] + "|" + text(lacking ? "21064" : "21031");
            if (lacking) {
                EXPECT_TRUE(log_rows().contains(titled(text("21064"), titles[n - 1]))) << n;
            }
            // A printed label's file goes with its sheet.
            EXPECT_FALSE(QFileInfo::exists(cover_path("CD", "Label_" + QString::number(n) + "-cd.jpg"))) << n;
        }
        EXPECT_EQ(lines(), expected_lines);
        const int printed = c.rows - int(c.missing.size());
        EXPECT_EQ(prompts.texts().last(), text("21058") + ": " + tally(printed, c.rows));
        main->force_unload_multi();
    }
}

}  // namespace
