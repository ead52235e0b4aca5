#pragma once
// How a failing check shows Qt's strings and byte arrays: as quoted text
// ("Night Train", { "a", "b" }) instead of gtest's fallback, which takes a
// QString for a container of QChar and prints each as "2-byte object
// <73-00>". gtest finds PrintTo by argument-dependent lookup, so these sit
// in the namespace of Qt's types (the global one) and must be declared in
// every file that compiles a comparison: the test programs' precompiled
// header holds it (cmake/sources.cmake), or without precompiled headers
// tests/support/CMakeLists.txt forces it into every test file.

#include <gtest/gtest-printers.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <iosfwd>
#include <string>

// The text as UTF-8 in double quotes; a quote, a backslash, and the control
// characters are escaped as in C ("\r\n", "\x1b").
void PrintTo(const QString& text, std::ostream* os);
// { "a", "b" }; {} when empty.
void PrintTo(const QStringList& list, std::ostream* os);
// The bytes in double quotes, printable ASCII as it is and every other byte
// escaped ("\r\n", "\x00", "\xe9"). Of more than 256 bytes (a whole picture
// file) only the first 256 are quoted, followed by "... (48213 bytes)".
void PrintTo(const QByteArray& bytes, std::ostream* os);

// A string literal compared with a QString or a QByteArray shows as its text
// too: gtest prints a char pointer as an address unless the other side is a
// std::string, for want of knowing that the pointer ends in a NUL.
namespace qt_print {
struct CStringAsText {
    static std::string Format(const char* value) { return ::testing::PrintToString(value); }
};
}  // namespace qt_print

namespace testing::internal {
template <>
class FormatForComparison<const char*, QString> : public qt_print::CStringAsText {
};
template <>
class FormatForComparison<char*, QString> : public qt_print::CStringAsText {
};
template <>
class FormatForComparison<const char*, QByteArray> : public qt_print::CStringAsText {
};
template <>
class FormatForComparison<char*, QByteArray> : public qt_print::CStringAsText {
};
}  // namespace testing::internal
