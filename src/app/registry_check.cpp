#include "app/registry_check.h"

#include "platform/folders.h"
#include "platform/prompter.h"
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
    return QStringLiteral("Jacketeer cannot use its registry store\n%1\nThe store %2.\n\n"
                          "Jacketeer closes now and has changed nothing. Close any other program that "
                          "uses the store, or repair or move the file, then start Jacketeer again.")
        .arg(path, reason);
}

bool registry_store_ready()
{
    registry::Store& store = registry::Store::global();
    const registry::Health health = store.check(registry_wait_ms());
    if (health == registry::Health::usable)
        return true;
    prompter().message(registry_store_message(store.path(), registry::health_text(health)), PromptButtons::ok,
                       PromptIcon::critical);
    return false;
}
