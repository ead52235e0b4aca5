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

#include <algorithm>
#include <array>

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

namespace {

// A title's byte (below 0x80) as the language test compares it: in lower
// case, and "_" a blank.
const std::array<char, 128> k_title_fold = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<char>(c == '_' ? ' ' : ascii_lower(static_cast<char16_t>(c)));
    return t;
}();

char title_fold(char c)
{
    return k_title_fold[static_cast<unsigned char>(c) & 0x7F];
}

}  // namespace

CoverLanguageTest::CoverLanguageTest()
{
    m_single.fill(-1);
    QList<Name> names;  // of two bytes or more, in row order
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
        // A title compared holds blanks for its "_": no name with "_" is in
        // one.
        if (lower.contains('_'))
            continue;
        m_any_name = true;
        if (lower.size() == 1) {
            int& first = m_single[static_cast<unsigned char>(lower.at(0))];
            if (first < 0)
                first = row;
            m_any_single = true;
            continue;
        }
        if (m_window == 0 || lower.size() < m_window)
            m_window = lower.size();
        names << Name{std::move(lower), row};
    }
    if (names.isEmpty())
        return;
    // Windows of more than 256 bytes move on by at most 255.
    const qsizetype most = std::min<qsizetype>(m_window - 1, 255);
    constexpr std::size_t pairs = std::size_t{128} * 128;
    m_shift.assign(pairs, static_cast<std::uint8_t>(most));
    m_at_pair.assign(pairs, 0);
    for (const Name& name : std::as_const(names)) {
        const auto pair = [&name](qsizetype end) {
            return static_cast<unsigned char>(name.lower.at(end - 1)) * 128 +
                   static_cast<unsigned char>(name.lower.at(end));
        };
        for (qsizetype end = 1; end < m_window; ++end) {
            std::uint8_t& shift = m_shift[static_cast<std::size_t>(pair(end))];
            shift = static_cast<std::uint8_t>(std::min<qsizetype>(shift, m_window - 1 - end));
        }
        std::uint16_t& list = m_at_pair[static_cast<std::size_t>(pair(m_window - 1))];
        if (list == 0) {
            m_lists.append(QList<Name>());
            list = static_cast<std::uint16_t>(m_lists.size());
        }
        m_lists[list - 1] << name;
    }
}

bool CoverLanguageTest::shown_ascii(QByteArrayView title) const
{
    if (m_by_text) {
        QString text = QString::fromLatin1(title);
        text.replace(u'_', u' ');
        return is_cover_language_shown(text);
    }
    if (!m_any_name)
        return settings.English;
    // The first row whose name the title holds decides.
    const int none = static_cast<int>(m_shown.size());
    int best = none;
    const qsizetype n = title.size();
    if (m_any_single) {
        for (qsizetype p = 0; p < n; ++p) {
            const int row = m_single[static_cast<unsigned char>(title_fold(title[p]))];
            if (row >= 0 && row < best)
                best = row;
        }
    }
    if (m_window > 0) {
        for (qsizetype end = m_window - 1; end < n && best > 0;) {
            const std::size_t pair = static_cast<unsigned char>(title_fold(title[end - 1])) * 128 +
                                     static_cast<unsigned char>(title_fold(title[end]));
            const std::uint8_t shift = m_shift[pair];
            if (shift > 0) {
                end += shift;
                continue;
            }
            // Of the names whose first bytes end here, only rows before the
            // best found so far.
            const qsizetype start = end - (m_window - 1);
            for (const Name& name : m_lists.at(m_at_pair[pair] - 1)) {
                if (name.row >= best)
                    break;
                const qsizetype size = name.lower.size();
                if (start + size > n)
                    continue;
                qsizetype k = 0;
                while (k < size && title_fold(title[start + k]) == name.lower.at(k))
                    ++k;
                if (k == size) {
                    best = name.row;
                    break;
                }
            }
            ++end;
        }
    }
    return best < none ? m_shown.at(best) : settings.English;
}
