#pragma once
// Installation records: a machine key holding installed "1" and a version
// text, by which the programs and Freshen's update wizard know what is
// installed and how new it is.

#include <QString>

// Creates record_key (with any missing levels above it) and writes installed
// "1" and version under it.
void write_installation_record(const QString& record_key, const QString& version);
