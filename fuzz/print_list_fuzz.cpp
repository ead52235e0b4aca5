// The print-list reader and writer over arbitrary bytes as a ".zpl" file (the
// first byte chooses which lines count as existing files): no entry is
// empty or holds a line end, a download list's accepted entries are safe
// cover names and never the marker, a local list's accepted entries are
// full paths (those of no file marked missing), each entry's title follows
// from its line, and what is written from the accepted rows reads back as
// the same rows (a download list as their titles).

#include "fuzz_support.h"

#include "library/print_list.h"
#include "platform/codec1252.h"
#include "platform/safe_names.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdint>

namespace {

using fuzz::check;

// Lines "exist" as files by a rule of the input's own, so both kinds of
// list are reached without touching the disk.
PathCheck files_by(std::uint8_t rule)
{
    return [rule](const QString& path) {
        if (path.isEmpty())
            return false;
        switch (rule % 4) {
        case 0:
            return false;
        case 1:
            return path.startsWith(u'/');
        case 2:
            return path.size() % 2 == 1;
        default:
            return true;
        }
    };
}

bool holds_line_end(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("print_list_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const PathCheck is_file = files_by(data[0]);
    const QString text = codec1252::decode(fuzz::bytes_of(data + 1, size - 1));
    const PrintListReading reading = read_print_list_text(text, is_file, is_safe_cover_name);

    QList<PrintListRow> accepted;
    for (const PrintListEntry& e : reading.entries) {
        check(!e.row.source.isEmpty() && !holds_line_end(e.row.source));
        check(e.row.title == print_list_title(e.row.source));
        check(!e.row.title.contains(u'_') && !e.row.title.contains(u'/'));
        if (reading.kind == PrintListKind::download) {
            check(e.row.source != QLatin1String(k_print_list_marker));
            check(e.refused != is_safe_cover_name(e.row.source));
        } else {
            // A full path stays a row also when its file is gone (marked
            // missing, so the print counts it); what is no full path is
            // refused.
            const bool full_path =
                QDir::isAbsolutePath(e.row.source) && e.row.source != QLatin1String(k_print_list_marker);
            check(e.refused != full_path);
            check(e.missing == (full_path && !is_file(e.row.source)));
        }
        if (!e.refused)
            accepted.append(e.row);
    }
    check(reading.has_kind == !text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts).isEmpty());

    // Written again, the accepted rows read back the same, in one kind.
    if (!reading.has_kind)
        return 0;
    const QString written = print_list_text(accepted, reading.kind);
    check(written.isEmpty() || written.endsWith(QLatin1String("\r\n")));
    const PrintListReading again = read_print_list_text(written, is_file, is_safe_cover_name);
    if (reading.kind == PrintListKind::download) {
        check(again.kind == PrintListKind::download);
        // Each title is written as a line of its own: it comes back as its
        // own entry unless it is empty, the marker, or no safe name.
        QStringList expected;
        for (const PrintListRow& row : accepted)
            if (!row.title.isEmpty() && row.title != QLatin1String(k_print_list_marker))
                expected << row.title;
        QStringList back;
        for (const PrintListEntry& e : again.entries) {
            check(e.row.title == e.row.source);
            check(e.refused != is_safe_cover_name(e.row.source));
            back << e.row.source;
        }
        check(back == expected);
    } else if (!accepted.isEmpty()) {
        check(again.kind == PrintListKind::local);
        check(again.entries.size() == accepted.size());
        for (qsizetype i = 0; i < accepted.size(); ++i)
            check(again.entries[i].row.source == accepted[i].source && !again.entries[i].refused);
    }
    return 0;
}
