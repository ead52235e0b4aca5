// Names from outside over arbitrary text: a name taken as safe always lands
// directly in its folder, the encoded server path carries only
// unreserved characters, "%" and "/" and decodes back to the path, and a web
// address is built only on an http or https base.

#include "fuzz_support.h"

#include "net/http_fetch.h"
#include "net/url_path.h"
#include "platform/safe_names.h"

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
    const QString path = file_in_folder(folder, name);
    if (is_safe_cover_name(name)) {
        check(path == folder + "/" + name);
        check(QFileInfo(path).absolutePath() == folder);
        check(!name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') && !name.contains(u'*') &&
              !name.contains(u'?') && !name.startsWith(u'.'));
        for (const QChar c : name)
            check(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f));
    } else {
        check(path.isEmpty());
    }
    check(file_in_folder(folder + "/", name) == path);

    const QString encoded = net::encode_url_path(name);
    for (const QChar c : encoded)
        check(c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringLiteral("-._~%/").contains(c)));
    check(encoded.count(u'/') == name.count(u'/'));
    check(QUrl::fromPercentEncoding(encoded.toLatin1()) == name || !name.isValidUtf16());

    if (const std::optional<QString> url = net::web_url(other, encoded)) {
        check(!other.isEmpty());
        check(url->startsWith("http://") || url->startsWith("https://"));
        check(url->endsWith(encoded));
    }
    return 0;
}
