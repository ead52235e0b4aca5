// Test main of the font tests: headless Qt over a fontconfig set-up that
// offers only the DejaVu fonts, so the font list, its heights and the
// drawn text are the same on every machine. Being this program's own main,
// it keeps the shared test main (and every other test program) out of it.

#include "support/private_fonts.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the program ends: the fonts and fontconfig's cache.
    const PrivateFonts fonts;
    if (!fonts.ok()) {
        std::fprintf(stderr, "The DejaVu fonts of fonts-dejavu-core could not be set up.\n");
        return 1;
    }
    qputenv("FONTCONFIG_FILE", fonts.conf_path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
