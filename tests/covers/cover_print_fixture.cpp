/*
 * Prepares the state a printing test needs. SetUp runs the base fixture first, because the
 * language file is written into the installation root that comes from there, then routes log lines
 * and status texts into the fixture's lists. A test then calls add_template and fill_cover before
 * it prints. One text table feeds both the language file and text(), so expected and loaded
 * wording share a source.
 */
#include "covers/cover_print_fixture.h"

#include "app/log.h"
#include "app/settings.h"
#include "covers/cut_fold_lines.h"
#include "covers/mod_templates.h"
#include "platform/codec1252.h"

#include <QDir>
#include <QLocale>

namespace {

const char* const k_texts[][2] = {
    {"21002", "Cover emptied"},
    {"21005", "Pictures shown"},
    {"21007", "Guide lines placed"},
    {"21031", "Done"},
    {"21105", "Empty cover refused"},
    {"21106", "Printed, picture deleted"},
    {"21108", "Printed"},
    {"21109", "Print stopped"},
    {"21110", "Renderer failed"},
    {"21111", "Templates could not be read (21111)"},
    {"21116", "Nothing to print"},
};

}  // namespace

QString CoverPrintFixture::text(const char* key)
{
    // An unlisted key gives a null string, which compares equal to an empty text.
    for (const auto& t : k_texts)
        if (qstrcmp(t[0], key) == 0)
            return QString::fromLatin1(t[1]);
    return {};
}

void CoverPrintFixture::SetUp()
{
    CoversFixture::SetUp();
    QString language = QStringLiteral("[English]\r\n");
    for (const auto& t : k_texts)
        language += QString::fromLatin1(t[0]) + QLatin1Char('=') + QString::fromLatin1(t[1]) + QStringLiteral("\r\n");
    root->write(QDir(root->root()).relativeFilePath(root->program_dir() + QStringLiteral("/language.dat")),
                codec1252::encode(language));

    settings.Logging_Level = 3;
    set_log_sink([this](int, const QString& line) { log_lines << line; });
    m_host.emplace(&status_texts);
    // As the printer set-up leaves it when the printer takes the line width.
    printer_line_width = 5;
}

void CoverPrintFixture::TearDown()
{
    // Undoes SetUp in reverse: the host goes before the base fixture is taken down.
    m_host.reset();
    CoversFixture::TearDown();
}

void CoverPrintFixture::add_template(TemplateCategory category, const Row& row)
{
    TemplateTable& table = template_table(category);
    const int r = table.add_row();
    table.set_cell(r, col_template_name, row.name);
    const QString separator = QLocale().decimalPoint();
    // Measures past the tenth are dropped, so they cannot spill into the columns that follow; a
    // shorter list leaves the remaining cells as add_row made them.
    for (int i = 0; i < row.measures.size() && i < 10; ++i) {
        QString v = row.measures.at(i);
        v.replace(QLatin1Char('.'), separator);
        table.set_cell(r, col_top_x1 + i, v);
    }
    table.set_cell(r, col_paper_size, row.paper);
    table.set_cell(r, col_certified, row.certified);
    template_setting(category) = row.name;
}

void CoverPrintFixture::fill_cover()
{
    QImage full(640, 480, QImage::Format_RGB32);
    full.fill(Qt::darkBlue);
    QImage left(300, 400, QImage::Format_RGB32);
    left.fill(Qt::darkRed);
    QImage right(500, 400, QImage::Format_RGB32);
    right.fill(Qt::darkGreen);
    cover.set_picture(CoverImage::full, full);
    cover.set_picture(CoverImage::left, left);
    cover.set_picture(CoverImage::right, right);
}
