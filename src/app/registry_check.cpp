#include "app/registry_check.h"

#include "platform/folders.h"
#include "platform/registry_store.h"

#include <QtGlobal>

namespace {

// Long enough for another program's write (a few values) to finish, short
// enough that a user is not left without an answer.
constexpr int k_default_wait_ms = 10000;

}  // namespace

int registry_wait_ms()
{
    bool ok = false;
    const int ms = qEnvironmentVariable("JACKETEER_REGISTRY_WAIT_MS").toInt(&ok);
    return ok && ms >= 0 ? ms : k_default_wait_ms;
}

QString registry_store_message(const QString& path, const QString& reason)
{
    return registry_store_message(QStringLiteral("Jacketeer"), path, reason);
}

QString registry_store_message(const QString& program, const QString& path, const QString& reason)
{
    return QStringLiteral("%1 cannot use its registry store\n%2\nThe store %3.\n\n"
                          "%1 closes now and has changed nothing. Close any other program that "
                          "uses the store, or repair or move the file, then start %1 again.")
        .arg(program, path, reason);
}

QString registry_store_problem(const QString& program, StoreUse use)
{
    registry::Store& store = registry::Store::global();
    const registry::Health health = store.check(registry_wait_ms());
    if (health == registry::Health::usable ||
        (health == registry::Health::disk_full && use == StoreUse::read_only && store.is_open()))
        return {};
    return registry_store_message(program, store.path(), registry::health_text(health));
}
