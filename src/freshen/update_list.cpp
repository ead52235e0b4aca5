/*
 * Turns the downloaded list bytes into table rows and judges single rows and values.
 * read_update_list stores field text unjudged, apart from lower-casing the digest;
 * row_is_acceptable applies the rules for names, object, size and digest to one finished row. A KB
 * field is what ends a record, so a record with fields missing still takes a row, and refusing it
 * is left to that second check.
 */
#include "freshen/update_list.h"

#include "platform/codec1252.h"
#include "platform/safe_names.h"

#include <array>

namespace freshen {

namespace {

struct field {
    QString open;
    QString close;
    QString update_row::*column;
};

// The order in which one pass tries the fields.
const std::array<field, 7>& fields()
{
    // A pass tries each entry once. A field directly followed by one that stands earlier here
    // loses that second field, because the step to the next character goes past its opening
    // bracket.
    static const std::array<field, 7> all{{
        {QStringLiteral("[APP]"), QStringLiteral("[/APP]"), &update_row::app},
        {QStringLiteral("[TITLE]"), QStringLiteral("[/TITLE]"), &update_row::title},
        {QStringLiteral("[OBJECT]"), QStringLiteral("[/OBJECT]"), &update_row::object},
        {QStringLiteral("[VER]"), QStringLiteral("[/VER]"), &update_row::ver},
        {QStringLiteral("[PKG]"), QStringLiteral("[/PKG]"), &update_row::pkg},
        {QStringLiteral("[SHA256]"), QStringLiteral("[/SHA256]"), &update_row::sha256},
        {QStringLiteral("[KB]"), QStringLiteral("[/KB]"), &update_row::kb},
    }};
    return all;
}

bool has_name_shape(const QString& name)
{
    return !name.isEmpty() && name.size() <= 64 && is_safe_cover_name(name);
}

}  // namespace

bool read_update_list(const QByteArray& bytes, update_table& table)
{
    table = update_table{};
    table.product_last = 0;
    // Fields are stored before the table grows, so the first record needs its row now.
    table.rows.resize(1);
    if (bytes.size() > max_update_list_bytes)
        return false;

    const QString text = codec1252::decode(bytes);
    const qsizetype end = text.size();
    qsizetype pos = 0;
    int records = 0;
    while (pos < end) {
        for (const field& f : fields()) {
            if (!QStringView(text).sliced(pos).startsWith(f.open))
                continue;
            const qsizetype value_start = pos + f.open.size();
            const qsizetype close = text.indexOf(f.close, value_start);
            const qsizetype value_end = close < 0 ? end : close;
            QString value = text.sliced(value_start, value_end - value_start);
            // is_sha256_hex takes lower case only; without this an upper-case digest would refuse
            // its row.
            if (f.column == &update_row::sha256)
                value = value.toLower();
            table.rows[static_cast<std::size_t>(records)].*f.column = std::move(value);
            pos = close < 0 ? end : close + f.close.size();
            if (f.column == &update_row::kb) {
                ++records;
                table.rows.resize(static_cast<std::size_t>(records) + 1);
                if (records == max_update_records) {
                    table.product_last = records;
                    return true;
                }
            }
        }
        ++pos;
    }
    table.product_last = records;
    return true;
}

std::optional<qint64> listed_kb(const QString& text)
{
    constexpr qint64 most = qint64(1) << 40;
    // 2^40 is 1099511627776, 13 digits, so longer text cannot be a valid size unless padded with
    // zeros, which is refused too. Thirteen digits cannot overflow the sum below.
    if (text.isEmpty() || text.size() > 13)
        return std::nullopt;
    qint64 kb = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        kb = kb * 10 + (c.unicode() - u'0');
    }
    if (kb > most)
        return std::nullopt;
    return kb;
}

bool is_sha256_hex(const QString& digest)
{
    if (digest.size() != 64)
        return false;
    for (const QChar c : digest)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

bool row_is_acceptable(const update_row& row)
{
    if (!has_name_shape(row.app) || !has_name_shape(row.title) || !has_name_shape(row.pkg))
        return false;
    if (row.pkg.compare(QStringLiteral("site.ini"), Qt::CaseInsensitive) == 0)
        return false;
    if (row.object != QStringLiteral("Main") && row.object != QStringLiteral("Child") &&
        row.object != QStringLiteral("SHARED"))
        return false;
    if (!listed_kb(row.kb))
        return false;
    // A missing digest passes, a malformed one refuses the row. The version is not checked here.
    return row.sha256.isEmpty() || is_sha256_hex(row.sha256);
}

}  // namespace freshen
