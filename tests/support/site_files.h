#pragma once
// The two files of a test installation that its programs read first:
// site.ini (the settings key, short transfer limits, and the keys a test
// gives: web hosts, FTP account, switches) and settings.dat enciphered.

#include "support/local_servers.h"
#include "support/temp_root.h"

#include <QMap>
#include <QString>

#include <memory>

// Writes the program folder's site.ini: the shipped settings key, a connect
// time-out of 3 s, a low-speed limit of 100 bytes/s over 1 s, and keys over
// them.
void write_site(TempRoot& root, const QMap<QString, QString>& keys);

// A local web server (its files in the folder "server") as the main web
// host of the site, the second host a dead address, and a slow answer
// waited for a minute rather than taken for a dead host. The server is
// returned whether it runs or not (error() says why not; no site.ini is
// written then).
std::unique_ptr<LocalHttpServer> serve_main_web_host(TempRoot& root);

// Writes settings.dat enciphered with the installation's key, holding the
// given plain text.
void write_settings(const QString& plain_text);
