/*
 * Signs and checks the update list with Ed25519 through libsodium, and decides whether a fetched
 * list may fill the update table. Keys and signatures arrive as base64 and pass through
 * decode_exact, which fixes their length before libsodium gets a bare pointer to them.
 * accept_update_list is the gate: it empties the table, sorts out failed transfers, and hands the
 * bytes to the parser only after verify_list has agreed to those same bytes.
 */
#include "freshen/list_signature.h"

#include "freshen/update_list.h"

#include <sodium.h>

namespace freshen {

namespace {

bool sodium_ready()
{
    // sodium_init is safe to call again, but once is enough; a static's
    // initialisation runs once even with threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The decoded bytes when text is strict base64 of exactly size bytes.
std::optional<QByteArray> decode_exact(const QByteArray& text, qsizetype size)
{
    // The strict mode fails on a line end or blank as on other foreign characters, so those around
    // the text are trimmed first; blanks inside it still fail.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // libsodium takes these buffers without a length, so one too short would be read past its end.
    // A signature must decode to 64 bytes, a public key to 32.
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

}  // namespace

bool verify_list(const QByteArray& bytes, const QByteArray& signature_base64, const QString& public_key_base64)
{
    if (!sodium_ready())
        return false;
    const auto signature = decode_exact(signature_base64, crypto_sign_BYTES);
    const auto key = decode_exact(public_key_base64.toLatin1(), crypto_sign_PUBLICKEYBYTES);
    if (!signature || !key)
        return false;
    // libsodium answers 0 for a good signature and -1 for a bad one, hence the comparison.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->constData()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       static_cast<unsigned long long>(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(key->constData())) == 0;
}

std::optional<key_pair> make_key_pair()
{
    if (!sodium_ready())
        return std::nullopt;
    QByteArray pub(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray sec(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pub.data()), reinterpret_cast<unsigned char*>(sec.data()));
    key_pair pair{pub.toBase64(), sec.toBase64()};
    // The secret is wiped only after the line above has encoded it. The base64 text in pair still
    // holds it, and belongs to the caller.
    sodium_memzero(sec.data(), static_cast<std::size_t>(sec.size()));
    return pair;
}

std::optional<QByteArray> sign_list(const QByteArray& bytes, const QByteArray& secret_base64)
{
    if (!sodium_ready())
        return std::nullopt;
    // Not const, because the decoded key is overwritten once the signature is made.
    auto secret = decode_exact(secret_base64, crypto_sign_SECRETKEYBYTES);
    if (!secret)
        return std::nullopt;
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The length output may be null: a detached Ed25519 signature fills crypto_sign_BYTES.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()),
                         reinterpret_cast<const unsigned char*>(secret->constData()));
    sodium_memzero(secret->data(), static_cast<std::size_t>(secret->size()));
    return signature.toBase64();
}

QString no_key_message(const QString& site_ini)
{
    return QStringLiteral("Updates cannot be verified: no public key for the update list is set, so nothing is "
                          "downloaded or installed. Set update_public_key in the [Site] section of %1 to the "
                          "maker's public key (base64), then start Freshen again.")
        .arg(site_ini);
}

list_outcome accept_update_list(const list_transfer& list, const std::optional<list_transfer>& signature,
                                const QString& public_key_base64, update_table& table)
{
    // Emptied before the first check, so that an early return cannot leave rows of a previous list
    // behind. One blank row stays at index 0, with product_last on it.
    table = update_table{};
    table.rows.resize(1);
    table.product_last = 0;
    if (public_key_base64.trimmed().isEmpty())
        return {false, list_no_key_status};
    // Tested ahead of the general status check, which would otherwise report a 404 as a failed
    // server.
    if (list.completed && list.http_status == 404)
        return {false, list_missing_status};
    if (!list.completed || list.http_status != 200 || list.body.size() > max_update_list_bytes)
        return {false, list_server_failed_status};
    // The order matters: the optional is tested before it is dereferenced, and the signature is
    // checked before anything parses the list.
    if (!signature || !signature->completed || signature->http_status != 200 ||
        !verify_list(list.body, signature->body, public_key_base64))
        return {false, list_unverified_status};
    if (!read_update_list(list.body, table))
        return {false, list_server_failed_status};
    return {true, {}};
}

}  // namespace freshen
