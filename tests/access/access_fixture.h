#pragma once
// A temporary installation for Varevu's request runs: the main program's
// version recorded (so the version gate passes), the request key made, the
// covers folder with its six sub-folders, and a site.ini whose transfer
// limits are short enough for tests. Request values are read and written
// through the registry helpers; the real varevu program is run against it.

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct ProgramRun {
    int exit_code = -1;
    QString stderr_text;
};

// Runs a built program with args and waits for it (30 s at most).
ProgramRun run_program(const QString& program, const QStringList& args);

class VarevuTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Writes site.ini: the installation's settings key, short transfer
    // limits, and the given keys (web hosts, FTP account, switches).
    void write_site(const QMap<QString, QString>& keys);

    std::optional<QString> value(const QString& name) const;
    void set_value(const QString& name, const QString& text);

    // Runs varevu with the request argument (or the given arguments).
    ProgramRun run_varevu(const QStringList& args = {QStringLiteral("jacketeer")});

    // Writes settings.dat enciphered, holding the given plain text.
    void write_settings(const QString& plain_text);

    // Every file below the root except the registry store, relative to it.
    QStringList files_below_root() const;

    TempRoot m_root;
};

// Random bytes of the given size (fixed seed per size).
QByteArray test_bytes(qsizetype size, unsigned seed = 1);

QByteArray read_bytes(const QString& path);
