#pragma once
// The scanner seam: the devices there are, and a scan with one of them,
// giving one picture, or one per page while a document feeder holds pages.
// The program's own is the SANE one (sane_twain.h); tests install a
// scripted one. Failures come back as text, never as an exception.

#include <QImage>
#include <QList>
#include <QString>

namespace scan {

struct ScanDevice {
    QString name;         // what a scan is asked of ("test:0")
    QString description;  // maker, model and kind, for the chooser
};

struct ScanOutcome {
    QList<QImage> images;    // in the order scanned
    QString error;           // empty when the scan went through
    bool no_device = false;  // there was no scanner to ask
};

class Twain {
public:
    virtual ~Twain() = default;
    // The devices the system offers; error receives the reason when they
    // could not be asked for.
    virtual QList<ScanDevice> devices(QString* error) = 0;
    // Scans with the named device (empty: the first one there is). Blocks
    // until done: it may run on a worker thread, one scan at a time.
    virtual ScanOutcome acquire(const QString& device) = 0;
};

// The scanner seam in use: the SANE one until another is installed.
Twain& twain();
// nullptr goes back to the SANE one.
void set_twain(Twain* t);

// Devices and outcomes a test chose: acquire hands out the queued outcomes
// in turn (with none left: no images, no error) and notes each device asked.
class ScriptedTwain : public Twain {
public:
    QList<ScanDevice> device_list;
    QString devices_error;
    QList<ScanOutcome> outcomes;
    QStringList asked;

    QList<ScanDevice> devices(QString* error) override;
    ScanOutcome acquire(const QString& device) override;
};

}  // namespace scan
