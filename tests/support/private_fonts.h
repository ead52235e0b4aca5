#pragma once
// A fontconfig set-up of our own for tests that measure or draw text: only
// the DejaVu fonts of Debian's fonts-dejavu-core (DejaVu Sans, DejaVu Sans
// Mono, DejaVu Serif, each plain and bold), copied into a temporary folder
// with fontconfig's cache beside them. Point FONTCONFIG_FILE at conf_path()
// before the first QGuiApplication starts (or in a started program's
// environment); the folder goes when the object does.

#include <QString>
#include <QTemporaryDir>

class PrivateFonts {
public:
    PrivateFonts();

    // False when the folder or a font file could not be made.
    bool ok() const { return m_ok; }
    QString conf_path() const;
    // The families Qt offers over the set-up, in the order the font list
    // sorts them: the three DejaVu families and fontconfig's three generic
    // names, which Qt lists as families of their own.
    static QStringList families();

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
