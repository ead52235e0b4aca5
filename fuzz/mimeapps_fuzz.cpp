// The merge of our default lines into the user's mimeapps.list over
// arbitrary bytes. The input holds the MIME types before its first NUL (one
// a line; those that are no MIME type name are dropped, as the program only
// passes names of its own table) and the current list after it.
//
// Checked: merging again changes nothing; each type's first line in a
// [Default Applications] section names our files entry first; every line
// outside those sections comes back, in its order; taking every type away
// again leaves no line of a default section naming one of our entries.

#include "fuzz_support.h"

#include "platform/desktop_mirror.h"

#include <QRegularExpression>

namespace {

const QByteArray k_section = "[Default Applications]";

struct Line {
    QByteArray text;
    bool in_defaults = false;
};

// The lines with the section each is in, as a desktop reads them.
QList<Line> parsed(const QByteArray& list)
{
    QList<Line> out;
    if (list.isEmpty())
        return out;
    QList<QByteArray> lines = list.split('\n');
    if (list.endsWith('\n'))
        lines.removeLast();
    bool in_defaults = false;
    for (const QByteArray& line : std::as_const(lines)) {
        const QByteArray bare = line.trimmed();
        if (bare.startsWith('[')) {
            in_defaults = bare == k_section;
            out.append({line, false});
            continue;
        }
        out.append({line, in_defaults});
    }
    return out;
}

QByteArray key_of(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return equals < 0 || line.trimmed().startsWith('#') ? QByteArray() : line.left(equals).trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [type_text, current] = fuzz::split_at_nul(fuzz::bytes_of(data, size));
    static const QRegularExpression mime_type(QStringLiteral("^[a-z]+/[a-z0-9.+-]+$"));
    QStringList types;
    for (const QByteArray& t : type_text.split('\n'))
        if (const QString name = QString::fromLatin1(t); mime_type.match(name).hasMatch())
            types.append(name);

    const QByteArray merged = desktop_mirror::mimeapps_with_defaults(current, types);
    fuzz::check(desktop_mirror::mimeapps_with_defaults(merged, types) == merged);

    const QList<Line> after = parsed(merged);
    for (const QString& type : std::as_const(types)) {
        const QByteArray key = type.toUtf8();
        bool found = false;
        for (const Line& line : after) {
            if (!line.in_defaults || key_of(line.text) != key)
                continue;
            const QByteArray value = line.text.mid(line.text.indexOf('=') + 1);
            fuzz::check(value.startsWith(QByteArray(desktop_mirror::files_entry_id) + ';'));
            found = true;
            break;
        }
        fuzz::check(found);
    }

    qsizetype at = 0;
    for (const Line& line : parsed(current)) {
        if (line.in_defaults || line.text.trimmed() == k_section)
            continue;
        while (at < after.size() && after[at].text != line.text)
            ++at;
        fuzz::check(at < after.size());
        ++at;
    }

    const QByteArray taken = desktop_mirror::mimeapps_with_defaults(merged, {});
    for (const Line& line : parsed(taken)) {
        if (!line.in_defaults || key_of(line.text).isEmpty())
            continue;
        for (const QByteArray& id : line.text.mid(line.text.indexOf('=') + 1).split(';'))
            fuzz::check(id.trimmed() != desktop_mirror::files_entry_id &&
                        id.trimmed() != desktop_mirror::print_entry_id);
    }
    return 0;
}
