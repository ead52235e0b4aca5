#pragma once
// The settings record: every preference and usage counter of settings.dat,
// one field per key, named by the key. Loaded once at start, written back at
// exit and when the options dialog is saved; in between every part of the
// program reads and changes the fields directly (one thread).

#include <QDate>
#include <QString>

#include <cstdint>

struct StatsCounters {
    std::int32_t Downloads = 0;
    std::int32_t Downloads_Failed = 0;
    std::int32_t ListUpdate = 0;
    std::int32_t ListUpdate_Failed = 0;
    std::int32_t Uploads = 0;
    std::int32_t Uploads_Failed = 0;
    std::int32_t Sent_To_Printer = 0;

    bool operator==(const StatsCounters&) const = default;
};

struct SettingsRecord {
    // [REGISTRATION]
    bool First_Run = false;
    std::int32_t Times_Run = 0;
    QDate PrevList_Date;
    QString Last_Update;

    // [SETTINGS]
    QString Mode;
    QString Case_Type;
    bool MultiPrint = false;
    bool Downloads = false;
    bool File_Browser = false;
    bool ImgTool = false;
    QString Download_Mode;
    QString Sorting;
    std::int16_t Logging_Level = 0;
    bool Show_Assets = false;
    bool Show_Logging = false;
    bool Show_Preview = false;
    bool Check_Update = false;
    QString Cover_Segment;
    std::int16_t List_Frequency = 0;
    bool CutLines = false;
    bool FoldLines = false;
    std::int16_t Jpeg_Quality = 0;
    std::int16_t Options_Tab = 0;
    bool Delete_Covers = false;
    QString Search_Mode;
    QString Search_Type;
    bool Use_Default_Path = false;
    QString Covers_Path;
    bool Use_Server1 = false;
    bool Use_Server2 = false;
    bool Use_Server3 = false;
    QString Server3_Path;

    // [COVERS_NEEDED]
    bool CN_Exact_Match = false;
    bool CN_Load = false;

    // [PRINTER]
    bool CMD_Close_Print_Success = false;
    bool Save_Printer = false;
    bool No_8x11_Nag = false;
    std::int16_t Print_Copies = 0;
    std::int16_t Paper_Size = 0;
    QString Selected_Printer;
    QString Quality;

    // [TEMPLATE]
    QString Disc_Template;
    QString DVD_Template;
    QString Inlay_Template;
    QString Jewel_Template;
    QString MiniDisc_Jewel_Template;
    QString VHS_Template;
    QString ZipDisc_Template;
    QString Disc_Paper;
    QString DVD_Paper;
    QString Inlay_Paper;
    QString Jewel_Paper;
    QString MiniDisc_Jewel_Paper;
    QString VHS_Paper;
    QString ZipDisc_Paper;
    bool Show_A3 = false;
    bool Show_A4 = false;
    bool Show_A5 = false;
    bool Show_Legal = false;
    bool Show_Letter = false;

    // [Languages] (the per-language flags live in cover_filters)
    bool English = false;
    bool Filter_Languages = false;

    // [FTP_INFORMATION]
    QString FTP_Host;
    QString FTP_Username;
    QString FTP_Password;
    QString FTP_Path;
    QString FTP_Prefix;
    bool Roaming_User = false;

    // [SHELL_EXTENSIONS]
    std::int16_t Shell_Tab = 0;
    bool EXT_Open = false;
    bool EXT_Print = false;
    bool Default_APP = false;

    bool operator==(const SettingsRecord&) const = default;
};

// The one record of the program. Zero values until the first load.
extern SettingsRecord settings;

// Paper_Size as the last load read it; the writer writes this value, so a
// paper code the printing code puts into the field never reaches the file.
extern std::int16_t saved_paper_size;

// Events not yet reported to the maker's server ([STATS]) and the running
// totals that nothing clears ([TOTAL_STATS]).
extern StatsCounters pending_stats;
extern StatsCounters total_stats;
