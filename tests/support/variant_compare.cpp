/*
 * Compares variants strictly and prints them with their type; QVariant's own == converts between
 * number types, so int 5 equals double 5.0 there.
 */
#include "support/variant_compare.h"

bool same(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || (a.typeId() == b.typeId() && a == b);
}

QString shown(const QVariant& v)
{
    return v.isValid() ? QString("%1(%2)").arg(v.typeName(), v.toString()) : QString("invalid");
}
