// Varevu's names from outside over arbitrary text: a name taken as plain
// always lands directly in its folder, the encoded server path carries only
// unreserved characters, "%" and "/" and decodes back to the path, and a web
// address is built only on an http or https base.

#include "fuzz_support.h"

#include "access/file_names.h"
#include "access/http_fetch.h"

#include <QFileInfo>
#include <QUrl>

#include <cstdint>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [a, b] = fuzz::split_at_nul(fuzz::bytes_of(data, size));
    // UTF-8 so that names reach beyond Windows-1252 and carry NUL and
    // control characters.
    const QString name = QString::fromUtf8(a);
    const QString other = QString::fromUtf8(b);

    const QString folder = QStringLiteral("/tmp/varevu-folder");
    const QString path = varevu::file_in_folder(folder, name);
    if (varevu::is_plain_file_name(name)) {
        check(path == folder + "/" + name);
        check(QFileInfo(path).absolutePath() == folder);
        check(!name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.') && !name.contains(".."));
        for (const QChar c : name)
            check(c.unicode() >= 0x20 && c.unicode() != 0x7f);
    } else {
        check(path.isEmpty());
    }
    check(varevu::file_in_folder(folder + "/", name) == path);

    const QString encoded = varevu::encode_url_path(name);
    for (const QChar c : encoded)
        check(c.unicode() < 0x80 &&
              (c.isLetterOrNumber() || QStringLiteral("-._~%/").contains(c)));
    check(encoded.count(u'/') == name.count(u'/'));
    check(QUrl::fromPercentEncoding(encoded.toLatin1()) == name || !name.isValidUtf16());

    if (const std::optional<QString> url = varevu::web_url(other, encoded)) {
        check(!other.isEmpty());
        check(url->startsWith("http://") || url->startsWith("https://"));
        check(url->endsWith(encoded));
    }
    return 0;
}
