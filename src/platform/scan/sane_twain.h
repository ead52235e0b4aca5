#pragma once
// The scanner seam on SANE: each call initialises the library, does its
// work and closes it again, under one lock for the process. A scan opens
// the device, sets the options it is given where the device has them
// (others are passed over), and reads every frame of a page: grey (1, 8 or
// 16 bits), RGB in one frame or in three. While the "source" option names
// a document feeder, pages are scanned until the feeder reports it is
// empty; otherwise one page.

#include "platform/scan/twain.h"

namespace scan {

struct ScanOption {
    QString name;   // the option's name ("mode", "resolution", "source")
    QString value;  // as scanimage takes it: "Color", "75", "yes"
};

// Colour scans: the options the program scans with.
QList<ScanOption> default_scan_options();

// The largest picture a scan may give, in bytes of its decoded pixels.
inline constexpr qint64 k_scan_picture_max_bytes = qint64(256) << 20;

class SaneTwain final : public Twain {
public:
    explicit SaneTwain(QList<ScanOption> options = default_scan_options());

    QList<ScanDevice> devices(QString* error) override;
    ScanOutcome acquire(const QString& device) override;

private:
    QList<ScanOption> m_options;
};

}  // namespace scan
