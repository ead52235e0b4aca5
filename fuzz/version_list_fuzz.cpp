// The version list reader over arbitrary text: it keeps at most 101 records,
// none when the page is a browser's error page, no title that could reach a
// registry key name, and no value holding its own closing tag; and records
// written back in the list's form read back the same.

#include "fuzz_support.h"

#include "library/version_list.h"
#include "platform/codec1252.h"

#include <cstdint>

using fuzz::check;

namespace {

QString written(const QList<VersionRecord>& records)
{
    QString text;
    for (const VersionRecord& r : records)
        text += QLatin1String("[APP]") + r.app + QLatin1String("[/APP][TITLE]") + r.title +
                QLatin1String("[/TITLE][VER]") + r.version + QLatin1String("[/VER][EXT][/EXT]\r\n");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("version_list_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString page = codec1252::decode(fuzz::bytes_of(data, size));
    const VersionListRead read = read_version_list(page);

    check(read.records.size() <= k_version_rows_max);
    check(read.page == VersionPage::list || read.records.isEmpty());
    for (const VersionRecord& r : read.records) {
        check(!r.title.contains(u'\\'));
        for (const QChar c : r.title)
            check(c.category() != QChar::Other_Control);
        check(!r.app.contains(QLatin1String("[/APP]"), Qt::CaseInsensitive));
        check(!r.title.contains(QLatin1String("[/TITLE]"), Qt::CaseInsensitive));
        check(!r.version.contains(QLatin1String("[/VER]"), Qt::CaseInsensitive));
    }

    // Written back, well inside the position limit and free of the browser's
    // wrapping (which one removal can leave behind), the records read the same.
    const QString again = written(read.records);
    if (again.size() < k_version_position_max && !again.contains(QLatin1String("<HEAD></HEAD>\r\n<BODY><PRE>")) &&
        !again.contains(QLatin1String("</PRE></BODY>")))
        check(read_version_list(again).records == read.records);

    // Whatever is offered is a listed record with a title.
    const auto offer = version_to_offer(read.records, [](const QString&) {
        return InstalledRecord{QStringLiteral("1.0"), QStringLiteral("1")};
    });
    if (offer) {
        check(!offer->title.isEmpty());
        check(offer->installed_version == QLatin1String("1.0"));
        bool listed = false;
        for (const VersionRecord& r : read.records)
            listed = listed || (r.title == offer->title && r.version == offer->latest_version);
        check(listed);
    }
    return 0;
}
