// jsettings: shows or writes the enciphered settings file.
//
//   jsettings show [FILE]             prints the plain text (bytes as stored)
//   jsettings write PLAINFILE [FILE]  enciphers a plain text into FILE
//
// FILE defaults to settings.dat in the program folder. The key comes from the
// installation's site configuration.

#include "app/settings_file.h"
#include "platform/bounded_read.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: jsettings show [FILE]\n"
               "       jsettings write PLAINFILE [FILE]\n",
               stderr);
    return 2;
}

// Settings files, plain or enciphered, are a few KB: the settings cap holds
// for both.
bool read_file(const QString& path, QByteArray* out)
{
    BoundedReadResult read = read_bounded_file(path, file_caps::settings);
    if (read.status != BoundedRead::ok)
        return false;
    *out = std::move(read.bytes);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (settings_key().isEmpty()) {
        std::fputs("jsettings: no settings_key in the site configuration (site.ini)\n", stderr);
        return 1;
    }

    if (args[0] == "show" && args.size() <= 2) {
        const QString path = args.size() == 2 ? args[1] : settings_path();
        QByteArray container;
        if (!read_file(path, &container)) {
            std::fprintf(stderr, "jsettings: cannot read %s\n", qPrintable(path));
            return 1;
        }
        const auto plain = decipher_settings_bytes(container);
        if (!plain) {
            std::fprintf(stderr, "jsettings: %s does not decipher with this installation's key\n", qPrintable(path));
            return 1;
        }
        std::fwrite(plain->constData(), 1, static_cast<size_t>(plain->size()), stdout);
        return 0;
    }

    if (args[0] == "write" && (args.size() == 2 || args.size() == 3)) {
        const QString path = args.size() == 3 ? args[2] : settings_path();
        QByteArray plain;
        if (!read_file(args[1], &plain)) {
            std::fprintf(stderr, "jsettings: cannot read %s\n", qPrintable(args[1]));
            return 1;
        }
        if (!write_private_file(path, encipher_settings_bytes(plain))) {
            std::fprintf(stderr, "jsettings: cannot write %s\n", qPrintable(path));
            return 1;
        }
        return 0;
    }
    return usage();
}
