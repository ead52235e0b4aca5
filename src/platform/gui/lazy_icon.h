#pragma once

#include <QIcon>

#include <functional>

// An icon whose pixmaps are made at the first use that needs them, so that
// building a window reads no picture it may never draw. `key` names the
// kind of icon to Qt's icon cache.
QIcon lazy_icon(std::function<QIcon()> make, const QString& key);
