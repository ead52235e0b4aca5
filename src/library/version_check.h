#pragma once
// The version check of a start: the gate on Varevu's version, then one GET
// of the server's version list, which tmr_update (1000 ms) waits for; the
// answer goes through version_answer_records and offer_newer_version
// (library/version_list.h). The request runs beside the window, sent once
// the start-up has let go of its road (app/start_phase.h), and the check
// judges only its own answer.

#include "library/version_list.h"
#include "net/async_get.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

// The list's address on update_server (a bare host gets "http://"): its
// path followed by "/content/freshen2/UpdateList/versions.txt". An invalid
// QUrl when update_server is empty or not an http(s) address.
QUrl version_list_url(const QString& update_server);

class VersionCheck : public QObject {
    Q_OBJECT
public:
    // show_message shows the gate's message (an OK box).
    VersionCheck(VersionCheckSteps steps, std::function<void(const QString&)> show_message);

    // Once per start: the gate, then (Check_Update on) the request and the
    // timer, or (off) "21001" in the status bar. Sets startup_done unless
    // the gate stops the check. While the companions started at this start
    // still record themselves, the gate waits for them on the event loop
    // (after_registrations, app/installation_check.h; its looks noted in
    // the test log as "version-gate: ...").
    void check_for_updates();
    // True from the request until tmr_update has read its answer.
    bool waiting() const { return m_timer.isActive(); }
    // True while the request waits for the start-up's road to end.
    bool request_waiting() const { return m_request_waiting; }

private:
    // The gate and the request, once the companions have recorded
    // themselves.
    void check_now();
    // The GET of the list at url and tmr_update.
    void request(const QUrl& url);
    void tick();

    VersionCheckSteps m_steps;
    std::function<void(const QString&)> m_show_message;
    net::AsyncGet m_get;
    QTimer m_timer;  // tmr_update
    bool m_deferred = false;
    bool m_request_waiting = false;
};
