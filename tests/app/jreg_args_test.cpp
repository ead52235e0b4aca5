#include "app/jreg_args.h"

#include <gtest/gtest.h>

namespace {

// The dump writes its texts as UTF-8 straight into its output: the bytes
// must be those of quoted() in UTF-8, escapes and all, whatever the text.
TEST(JregArgs, QuotedIntoUtf8IsQuotedInUtf8)
{
    const QString texts[] = {
        QString(),
        "plain",
        " a \"b\" \\c € ",
        QString("nul") + QChar(u'\0') + "in the middle",
        "tab\tline\nreturn\r bell\x07 delete\x7f unit\x1f",
        "Ünïcødé 键 and 𝄞 (outside the basic plane)",
        "\\\\\"\"",
        QString(QChar(0xd834)) + "lone high, lone low" + QChar(0xdd1e),
        "ends in an escape\n",
        "ends in a lone half " + QString(QChar(0xd834)),
    };
    for (const QString& text : texts) {
        QByteArray out = "before ";
        jreg::append_quoted(&out, text);
        EXPECT_EQ(out, "before " + jreg::quoted(text).toUtf8()) << jreg::quoted(text).toStdString();
    }
}

}  // namespace
