#include "library/ui/catalogue_update.h"

#include "platform/test_mode.h"

void update_cover_list()
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("update_cover_list"));
}

void cover_list_retrieved() {}

void check_up2date(bool&)
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("check_up2date"));
}
