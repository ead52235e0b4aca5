#include "editor/rotate_border_rules.h"

#include "app/value_convert.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace rotate_rules {

int next_total_angle(int total, int step)
{
    int angle = (total + step) % 360;
    if (angle < 0)
        angle += 360;
    return angle;
}

std::optional<double> typed_angle(const QString& text)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    // Digits, one separator and a sign only: no exponents, no "inf" or "nan".
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!form.match(number).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int further_turn(const QString& text, int total)
{
    const std::optional<double> typed = typed_angle(text);
    if (!typed || *typed == total)
        return 0;
    // Both whole numbers, so the remainder is exact.
    return static_cast<int>(std::fmod(convert::round_half_even(*typed) - total, 360.0));
}

double thickness_from_text(const QString& text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = lead.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = m.captured(1).toDouble();
    return std::isfinite(value) ? value : 0;
}

BorderCanvas border_canvas(QSize picture, double thickness)
{
    // Beyond a million pixels every side is refused whatever the picture.
    const double t = std::isfinite(thickness) ? std::clamp(thickness, 0.0, 1e6) : 0.0;
    const int at = convert::rounded(t);
    return {convert::rounded(2 * t + picture.width()), convert::rounded(2 * t + picture.height()), at, at};
}

}  // namespace rotate_rules
