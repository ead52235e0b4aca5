#include "editor/resize_rules.h"

#include "app/value_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace resize_rules {

std::optional<double> read_number(const QString& text)
{
    bool ok = false;
    // QString::toDouble reads the C locale's form and allows blanks around.
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

bool ends_in_digit(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar last = text.back();
    return last >= QLatin1Char('0') && last <= QLatin1Char('9');
}

// A computed side as the box shows it: whole, no exponent.
QString side_text(double value)
{
    return QString::number(value, 'f', 0);
}

// One side of OK's size: no number keeps the current side; below 1 it is
// 1. A side over the cap is handed on as asked (held to the int range), so
// that the resize refuses it and says so: holding that side alone would
// resample the other one out of proportion.
int held_side(std::optional<double> wanted, int current)
{
    if (!wanted)
        return current;
    if (*wanted < 1)
        return 1;
    return static_cast<int>(std::min(*wanted, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

BoxChange leading_box_changed(const QString& text, Lead lead, bool keep_ratio, double size_ratio)
{
    BoxChange change{text, std::nullopt};
    // Each dropped character changes the text, and the change runs again on
    // the shorter text: the loop is that repetition.
    while (!change.text.isEmpty()) {
        if (ends_in_digit(change.text)) {
            if (change.text.size() < 2 || !keep_ratio)
                return change;
            if (const std::optional<double> value = read_number(change.text)) {
                const double whole = std::floor(*value);
                change.partner =
                    side_text(lead == Lead::height ? std::floor(size_ratio * whole) : std::floor(whole / size_ratio));
                return change;
            }
        }
        change.text.chop(1);
    }
    return change;
}

SpinStep spin_moved(int position, const QString& percent_text)
{
    SpinStep step{std::nullopt, position};
    if (position == spin_rest)
        return step;
    const std::optional<double> value = read_number(percent_text);
    if (!value)
        return step;
    const double p = std::floor(*value);
    if (position == spin_down && p > spin_min_percent) {
        step.percent = side_text(p - 1);
        step.position = spin_rest;
    } else if (position == spin_up && p < spin_max_percent) {
        step.percent = side_text(p + 1);
        step.position = spin_rest;
    }
    return step;
}

QSize ok_size(Mode mode, const QString& percent_text, const QString& width_text, const QString& height_text,
              QSize current)
{
    std::optional<double> w;
    std::optional<double> h;
    if (mode == Mode::percent) {
        if (const std::optional<double> value = read_number(percent_text)) {
            const double p = std::floor(*value);
            w = convert::round_half_even(p * current.width() / 100);
            h = convert::round_half_even(p * current.height() / 100);
        }
    } else {
        if (const std::optional<double> value = read_number(width_text))
            w = std::floor(*value);
        if (const std::optional<double> value = read_number(height_text))
            h = std::floor(*value);
    }
    return {held_side(w, current.width()), held_side(h, current.height())};
}

const QStringList& method_names()
{
    static const QStringList names = {
        QStringLiteral("Bi-Linear"),       QStringLiteral("Bi-Cubic"),        QStringLiteral("Simple"),
        QStringLiteral("Decimate"),        QStringLiteral("Default"),         QStringLiteral("Box Filter"),
        QStringLiteral("Triangle Filter"), QStringLiteral("Hamming Filter"),  QStringLiteral("Triangle Filter"),
        QStringLiteral("Gaussian Filter"), QStringLiteral("Bell Filter"),     QStringLiteral("B-Spline Filter"),
        QStringLiteral("Cubic1 Filter"),   QStringLiteral("Cubic2 Filter"),   QStringLiteral("Triangle Filter"),
        QStringLiteral("Lanczos3 Filter"), QStringLiteral("Mitchell Filter"), QStringLiteral("Sinc Filter"),
        QStringLiteral("Hermite Filter"),  QStringLiteral("Triangle Filter"), QStringLiteral("Hanning Filter"),
        QStringLiteral("Catrom Filter"),
    };
    return names;
}

int method_number(int position)
{
    if (position < 0 || position >= method_names().size())
        return opening_method;
    return position;
}

}  // namespace resize_rules
