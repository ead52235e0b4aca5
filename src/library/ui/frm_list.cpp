#include "library/ui/frm_list.h"

#include "platform/test_mode.h"

void show_history(const QString& kind)
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("show_history ") + kind);
}

void show_new_covers()
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("show_new_covers"));
}
