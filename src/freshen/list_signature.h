#pragma once
// The update list's signature: an Ed25519 detached signature of the list's
// bytes, kept beside it as base64 text ("updates.txt.sig"). The maker signs
// with the secret key; Freshen checks with the public key of its site.ini.
// Keys and signatures travel as base64 text; surrounding blanks and line
// ends are ignored.

#include <QByteArray>
#include <QString>

#include <optional>

namespace freshen {

// True only when signature_base64 is a well-formed signature of bytes made
// with the secret key belonging to public_key_base64. A missing, damaged or
// foreign-key signature, or a damaged key, gives false.
bool verify_list(const QByteArray& bytes, const QByteArray& signature_base64, const QString& public_key_base64);

struct key_pair {
    QByteArray public_base64;
    QByteArray secret_base64;
};

// A new key pair; std::nullopt when the crypto library cannot start.
std::optional<key_pair> make_key_pair();

// The base64 detached signature of bytes, or std::nullopt when the secret
// key is not a well-formed one.
std::optional<QByteArray> sign_list(const QByteArray& bytes, const QByteArray& secret_base64);

}  // namespace freshen
