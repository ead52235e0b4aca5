/*
 * Resets the shared program and window-run state around each test, and on request writes a small
 * language file and sets the matching language globals.
 */
#include "preferences_ui_fixture.h"

#include "app/language.h"
#include "preferences/ui/window_run.h"
#include "support/program_state.h"

#include <QFile>

void PreferencesUiTest::SetUp()
{
    reset_program_state();
    reset_window_run();
    set_prompter(&prompts);
}

void PreferencesUiTest::TearDown()
{
    reset_window_run();
    reset_program_state();
}

void PreferencesUiTest::use_language(const QStringList& languages, const QString& language)
{
    QByteArray text = "[Language_Count]\r\nCount=" + QByteArray::number(languages.size()) + "\r\n";
    // Sections count from 1: English and German give Count=2, [1] Cover=English and [2]
    // Cover=German.
    for (int i = 0; i < languages.size(); ++i)
        text += "[" + QByteArray::number(i + 1) + "]\r\nCover=" + languages[i].toLatin1() + "\r\n";
    // For an empty list value(0) gives an empty name, where languages[0] would be out of range.
    text += "[" + languages.value(0).toLatin1() +
            "]\r\n"
            "00000=Jacketeer\r\n22010=Version\r\n22011=About\r\n22012=Contact us\r\n"
            "22015=System Information is unavailable at this time\r\n22101=Contents\r\n22800=Options\r\n";
    QFile f(root.program_dir() + "/language.dat");
    // A failed open returns here, before the language globals change.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    user_language = language;
    language_names = languages;
}
