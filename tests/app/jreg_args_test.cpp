#include "app/jreg_args.h"

#include <gtest/gtest.h>

namespace {

// The dump writes stored texts from their bytes straight into its output:
// the bytes must be those of quoted() over the text the bytes read as,
// escapes and all, whether the bytes are UTF-8 or not.
TEST(JregArgs, QuotedFromUtf8IsQuotedOfTheText)
{
    const QString texts[] = {
        QString(),
        "plain",
        " a \"b\" \\c € ",
        QString("nul") + QChar(u'\0') + "in the middle",
        "tab\tline\nreturn\r bell\x07 delete\x7f unit\x1f",
        "Ünïcødé 键 and 𝄞 (outside the basic plane)",
        "\\\\\"\"",
        "ends in an escape\n",
    };
    QList<QByteArray> inputs;
    for (const QString& text : texts)
        inputs << text.toUtf8();
    // No UTF-8: a lone continuation byte, a cut sequence, an encoded
    // surrogate, an overlong form, bytes that never occur.
    inputs << QByteArray("a\x80"
                         "b")
           << QByteArray("cut \xe2\x82") << QByteArray("\xed\xa0\x80 half") << QByteArray("\xc0\xaf over")
           << QByteArray("\xff\xfe\n");
    for (const QByteArray& bytes : inputs) {
        QByteArray out = "before ";
        jreg::append_quoted_utf8(&out, bytes);
        EXPECT_EQ(out, "before " + jreg::quoted(QString::fromUtf8(bytes)).toUtf8()) << bytes.toHex().toStdString();
    }
}

}  // namespace
