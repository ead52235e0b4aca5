// The update list's signature check over arbitrary lists, signatures and
// keys: a damaged or foreign signature or key is refused without a crash,
// the list's own signature made with the installation's key is accepted,
// and a list changed in one byte after signing never is. accept_update_list
// takes a list into the table only when it verifies.

#include "fuzz_support.h"

#include "freshen/list_signature.h"
#include "freshen/update_list.h"

#include <cstdint>
#include <optional>

using fuzz::check;

namespace {

// One key pair for the whole run: making keys is slow and the properties do
// not depend on which pair it is.
const freshen::key_pair& run_keys()
{
    static const freshen::key_pair keys = [] {
        const std::optional<freshen::key_pair> made = freshen::make_key_pair();
        check(made.has_value());
        return *made;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("list_signature_fuzz");
    run_keys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is the list, then (after a NUL) a signature text, then
    // (after another) a key text.
    const auto [list, rest] = fuzz::split_at_nul(fuzz::bytes_of(data, size));
    const auto [signature, key] = fuzz::split_at_nul(rest);
    const freshen::key_pair& keys = run_keys();
    const QString public_key = QString::fromLatin1(keys.public_base64);

    // Whatever the texts, the check answers without a crash.
    freshen::verify_list(list, signature, QString::fromLatin1(key));
    const bool fuzzed_own_key = freshen::verify_list(list, signature, public_key);

    const std::optional<QByteArray> signed_list = freshen::sign_list(list, keys.secret_base64);
    check(signed_list.has_value());
    check(freshen::verify_list(list, *signed_list, public_key));
    // Blanks and line ends around the signature are ignored.
    check(freshen::verify_list(list, "\r\n " + *signed_list + " \n", public_key));
    if (!list.isEmpty()) {
        QByteArray changed = list;
        const qsizetype at = qsizetype(size % std::size_t(list.size()));
        changed[at] = static_cast<char>(changed[at] ^ static_cast<char>(1 + (size & 0x7f)));
        check(!freshen::verify_list(changed, *signed_list, public_key));
    }
    // A signature made with the installation's secret key is taken by no
    // other public key.
    if (QByteArray::fromBase64(key.trimmed()) != QByteArray::fromBase64(keys.public_base64))
        check(!freshen::verify_list(list, *signed_list, QString::fromLatin1(key)));

    // The wizard's acceptance: with the key set, only a verified list counts.
    freshen::update_table table;
    const freshen::list_transfer list_got{true, 200, list};
    const freshen::list_transfer signature_got{true, 200, signature};
    const freshen::list_outcome outcome = freshen::accept_update_list(list_got, signature_got, public_key, table);
    if (outcome.loaded)
        check(fuzzed_own_key);
    else
        check(table.product_last == 0 && outcome.status.size() > 0);
    const freshen::list_outcome own =
        freshen::accept_update_list(list_got, freshen::list_transfer{true, 200, *signed_list}, public_key, table);
    check(own.loaded == (list.size() <= freshen::max_update_list_bytes));
    // Without a key nothing counts, not even a list with its own signature.
    check(!freshen::accept_update_list(list_got, freshen::list_transfer{true, 200, *signed_list}, QString(), table)
               .loaded);
    return 0;
}
