#pragma once
// Rows of an update list as the maker's server lists them, with the
// package's SHA-256 and size, for tests that serve packages to the real
// freshen from a local server or stage them for the updater.

#include "freshen/list_signature.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

struct ServedPackage {
    QString app;
    QString title;
    QString object;
    QString ver;
    QString pkg;
    QByteArray bytes;
};

inline QByteArray sha256_hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A stand-in for a new Freshen: a script that leaves a mark beside itself
// when it runs.
inline const QByteArray k_new_freshen = "#!/bin/sh\nprintf ran > \"$(dirname \"$0\")/new-freshen-ran\"\n";

// One record of the update list; with_digest false leaves out [SHA256].
inline QByteArray update_record(const ServedPackage& p, bool with_digest = true)
{
    const qint64 kb = (p.bytes.size() + 512) / 1024;
    QByteArray line = "[APP]" + p.app.toLatin1() + "[/APP][TITLE]" + p.title.toLatin1() + "[/TITLE][OBJECT]" +
                      p.object.toLatin1() + "[/OBJECT][VER]" + p.ver.toLatin1() + "[/VER][PKG]" + p.pkg.toLatin1() +
                      "[/PKG]";
    if (with_digest)
        line += "[SHA256]" + sha256_hex(p.bytes) + "[/SHA256]";
    return line + "[KB]" + QByteArray::number(kb) + "[/KB]\r\n";
}

// The key pair of the test runs' update lists: Freshen takes no list that
// is not signed, so the shared site.ini of a run names this public key and
// each served list is signed with its secret key. One pair per test program.
inline const freshen::key_pair& test_list_keys()
{
    static const freshen::key_pair keys = *freshen::make_key_pair();
    return keys;
}

// Writes list_file + ".sig", the list's signature by test_list_keys(); false
// when the list cannot be read or the signature not written.
inline bool sign_list_file(const QString& list_file)
{
    QFile list(list_file);
    if (!list.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QByteArray> signature = freshen::sign_list(list.readAll(), test_list_keys().secret_base64);
    QFile out(list_file + QStringLiteral(".sig"));
    return signature && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(*signature) == signature->size();
}

// The shared site.ini of a test run: update_server (an address, or a host
// taken as http), the checksum required, the list's public key (none when
// empty), transfers that fail after two seconds below 100 bytes a second or
// after transfer_seconds in all.
inline QByteArray shared_site_ini(const QString& update_server, const QByteArray& public_key = {},
                                  int transfer_seconds = 30)
{
    const QString address =
        update_server.contains(QStringLiteral("://")) ? update_server : QStringLiteral("http://") + update_server;
    return "[Site]\r\nupdate_server=" + address.toLatin1() +
           "\r\nrequire_checksum=1\r\nupdate_public_key=" + public_key +
           "\r\nconnect_timeout_ms=3000\r\nlow_speed_limit=100\r\nlow_speed_time=2\r\n"
           "transfer_time_limit=" +
           QByteArray::number(transfer_seconds) + "\r\n";
}
