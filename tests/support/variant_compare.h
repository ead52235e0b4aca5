#pragma once
// Exact comparison of values read from the registry: the same type and the
// same value, so a number 1 and a text "1" differ.

#include <QString>
#include <QVariant>

// Both invalid, or both valid with equal type and value.
bool same(const QVariant& a, const QVariant& b);

// "QString(text)", "int(5)" or "invalid", for failure messages.
QString shown(const QVariant& v);
