/*
 * Converts QVariant values to the two stored forms, text and 32-bit number, and passes reads,
 * writes and deletes to one process-wide registry store. A write goes through
 * reg_set_value_status, which picks the conversion by type and hands back a plain status;
 * reg_set_value adds the log lines on failure. The reads all go through reg_get_value_status, and
 * the other read functions only reshape its answer. No state is kept here between calls, so the
 * key must already exist in the store before a value is written under it.
 */
#include "app/mod_reg.h"

#include "app/log.h"
#include "app/value_convert.h"
#include "platform/test_mode.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace {

registry::Store& store()
{
    return registry::Store::global();
}

registry::Root as_root(std::uint32_t root)
{
    // The store answers an unknown number with its own status.
    return static_cast<registry::Root>(root);
}

// Rounds first and checks the range afterwards, so the limits apply to the number that would be
// stored: 2147483647.4 becomes 2147483647 and passes, 2147483647.5 becomes 2147483648 and is
// refused. A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
std::optional<qint32> in_range(double v)
{
    // A NaN compares false with both limits below and would reach the cast, whose result is then
    // undefined.
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = convert::round_half_even(v);
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

// The value as a 32-bit number, as the classic conversion made it: a
// Boolean True is -1, a text is read as a number in the user's locale (or
// with "." as decimal point), anything else does not convert.
std::optional<qint32> to_number(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // These types cannot exceed 32 signed bits, so no range check is needed.
        return qint32(value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong: {
        // Widened before the check, so an unsigned 4294967295 is refused and does not wrap to -1.
        const qint64 v = value.toLongLong();
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return qint32(v);
    }
    case QMetaType::ULongLong: {
        // Compared as unsigned, so the upper limit alone is enough.
        const quint64 v = value.toULongLong();
        if (v > quint64(std::numeric_limits<qint32>::max()))
            return std::nullopt;
        return qint32(v);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return in_range(value.toDouble());
    case QMetaType::QString: {
        std::int32_t v = 0;
        const QString text = value.toString();
        // The user's locale is tried first and wins where both readings would succeed.
        if (convert::to_int32(text, v) || convert::to_int32(text, v, QLocale::c()))
            return v;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The value as text the way the classic conversion wrote it: Booleans as
// "True" and "False", nothing as the empty text.
QString to_text(const QVariant& value)
{
    // Handled apart because QVariant itself would write a Boolean in lower case, "true" or
    // "false".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

}  // namespace

namespace {

QString status_reason(int status)
{
    switch (status) {
    case registry::not_found:
        return QStringLiteral("the key does not exist");
    case registry::invalid_root:
        return QStringLiteral("no such root");
    case registry::invalid_data:
        return QStringLiteral("the value does not fit its type");
    case registry::invalid_name:
        return QStringLiteral("the name is not valid");
    case registry::store_failed:
        return QStringLiteral("the store could not be written");
    // Callers can pass in a status of their own, so an unlisted one is still reported, by its
    // number.
    default:
        return QStringLiteral("status ") + QString::number(status);
    }
}

QString where(std::uint32_t root, const QString& key)
{
    return registry::root_name(as_root(root)) + QLatin1Char('\\') + key;
}

void report(const QString& line)
{
    add_log(line, 1);
    test_mode::log(QStringLiteral("registry"), line);
}

}  // namespace

void reg_report_write_failure(std::uint32_t root, const QString& key, const QString& name, int status)
{
    report(QStringLiteral("Could not write the registry value \"") + name + QStringLiteral("\" under ") +
           where(root, key) + QStringLiteral(": ") + status_reason(status));
}

bool reg_create_key(std::uint32_t root, const QString& key)
{
    const int status = store().create_key(as_root(root), key);
    if (status == registry::ok)
        return true;
    report(QStringLiteral("Could not make the registry key ") + where(root, key) + QStringLiteral(": ") +
           status_reason(status));
    return false;
}

int reg_set_value_status(std::uint32_t root, const QString& key, const QString& name, const QVariant& value, int type)
{
    if (type == REG_SZ)
        return store().set_value(as_root(root), key, name, registry::type_text, to_text(value));
    if (type == REG_DWORD) {
        // When the conversion fails, control drops out of both ifs to the shared invalid_data
        // below, and the store is never called.
        if (const auto number = to_number(value))
            return store().set_value(as_root(root), key, name, registry::type_number, QVariant(int(*number)));
    }
    // A number that does not convert, or any other type: nothing is written.
    return registry::invalid_data;
}

bool reg_set_value(std::uint32_t root, const QString& key, const QString& name, const QVariant& value, int type)
{
    const int status = reg_set_value_status(root, key, name, value, type);
    if (status == registry::ok)
        return true;
    reg_report_write_failure(root, key, name, status);
    return false;
}

int reg_get_value_status(std::uint32_t root, const QString& key, const QString& name, QVariant& out)
{
    int type = 0;
    QVariant data;
    // Read into locals, so that out changes only after both the status and the type have been
    // accepted.
    const int status = store().query_value(as_root(root), key, name, &type, &data);
    if (status != registry::ok)
        return status;
    if (type != registry::type_text && type != registry::type_number)
        return -1;
    out = data;
    return 0;
}

RegRead reg_read_value(std::uint32_t root, const QString& key, const QString& name, QVariant& out)
{
    switch (reg_get_value_status(root, key, name, out)) {
    case 0:
    // Counted as found, so that a caller who fills in absent values does not overwrite one of
    // another type. Since out is left alone here, found by itself does not prove that out was
    // filled.
    case -1:  // there, of a type the helpers do not read
        return RegRead::found;
    case registry::not_found:
        return RegRead::absent;
    default:
        return RegRead::failed;
    }
}

QVariant reg_get_value(std::uint32_t root, const QString& key, const QString& name)
{
    QVariant value;
    // The status is dropped: a missing value, another type and a store failure all come back as
    // the same invalid QVariant. A caller that must tell them apart needs reg_read_value.
    reg_get_value_status(root, key, name, value);
    return value;
}

QString reg_get_text(std::uint32_t root, const QString& key, const QString& name)
{
    // A stored number 43 gives "43"; an invalid QVariant gives the empty text, so a missing value
    // and an empty one look alike here.
    return reg_get_value(root, key, name).toString();
}

void reg_delete_value(std::uint32_t root, const QString& key, const QString& name)
{
    store().delete_value(as_root(root), key, name);
}

void reg_delete_key_tree(std::uint32_t root, const QString& key)
{
    store().delete_key_tree(as_root(root), key);
}
