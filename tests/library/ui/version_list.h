#pragma once
// Where the version list the start's check fetches stands on the update
// server the tests start.

#include <QString>

inline const QString k_version_list_path = QStringLiteral("/content/freshen2/UpdateList/versions.txt");
