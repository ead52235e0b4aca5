#pragma once

#include <QIcon>

#include <functional>

// An icon whose pixmaps are made at the first use that needs them, so that
// building a window reads no picture it may never draw. `key` names the
// kind of icon to Qt's icon cache. is_null, when given, answers whether the
// icon will be empty without making it (Qt asks that of every icon a
// window is given, long before anything is drawn).
QIcon lazy_icon(std::function<QIcon()> make, const QString& key, std::function<bool()> is_null = {});
