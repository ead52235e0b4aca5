// The real jacketeer program with a fixture catalogue and covers folder:
// the side pane lists a media type's section, a title's local image shows
// in the preview pane, and the pane sizes live on from one run to the next.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

// "key=value" pairs of a log line.
QHash<QString, QString> pairs(const QString& line)
{
    QHash<QString, QString> out;
    for (const QString& word : line.section(": ", 1).split(' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = word.indexOf('=');
        if (eq > 0)
            out.insert(word.left(eq), word.mid(eq + 1));
    }
    return out;
}

QString line_with(const QStringList& log, const QString& prefix)
{
    const int i = index_of_prefix(log, prefix);
    return i < 0 ? QString() : log[i];
}

double registry_number(const QString& key, const QString& name)
{
    return reg_get_text(HKEY_CURRENT_USER, reg_keys::main_window + key, name).toDouble();
}

}  // namespace

TEST(JacketeerSidePane, ChosenSectionListsTitlesPreviewFitsAndPaneSizesComeBack)
{
    Installation inst;
    QFile::copy(test_data("catalogue/cover_list.dat"), inst.program_dir() + "/cover_list.dat");
    QDir().mkpath(inst.covers_dir() + "/PSX");
    QImage cover(240, 120, QImage::Format_RGB32);
    cover.fill(QColor(30, 90, 160));
    ASSERT_TRUE(cover.save(inst.covers_dir() + "/PSX/Alpha_Centauri-front.jpg", "JPEG"));

    // The first start sets the installation up; the user's first pane sizes
    // are written at the start after it.
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    QFile::remove(inst.log_path());

    QDir().mkpath(QString(JK_BINARY_DIR) + "/artifacts");
    const QString png = QString(JK_BINARY_DIR) + "/artifacts/side_pane_preview.png";
    QFile::remove(png);
    inst.set_script({
        "do: menu mnu_view_download",
        "do: choose cmb_type PSX",
        "do: choose cmb_letter A",
        "do: click lst_covers Alpha Centauri",
        "do: report preview",
        "do: drag picVBar -40 0",
        "do: drag picHBar 0 -30",
        "do: drag pic_preview_bar 25 0",
        "do: report panes",
        "do: grab " + png,
        "do: menu mnu_file_exit",
    });
    ASSERT_EQ(inst.run("jacketeer"), 0) << inst.log_lines().join('\n').toStdString();
    QStringList log = inst.log_lines();

    // PSX at section "A": the two titles that start with A, either case.
    const QHash<QString, QString> preview = pairs(line_with(log, "preview: "));
    EXPECT_EQ(preview.value("titles"), "2");
    EXPECT_EQ(preview.value("picture"), "240x120");
    // Fitted: the box has the picture's proportions. Centred in the pane.
    const QStringList pane = preview.value("pane").split('x');
    const QRegularExpression box_re("box=(-?\\d+),(-?\\d+) (\\d+)x(\\d+)");
    const QRegularExpressionMatch box = box_re.match(line_with(log, "preview: "));
    ASSERT_TRUE(box.hasMatch());
    const int left = box.captured(1).toInt(), top = box.captured(2).toInt();
    const int width = box.captured(3).toInt(), height = box.captured(4).toInt();
    EXPECT_NEAR(double(width) / height, 2.0, 0.05);
    EXPECT_LE(std::abs(2 * left + width - pane.value(0).toInt()), 2);
    EXPECT_LE(std::abs(2 * top + height - pane.value(1).toInt()), 2);
    // Decoded at the size the box shows it.
    EXPECT_EQ(preview.value("decoded"), QString("%1x%2").arg(width).arg(height));
    for (const QString& l : log)
        EXPECT_FALSE(l.contains("Corrupted Image")) << l.toStdString();

    // The drags: the side pane 40 pixels wider, the bottom pane 30 higher.
    const QHash<QString, QString> panes = pairs(line_with(log, "panes: "));
    EXPECT_EQ(panes.value("dlbar_width").toDouble(), 3000 + 600);
    EXPECT_EQ(panes.value("side_pane"), "shown");
    // What the window measured is what File > Exit wrote.
    EXPECT_DOUBLE_EQ(registry_number("\\DLBar", "width"), panes.value("dlbar_width").toDouble());
    EXPECT_DOUBLE_EQ(registry_number("\\bottom", "bottom_height"), panes.value("bottom_height").toDouble());
    EXPECT_DOUBLE_EQ(registry_number("\\bottom", "preview_left"), panes.value("preview_left").toDouble());
    EXPECT_DOUBLE_EQ(registry_number("\\bottom", "assets_left"), panes.value("assets_left").toDouble());
    EXPECT_DOUBLE_EQ(registry_number("\\bottom", "logs_left"), panes.value("logs_left").toDouble());
    EXPECT_TRUE(QFileInfo::exists(png));

    // The next start brings the same sizes, the side pane and the section.
    QFile::remove(inst.log_path());
    inst.set_script({"do: report panes", "do: report preview", "do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    log = inst.log_lines();
    const QHash<QString, QString> again = pairs(line_with(log, "panes: "));
    for (const char* name : {"logs_left", "preview_left", "assets_left", "bottom_height", "dlbar_width"})
        EXPECT_EQ(again.value(name).toDouble(), panes.value(name).toDouble()) << name;
    EXPECT_EQ(again.value("side_pane"), "shown");
    EXPECT_EQ(pairs(line_with(log, "preview: ")).value("titles"), "2");
}
