/*
 * Builds a private font folder and the fontconfig file that points to it. The constructor does all
 * the work in a fixed order, folders, font copies, then the configuration, and leaves at the first
 * step that fails, so ok() stays false.
 */
#include "support/private_fonts.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

constexpr const char* k_dejavu = "/usr/share/fonts/truetype/dejavu/";
const char* const k_files[] = {"DejaVuSans.ttf",          "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                               "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf"};

}  // namespace

PrivateFonts::PrivateFonts()
{
    if (!m_dir.isValid())
        return;
    const QString fonts = m_dir.filePath(QStringLiteral("fonts"));
    const QString cache = m_dir.filePath(QStringLiteral("cache"));
    if (!QDir().mkpath(fonts) || !QDir().mkpath(cache))
        return;
    // QFile::copy fails on a missing source and does not overwrite, so a single absent font leaves
    // the whole set-up not ok.
    for (const char* name : k_files)
        if (!QFile::copy(QString::fromLatin1(k_dejavu) + QString::fromLatin1(name), fonts + '/' + name))
            return;
    QFile conf(conf_path());
    if (!conf.open(QIODevice::WriteOnly))
        return;
    // Both paths go into one arg call, which fills %1 and %2 in a single pass: a "%2" inside the
    // first path would stay as it is.
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                        "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                        "<fontconfig>\n"
                                        "  <dir>%1</dir>\n"
                                        "  <cachedir>%2</cachedir>\n"
                                        "</fontconfig>\n")
                             .arg(fonts, cache);
    m_ok = conf.write(text.toUtf8()) > 0;
}

QString PrivateFonts::conf_path() const
{
    return m_dir.filePath(QStringLiteral("fonts.conf"));
}

QStringList PrivateFonts::families()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Serif"),
            QStringLiteral("Monospace"),   QStringLiteral("Sans Serif"),       QStringLiteral("Serif")};
}
