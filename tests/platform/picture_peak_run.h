#pragma once
// Runs picture_peak (picture_peak_main.cpp) on a file: how far the reading
// process's resident memory rose while it read, in bytes (-1 when it did not
// say), and its outcome line ("read: W x H" or "refused: why").

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

inline qint64 resident_rise_reading(const QString& path, QString& outcome)
{
    QProcess process;
    // Under AddressSanitizer a freed block waits, resident, in its
    // quarantine: the reading process gives freed blocks back at once, so
    // that bytes let go are not counted as held.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList asan_options = env.value(QStringLiteral("ASAN_OPTIONS")).split(':', Qt::SkipEmptyParts);
    asan_options << QStringLiteral("quarantine_size_mb=0");
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan_options.join(':'));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PICTURE_PEAK_PATH), {path});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    qint64 grown = -1;
    for (const QString& line :
         QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("grown: ")))
            grown = line.mid(7).toLongLong();
        else if (!line.startsWith(QLatin1String("largest: ")))
            outcome = line;
    }
    return grown;
}
