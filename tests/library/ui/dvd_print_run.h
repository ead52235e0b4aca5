#pragma once
// What the end-to-end runs that fetch and print DVD covers share: more
// English titles in the installation's DVD catalogue, saved settings that
// print DVD full covers on the "Test PDF" printer without asking, and the
// language texts their log lines show; and the settings of a DVD cover put
// together from pictures on the disk.

#include "app/language.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/program_e2e.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Lists the server names ("Night_Train") as English DVD titles right after
// "The Long Road" of the fixture catalogue.
inline void add_dvd_titles(const Installation& inst, const QStringList& server_names)
{
    const QString list_file = inst.program_dir() + "/cover_list.dat";
    QByteArray added = "The_Long_Road_full.jpg\r\n";
    for (const QString& name : server_names)
        added += (name + "_full.jpg\r\n").toUtf8();
    QByteArray list = read_bytes(list_file);
    list.replace("The_Long_Road_full.jpg\r\n", added);
    write_bytes(list_file, list);
}

// The settings file of the installation with a DVD full cover of a 1 or 2
// disc case, the Download Module on or off and no file browser; the
// settings stay loaded.
inline void save_dvd_cover_settings(bool downloads)
{
    load_settings();
    settings.Mode = cover_mode::dvd_full_cover;
    settings.Case_Type = case_size::one_or_two;
    settings.Download_Mode = QStringLiteral("DVD");
    settings.Downloads = downloads;
    settings.File_Browser = false;
    save_settings();
}

// English texts, and the settings file of save_dvd_cover_settings with
// every log line; the settings stay loaded.
inline void save_english_dvd_cover_settings(bool downloads)
{
    user_language = QStringLiteral("English");
    save_dvd_cover_settings(downloads);
    settings.Logging_Level = 3;
    save_settings();
}

// The settings file of the installation: DVD full covers in a single case
// on legal paper, printed on the saved "Test PDF" printer (no printer
// dialog), one copy, every log line. The settings in memory stay as they
// were.
inline void save_dvd_pdf_settings()
{
    const SettingsRecord saved = settings;
    load_settings();
    settings.Mode = cover_mode::dvd_full_cover;
    settings.Case_Type = case_size::one_or_two;
    settings.Download_Mode = QStringLiteral("DVD");
    settings.Save_Printer = true;
    settings.Selected_Printer = QStringLiteral("Test PDF");
    settings.Quality = QStringLiteral("150");
    settings.Print_Copies = 1;
    settings.Logging_Level = 3;
    settings.DVD_Template = QStringLiteral("Alpha Single DVD Case [Legal]");
    settings.DVD_Paper = QStringLiteral("8 1/2 x 14");
    save_settings();
    settings = saved;
}

// The settings file of the installation with another media type and cover
// type. The settings in memory stay as they were.
inline void save_media_and_cover_type(const QString& media, const QString& mode)
{
    const SettingsRecord saved = settings;
    load_settings();
    settings.Download_Mode = media;
    settings.Mode = mode;
    save_settings();
    settings = saved;
}

// The program with a DVD full cover put together from pictures on the disk
// (no Download Module), English texts and every log line.
class DiskDvdCoverEndToEnd : public ProgramEndToEnd {
protected:
    using ProgramEndToEnd::ProgramEndToEnd;

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        save_english_dvd_cover_settings(/*downloads=*/false);
    }

    // A file of that name in the test's folder.
    QString path(const QString& name) const { return inst->root() + "/" + name; }
};

// The answers a "/p" print takes when its start asks nothing more: the
// start-up's note on the cover languages, the confirmation of the job,
// then its summary.
inline const QStringList k_command_line_print_answers = {"message: OK", "message: OK", "message: OK"};

// The text of a language key in the language file the tests' process reads.
inline QString text(const char* key)
{
    return get_text(QString::fromLatin1(key));
}
