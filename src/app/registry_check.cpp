#include "app/registry_check.h"

#include "platform/folders.h"
#include "platform/registry_store.h"

int registry_wait_ms()
{
    return registry::wait_ms();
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
    // A store that only a full disk or its mode keeps from being written is
    // open for reading, when it can be read at all.
    const bool readable =
        (health == registry::Health::disk_full || health == registry::Health::read_only) && store.is_open();
    if (health == registry::Health::usable || (readable && use == StoreUse::read_only))
        return {};
    return registry_store_message(program, store.path(), store.reason(health));
}
