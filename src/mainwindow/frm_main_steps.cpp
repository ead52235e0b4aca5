#include "mainwindow/frm_main_steps.h"

#include "app/mod_reg.h"

#include <QLocale>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <limits>

QString registry_number_text(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<float>(value), 'g', 7);
}

std::optional<double> read_registry_number(const QString& key, const QString& name)
{
    const QVariant v = reg_get_value(HKEY_CURRENT_USER, key, name);
    if (!v.isValid())
        return 0.0;
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    bool ok = false;
    double d = QLocale().toDouble(v.toString().trimmed(), &ok);
    if (!ok)
        d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
    // A size or place that no window can have (infinite, or beyond the
    // pixels of a whole number) would overflow the conversion to pixels.
    if (!ok || !std::isfinite(d) || std::abs(d) > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return d;
}
