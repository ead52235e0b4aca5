#pragma once
// What Freshen's wizard runs, without its window: the update list fetched
// and read, the choice list, the downloads one after the other and the
// installation. The window shows what it reports and passes on the user's
// clicks; a test drives it the same way.

#include "freshen/update_table.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace freshen {

struct scan_flags;

class wizard_engine : public QObject {
public:
    explicit wizard_engine(QObject* parent = nullptr);
    ~wizard_engine() override;
    wizard_engine(const wizard_engine&) = delete;
    wizard_engine& operator=(const wizard_engine&) = delete;

    // Status texts for the status bar's first panel.
    std::function<void(const QString&)> on_status;
    // A package's download started: its product, file and listed size.
    std::function<void(const QString& app, const QString& pkg, qint64 kb)> on_download_started;
    // The bytes of the current package so far, after each received block.
    std::function<void(qint64 bytes)> on_progress;
    // The downloads and the installation are over; relaunch when a new
    // Freshen waits for the updater (the program then ends).
    std::function<void(bool relaunch)> on_finished;

    // False when the shared site.ini names no public key for the update
    // list: then nothing is fetched, nothing is offered and nothing is
    // installed, since no list could be verified.
    static bool updates_verifiable();

    // Starts fetching the update list in the background.
    void fetch_list();
    // True while the list is still loading.
    bool list_busy() const;
    // Reads the loaded list into the table; false (with its status text
    // given) when it could not be had or verified.
    bool read_list();

    // Builds the choice list for the products found: the rows offered, in
    // table order, with their texts. Empty: nothing to offer (the status
    // text is given).
    struct offer {
        int row;
        QString text;
    };
    std::vector<offer> build_choice_list(const scan_flags& found);
    // A tick of the choice list's row changed.
    void set_checked(int row, bool on);

    // Sums the ticked rows and starts their downloads.
    void start_downloads();
    // Bytes of the current package so far, the kilobytes of the packages
    // finished, and the sum of the ticked rows.
    qint64 received_bytes() const;
    qint64 done_kb() const;
    qint64 total_kb() const;

    // Stops every transfer in progress (the list, its signature, a
    // package) and waits for them; a package's partial file is removed.
    // Returns within about a second, whatever the servers do.
    void cancel();

    const update_table& table() const { return m_table; }

private:
    struct state;
    void start_next_download();
    void download_finished();
    void fail_current(const QString& reason = {});
    void finish();

    update_table m_table;
    std::unique_ptr<state> m_state;
};

}  // namespace freshen
