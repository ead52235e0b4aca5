#pragma once
// A temporary installation for Varevu's request runs: the main program's
// version recorded (so the version gate passes), the request key made, the
// covers folder with its six sub-folders, and a site.ini whose transfer
// limits are short enough for tests. Request values are read and written
// through the registry helpers; the real varevu program is run against it.

#include "support/file_contents.h"
#include "support/program_run.h"
#include "support/site_files.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Made-up cover contents that begin like a JPEG file, as a cover download
// must; the rest is test_bytes.
QByteArray cover_bytes(qsizetype size, unsigned seed = 1);

class VarevuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // site.ini with the given keys (support/site_files.h).
    void write_site(const QMap<QString, QString>& keys) { ::write_site(m_root, keys); }

    std::optional<QString> value(const QString& name) const;
    void set_value(const QString& name, const QString& text);

    // Runs varevu with the request argument (or the given arguments).
    ProgramRun run_varevu(const QStringList& args = {QStringLiteral("jacketeer")});


    // Every file below the root except the registry store, relative to it.
    QStringList files_below_root() const;

    TempRoot m_root;
};
