#include "library/ui/print_lists.h"

#include "platform/test_mode.h"

void save_print_list(bool save_as)
{
    test_mode::log(QStringLiteral("service"), save_as ? QStringLiteral("save_print_list as")
                                                      : QStringLiteral("save_print_list"));
}

void read_print_list()
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("read_print_list"));
}
