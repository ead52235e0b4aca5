#pragma once
// The two files of a test installation that its programs read first:
// site.ini (the settings key, short transfer limits, and the keys a test
// gives: web hosts, FTP account, switches) and settings.dat enciphered.

#include "support/temp_root.h"

#include <QMap>
#include <QString>

// Writes the program folder's site.ini: the shipped settings key, a connect
// time-out of 3 s, a low-speed limit of 100 bytes/s over 1 s, and keys over
// them.
void write_site(TempRoot& root, const QMap<QString, QString>& keys);

// Writes settings.dat enciphered with the installation's key, holding the
// given plain text.
void write_settings(const QString& plain_text);
