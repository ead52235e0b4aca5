#include "platform/ini_reader.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The English texts of the About, contents, integration and options windows
// as the shipped file gives them: every key a window names is there, frame
// captions keep their surrounding blanks, and a literal "&" is doubled.
TEST(ShippedPreferenceTexts, WindowsFindTheirTextsAsWritten)
{
    const QString path = QStringLiteral(JK_SOURCE_DIR "/data/language.dat");
    const ini::IniText file = ini::IniText::from_file(path);
    const QStringList keys = {
        "22001", "22003", "22004", "22010", "22011", "22012", "22015", "22101", "22401", "22402", "22403", "22404",
        "22406", "22407", "22408", "22409", "22410", "22411", "22412", "22800", "22801", "22802", "22803", "22804",
        "22805", "22806", "22807", "22808", "22810", "22811", "22812", "22813", "22814", "22815", "22816", "22817",
        "22818", "22820", "22821", "22822", "22823", "22824", "22830", "22831", "22832", "22840", "22841", "22850",
        "22851", "22852", "22853", "22854", "22855", "22860", "22861", "22862", "22863", "22870", "22880", "22881",
        "22882", "22883", "22884", "22890", "22891", "22892", "22893", "22894",
    };
    for (const QString& key : keys)
        EXPECT_FALSE(file.value("English", key).trimmed().isEmpty()) << key.toStdString();

    const struct {
        const char* key;
        const char* text;
    } exact[] = {
        {"22810", " Modules Loaded at Start "},
        {"22820", " Other Settings "},
        {"22880", " Web Hosts "},
        {"22894", "&Save && Exit"},
        {"22012", "Contact Information"},
        {"22015", "System Information Is Unavailable At This Time"},
    };
    for (const auto& e : exact)
        EXPECT_EQ(file.value("English", e.key), QString::fromLatin1(e.text)) << e.key;

    // Written as the rest of the file: CR LF line ends only.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
}

}  // namespace
