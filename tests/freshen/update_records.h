#pragma once
// Rows of an update list as the maker's server lists them, with the
// package's SHA-256 and size, for tests that serve packages to the real
// freshen from a local server.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

struct ServedPackage {
    QString app;
    QString title;
    QString object;
    QString ver;
    QString pkg;
    QByteArray bytes;
};

inline QByteArray update_record(const ServedPackage& p)
{
    const QByteArray digest = QCryptographicHash::hash(p.bytes, QCryptographicHash::Sha256).toHex();
    const qint64 kb = (p.bytes.size() + 512) / 1024;
    return "[APP]" + p.app.toLatin1() + "[/APP][TITLE]" + p.title.toLatin1() + "[/TITLE][OBJECT]" +
           p.object.toLatin1() + "[/OBJECT][VER]" + p.ver.toLatin1() + "[/VER][PKG]" + p.pkg.toLatin1() +
           "[/PKG][SHA256]" + digest + "[/SHA256][KB]" + QByteArray::number(kb) + "[/KB]\r\n";
}

// The shared site.ini of a test run: update_server on host, the checksum
// required, the list's public key (none when empty), transfers that give up
// after transfer_seconds.
inline QByteArray shared_site_ini(const QString& host, const QByteArray& public_key = {}, int transfer_seconds = 30)
{
    return "[Site]\r\nupdate_server=http://" + host.toLatin1() +
           "\r\nrequire_checksum=1\r\nupdate_public_key=" + public_key + "\r\nconnect_timeout_ms=3000\r\n"
           "low_speed_limit=100\r\nlow_speed_time=2\r\ntransfer_time_limit=" +
           QByteArray::number(transfer_seconds) + "\r\n";
}
