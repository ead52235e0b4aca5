#pragma once
// The update list's signature: an Ed25519 detached signature of the list's
// bytes, kept beside it as base64 text ("updates.txt.sig"). The maker signs
// with the secret key; Freshen checks with the public key of its site.ini.
// Keys and signatures travel as base64 text; surrounding blanks and line
// ends are ignored.

#include "freshen/update_table.h"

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

// What one transfer of the list, or of its signature, brought.
struct list_transfer {
    bool completed = false;  // an answer came whole: no transport error, not cut short, not stopped at the cap
    int http_status = 0;
    QByteArray body;
};

// The status texts of a list that does not count, and the message the
// wizard then shows.
inline const QString list_server_failed_status = QStringLiteral("Update Server Not Available");
inline const QString list_missing_status = QStringLiteral("No Beta Version is currently Available");
inline const QString list_unverified_status = QStringLiteral("Update list could not be verified");
// No public key in the shared site.ini: nothing can be verified, so
// nothing is fetched or installed.
inline const QString list_no_key_status = QStringLiteral("Updates cannot be verified");
// What the wizard then says before it ends: why, and where the key goes
// (site_ini: the shared site.ini's path).
QString no_key_message(const QString& site_ini);
inline const QString list_failed_message = QStringLiteral("Failed to retrieve list");

struct list_outcome {
    bool loaded = false;
    QString status;  // empty when loaded
};

// Takes the list into table when it counts: a public key is set (else
// list_no_key_status: an unsigned list names the packages' SHA-256 itself,
// so whoever answers for the update host could name any bytes), the
// transfer completed with HTTP 200 (404: list_missing_status; any other
// status, a transport failure, or a body over max_update_list_bytes:
// list_server_failed_status) and signature completed with 200 and
// verifies the list's bytes (else list_unverified_status). A list that
// does not count leaves table empty.
list_outcome accept_update_list(const list_transfer& list, const std::optional<list_transfer>& signature,
                                const QString& public_key_base64, update_table& table);

}  // namespace freshen
