// The catalogue over a large file: 100,000 generated titles spread over the
// six media types (PSX and VCD as back and front lines, one title in 25 a new
// cover, one in 10 with a cover language), read for DVD with the language
// filter on and listed in the real main window's side pane, first as the
// "Complete List", then as section "A". And the title lookup of the search
// and the wanted list, a three-letter text in the loaded table and in all
// 100,000 titles. No peer and no verdict: the rows show what each costs, to
// be read against a change.

#include "app/cover_filters.h"
#include "app/language.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/cover_list.h"
#include "library/media_types.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/codec1252.h"
#include "support/temp_root.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>

#include <cstdint>
#include <memory>

namespace {

constexpr int k_titles = 100000;

const char* const k_title_words[] = {"Alpha",  "Bravo", "Crimson", "Delta",   "Echo",   "Falcon", "Ghost",  "Harbour",
                                     "Iron",   "Jade",  "Kings",   "Legend",  "Mirror", "Night",  "Orbit",  "Phantom",
                                     "Quest",  "River", "Shadow",  "Thunder", "Union",  "Vortex", "Winter", "Xeno",
                                     "Yellow", "Zero",  "1st",     "2046",    "Aurora", "Arcade"};
const char* const k_languages[] = {"(French)", "(German)", "(Spanish)", "(Italian)", "(Dutch)"};

QStringList& all_titles()
{
    static QStringList titles;
    return titles;
}

// The catalogue text and, on the side, every title in it.
QByteArray make_catalogue()
{
    std::uint32_t seed = 20240611;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const QList<MediaType>& types = media_types();
    QList<QString> current(types.size()), fresh(types.size());
    for (int k = 0; k < k_titles; ++k) {
        const qsizetype t = k % types.size();
        QString title = QString::fromLatin1(k_title_words[next() % std::size(k_title_words)]) + ' ' +
                        QString::fromLatin1(k_title_words[next() % std::size(k_title_words)]) + ' ' +
                        QString::number(k);
        if (next() % 10 == 0)
            title += ' ' + QString::fromLatin1(k_languages[next() % std::size(k_languages)]);
        all_titles() << title;
        const QString name = server_name_of(title);
        QString lines;
        for (const QString& suffix : types[t].images)
            lines += name + suffix + "\r\n";
        (k % 25 == 0 ? fresh : current)[t] += lines;
    }
    QString text;
    for (qsizetype t = 0; t < types.size(); ++t) {
        const QString& m = types[t].name;
        text += "[" + m + "]\r\n" + current[t] + "[/" + m + "]\r\n";
        text += "[NEW" + m + "]\r\n" + fresh[t] + "[/NEW" + m + "]\r\n";
    }
    return codec1252::encode(text);
}

struct Program {
    TempRoot root;
    std::unique_ptr<frm_main> window;
};

Program& program()
{
    static Program p;
    return p;
}

void set_up_program()
{
    Program& p = program();
    QFile::copy(QString(JK_SOURCE_DIR) + "/data/language.dat", p.root.program_dir() + "/language.dat");
    user_language = QStringLiteral("English");
    parse_settings(std::nullopt);
    settings.Logging_Level = 0;
    settings.Filter_Languages = true;
    settings.English = true;
    cover_filters = {
        {"French", "False"}, {"German", "True"}, {"Spanish", "False"}, {"Italian", "True"}, {"Dutch", "False"}};
    QFile out(p.root.program_dir() + "/cover_list.dat");
    if (out.open(QIODevice::WriteOnly))
        out.write(make_catalogue());
    out.close();
    p.window = std::make_unique<frm_main>();
    p.window->resize(1200, 800);
    p.window->show();
    // The side pane with its title list, as View > Download Module shows it.
    p.window->item(QStringLiteral("mnu_view_download"))->trigger();
    QApplication::processEvents();
}

void choose_section(const QString& section)
{
    QComboBox* box = program().window->cmb_letter();
    // The start-up fills the section box; the bench skips the start-up.
    if (box->count() == 0)
        box->addItems(cover_segments());
    box->setCurrentIndex(box->findText(section));
    settings.Cover_Segment = section;
}

void BM_LoadDvdThenCompleteListAndA(benchmark::State& state)
{
    TitleList* list = program().window->lst_covers();
    for (auto _ : state) {
        choose_section(QStringLiteral("Complete List"));
        if (!load_cover_list(QStringLiteral("DVD"))) {
            state.SkipWithError("the catalogue did not load");
            break;
        }
        QApplication::processEvents();
        const int complete = list->count();
        choose_section(QStringLiteral("A"));
        show_cover_section(QStringLiteral("DVD"));
        QApplication::processEvents();
        state.counters["complete"] = complete;
        state.counters["in_A"] = list->count();
    }
    state.counters["current"] = title_tables.cover_count();
}
BENCHMARK(BM_LoadDvdThenCompleteListAndA)->Unit(benchmark::kMillisecond);

void BM_ThreeLetterLookupInTheLoadedTable(benchmark::State& state)
{
    choose_section(QStringLiteral("Complete List"));
    load_cover_list(QStringLiteral("DVD"));
    qsizetype found = 0;
    for (auto _ : state)
        found = find_titles(title_tables.cover_titles, QStringLiteral("ORB"), false).size();
    state.counters["searched"] = title_tables.cover_count();
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_ThreeLetterLookupInTheLoadedTable)->Unit(benchmark::kMillisecond);

void BM_ThreeLetterLookupInAllTitles(benchmark::State& state)
{
    qsizetype found = 0;
    for (auto _ : state)
        found = find_titles(all_titles(), QStringLiteral("ORB"), false).size();
    state.counters["searched"] = static_cast<double>(all_titles().size());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_ThreeLetterLookupInAllTitles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    set_up_program();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program().window.reset();
    return 0;
}
