#pragma once
// jreg's command line and value texts, apart from the program so that tests
// and the fuzzer reach them: the options, the hexadecimal bytes of "set" and
// the quoted texts of "dump".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace jreg {

struct Args {
    QStringList positional;
    std::optional<int> type;
    bool help = false;
};

// The arguments (all[0] is the program) with the options before "--":
// --help, -h, --type N, --type=N (N a number from 0). std::nullopt with a
// reason in error for an unknown option or a bad type.
std::optional<Args> parse_args(const QStringList& all, QString* error);

// Bytes as "01,ab,..."; parse_hex reads that form, "01ab" and "01 ab" back,
// std::nullopt for anything else.
QString hex_text(const QByteArray& bytes);
std::optional<QByteArray> parse_hex(QString text);

// A text in double quotes with its backslashes, quotes and control
// characters escaped, so one value stays on one line.
QString quoted(const QString& text);

// quoted(QString::fromUtf8(utf8)).toUtf8() appended to out, made from the
// bytes directly when they are valid UTF-8: for a dump of many values.
void append_quoted_utf8(QByteArray* out, QByteArrayView utf8);

}  // namespace jreg
