#include "app/cover_filters.h"

#include "app/ascii_fold.h"
#include "app/find_file.h"
#include "app/freshen_handover.h"
#include "app/installation_record.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/value_convert.h"
#include "platform/folders.h"
#include "platform/ini_reader.h"
#include "platform/prompter.h"

#include <QVarLengthArray>

#include <cstring>

// Filtercovers.dat (Windows-1252, private-profile form), in the shared folder:
//   [Filter_Count]  Count=N        number of filter languages
//   [LANGUAGE_INFO] Version=x.y.z  version of the file (default "1.0.0")
//   [1] ... [N]     Cover=<name>   language name as cover titles spell it

QList<CoverFilterRow> cover_filters;

namespace {

const QString k_true = QStringLiteral("True");

void report_cover_filter_list_failure()
{
    QString text = get_text(QStringLiteral("21115"));
    if (text.isEmpty())
        text = QStringLiteral("The list of cover languages could not be read completely.");
    prompter().message(text, PromptButtons::ok, PromptIcon::warning);
}

// Puts name into row i, keeping the row's flag when the row is there already.
void set_row_name(int i, const QString& name)
{
    if (i < cover_filters.size())
        cover_filters[i].name = name;
    else
        cover_filters.append({name, QString()});
}

}  // namespace

void load_cover_filters()
{
    const QString path = find_file_nocase(folders::shared_path(), QStringLiteral("Filtercovers.dat"));
    if (path.isEmpty())
        hand_over_missing_file(reg_keys::filtercovers_record);

    const ini::IniText file = ini::IniText::from_file(path);
    int rows = 0;
    // The table ends at the rows read, also when the reading stops early.
    auto finish = [&rows] {
        while (cover_filters.size() > rows)
            cover_filters.removeLast();
    };

    std::int16_t count = 0;
    if (!convert::to_int16(file.value(QStringLiteral("Filter_Count"), QStringLiteral("Count"), QStringLiteral("0")),
                           count, QLocale::c())) {
        finish();
        report_cover_filter_list_failure();
        return;
    }

    const QString version =
        file.value(QStringLiteral("LANGUAGE_INFO"), QStringLiteral("Version"), QStringLiteral("1.0.0"));
    write_installation_record(reg_keys::filtercovers_record, version);

    for (int i = 1; i <= count; ++i) {
        if (i > max_cover_filters) {
            finish();
            report_cover_filter_list_failure();
            return;
        }
        set_row_name(rows, file.value(QString::number(i), QStringLiteral("Cover"), {}));
        ++rows;
    }
    finish();
}

void check_cover_filters(bool from_defaults)
{
    // A filter file that lists no language hides nothing: nothing to check.
    if (cover_filters.isEmpty())
        return;
    for (const CoverFilterRow& row : cover_filters) {
        if (row.flag == k_true)
            return;
    }
    for (CoverFilterRow& row : cover_filters) {
        if (row.name == QLatin1String("English")) {
            row.flag = k_true;
            settings.English = true;
            if (!from_defaults)
                prompter().message(get_text(QStringLiteral("21086")), PromptButtons::ok, PromptIcon::information);
            return;
        }
    }
    // No language on and no "English" row to fall back to: the user is told,
    // and turns a language on in the options.
    const QString first = get_text(QStringLiteral("21084"));
    const QString second = get_text(QStringLiteral("21085"));
    if (!first.isEmpty() || !second.isEmpty())
        prompter().message(first + QStringLiteral("\r\n") + second, PromptButtons::ok, PromptIcon::warning);
}

bool is_cover_language_shown(const QString& title)
{
    for (const CoverFilterRow& row : cover_filters) {
        // A row without a name (a gap in the filter file) would otherwise
        // match every title and decide the whole catalogue.
        if (row.name.isEmpty())
            continue;
        if (contains_nocase(title, row.name))
            return row.flag == k_true;
    }
    return settings.English;
}

CoverLanguageTest::CoverLanguageTest()
{
    for (int row = 0; row < static_cast<int>(cover_filters.size()); ++row) {
        const CoverFilterRow& filter = cover_filters.at(row);
        m_shown << (filter.flag == k_true);
        // A row without a name decides nothing, as above.
        if (filter.name.isEmpty())
            continue;
        if (!is_ascii(filter.name)) {
            m_by_text = true;
            continue;
        }
        QByteArray lower = filter.name.toLatin1();
        for (char& c : lower)
            c = static_cast<char>(ascii_lower(static_cast<char16_t>(c)));
        const auto first = static_cast<unsigned char>(lower.front());
        m_by_first[first] << Name{std::move(lower), row};
        m_any_name = true;
    }
}

bool CoverLanguageTest::shown_ascii(QByteArrayView title) const
{
    if (m_by_text)
        return is_cover_language_shown(QString::fromLatin1(title));
    if (!m_any_name)
        return settings.English;
    QVarLengthArray<char, 256> lower(title.size());
    for (qsizetype i = 0; i < title.size(); ++i)
        lower[i] = static_cast<char>(ascii_lower(static_cast<char16_t>(title[i])));
    // The first row whose name the title holds decides: at each place only
    // the names that begin with its letter, and of those only rows before
    // the best found so far.
    int best = static_cast<int>(m_shown.size());
    for (qsizetype p = 0; p < lower.size(); ++p) {
        for (const Name& name : m_by_first[static_cast<unsigned char>(lower[p]) & 0x7F]) {
            if (name.row >= best)
                break;
            if (p + name.lower.size() <= lower.size() &&
                std::memcmp(lower.data() + p, name.lower.constData(), static_cast<std::size_t>(name.lower.size())) ==
                    0) {
                best = name.row;
                break;
            }
        }
    }
    return best < static_cast<int>(m_shown.size()) ? m_shown.at(best) : settings.English;
}
