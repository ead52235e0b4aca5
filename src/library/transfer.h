#pragma once
// The one transfer through Varevu: the catalogue, a cover (the user's own
// download or a job's row), a cover upload, or the roaming wanted list's
// fetch or send. Widget-free; one per program (transfer()).
//
// Varevu has one request slot: a set of values under the current user's
// Varevu key. Only this object writes a request there, starts the Varevu
// that answers it, polls the answer (the one poll, once a second), takes
// the answer and hands it, typed, to whoever asked, and ends what it
// started. Whoever asks gives the request record (what is asked for, the
// files it brings, the media and cover type it was asked in, the window or
// job row that asked) and the function the answer goes to; nothing of the
// request is read back from shared variables when the answer comes.
//
// What a command does while something runs
// -----------------------------------------
// Running states: C the catalogue update; S a single cover download; J a job
// that fetches catalogue covers (Multi-Download, Multi-Print of catalogue
// covers, "/p" of such a list); U a single upload; MU a Multi-Upload; R the
// roaming wanted list's fetch or send. (A Multi-Print of local files runs in
// one pass inside one call: nothing can be given meanwhile; it is only ever
// asked for while something else runs, see Print All.)
//
// Outcomes: ahead (the command does what it always does and what runs is
// not touched), queued (it waits and then acts by itself), refused (nothing
// changes; the status bar and the log say "RUNNING: WHAT after it"),
// cancelled (what runs stops, its Varevu ended and its request values gone;
// a single transfer says so in the status bar and the log, a job shows its
// summary box headed by why it stopped).
//
//   command                                  C        S         J          U        MU         R
//   Cover Templates: cover type, template    ahead    refused   refused    ahead    refused    ahead
//   the media type box                       ahead    refused   refused    ahead    refused    ahead
//   Download Module / File Browser on, off   ahead    refused(5) refused   ahead    refused    ahead
//   a batch mode on                          ahead    refused(5) refused   ahead    refused    ahead
//   the job's own batch mode off             -        -         cancelled  -        cancelled  -
//   another batch mode off                   ahead    refused   refused    ahead    refused    ahead
//   View > Image Tool on                     ahead    refused(5) refused   ahead    refused    ahead
//   Tools > Options, Save & Exit             as the switches it makes, each as its row above; one
//                                            refused refuses the whole save before anything is
//                                            stored (the dialog says why); the job's own batch
//                                            mode unticked cancels the job, then the save goes on
//   the side pane's button, Download Module  queued   cancelled refused    refused  refused    refused
//   the side pane's button, a batch mode     ahead    ahead     refused    ahead    refused    ahead
//   removing multi rows (double click)       ahead    ahead     refused    ahead    refused    ahead
//   File > Open (a list or a picture)        ahead    ahead     refused    ahead    refused    ahead
//   File > Save, Save As                     ahead    ahead     ahead      ahead    ahead      ahead
//   Compare with Load Matches                ahead    ahead     refused    ahead    refused    ahead
//   File > Print of a cover                  ahead    ahead     -          ahead    -          ahead
//   Print All, Download All, Upload All      queued(1) refused  refused    refused  refused    refused
//   File > Get Updated List                  refused  refused   refused    refused  refused    refused
//   Help > Freshen (every window agreed)     cancelled cancelled cancelled cancelled cancelled cancelled
//   closing a cover window                   ahead    ahead(2)  ahead(2)   ahead    ahead      ahead
//   closing the multi window                 ahead    ahead     cancelled  ahead    cancelled  ahead
//   closing the wanted window                ahead    ahead     ahead(3)   ahead    ahead      ahead(4)
//   File > Exit, the close box               cancelled cancelled cancelled cancelled cancelled cancelled
//   a kill of the program                    its Varevu ends with it (Varevu watches its parent)
//
//   (1) a job of catalogue covers sends its first row once the list is in;
//       a Multi-Upload is refused; a Multi-Print of local files goes ahead.
//   (2) the cover arrives in a window of its own.
//   (3) the job's summary no longer returns to the wanted window.
//   (4) the exchange's result goes to the log.
//   (5) the side pane's button is the download's Cancel: a batch mode would
//       make it "Add to List", the other module "Load Cover", and the
//       editor's panes or the module switched off would take it away.
//
// Rules that hold in every cell: an arriving cover goes only into the window
// that asked for it, laid out in the type it was asked in, or into a new
// window of its own; no open window's picture changes except by the user's
// own action on it; nothing prints unless a print job was started, and a
// job's kind is fixed when it starts; every job ends with its summary or a
// message naming why; no Varevu outlives the run that started it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

enum class TransferKind {
    none,
    // The catalogue ("clist").
    catalogue,
    // The user's single download (the Download button, or its one fetch
    // again after an image that would not load).
    cover,
    // A row of a job of catalogue covers.
    job_row,
    // A cover upload: Tools > Upload a Cover or a Multi-Upload's row.
    upload,
    // The roaming wanted list's fetch and send.
    roaming_fetch,
    roaming_send,
};

// What a request asks for, and who asked.
struct TransferRequest {
    TransferKind kind = TransferKind::none;
    // The catalogue title asked for (a cover or a job row); the file sent
    // (an upload).
    QString title;
    // The title with every blank as "_": the name on the server and the base
    // of the local files.
    QString server_name;
    // The media type ("DVD") and the cover type the cover was asked in: what
    // arrives is laid out in these, whatever the user has chosen since.
    QString media_type;
    QString cover_type;
    // The local images the cover brings, in the order they are looked for;
    // an upload's one file.
    QStringList files;
    // An upload: the folder (with its final "/") and the name of the file.
    QString upload_folder;
    QString upload_name;
    // The window that asked (a cover window for a cover); the job and the
    // job's row that asked (job_row, upload rows of a Multi-Upload).
    QPointer<QObject> window;
    // The user's own cover: the title the window showed when it asked (a
    // window that names another cover since is no longer waiting for this
    // one), and whether the window was opened for it (it goes again when
    // the cover never shows).
    QString window_held;
    bool window_opened = false;
    quint64 job = 0;
    quint64 job_row = 0;
    // The cover is fetched once more: its image would not load the first
    // time.
    bool again = false;
};

// Varevu's answer to a request.
struct TransferAnswer {
    bool ok = false;
    // Our Varevu ended without writing one (it failed, or was ended).
    bool unanswered = false;
    // Varevu's account of a failure ("failure_reason"); empty when it gave
    // none.
    QString reason;
};

using AnswerHandler = std::function<void(const TransferRequest&, const TransferAnswer&)>;
// Called when a request has gone out: at once, or for a cover that waited
// behind the catalogue once it goes.
using SentHandler = std::function<void(const TransferRequest&)>;

// A cover's request of kind (cover or job_row) for a catalogue title, asked
// in a media type and a cover type: its server name and the local images it
// brings, in the order they are looked for ("_full.jpg"; "-back.jpg" then
// "-front.jpg"; "-cd.jpg"). No files for a cover type without images of its
// own, and none for a title that may not name a file or a media type
// nobody knows (it never becomes a path then).
TransferRequest cover_request(TransferKind kind, const QString& title, const QString& media_type,
                              const QString& cover_type);

class Transfer {
public:
    enum class Start {
        // The request is out: Varevu runs and the poll waits for its answer.
        sent,
        // A cover waits behind the catalogue's request; it is sent once the
        // catalogue's answer has been taken.
        queued,
        // Another transfer holds the slot: nothing was written.
        refused,
        // The request could not be written (the store said why in the log):
        // nothing is out, and no answer will come.
        unwritten,
        // Varevu could not be started: nothing is out.
        not_started,
    };

    Transfer();
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Something holds the slot: a request out, the catalogue reserved, or a
    // cover waiting behind the catalogue.
    bool busy() const;
    // The kind of the request that holds the slot (the catalogue while it
    // is reserved); none when idle.
    TransferKind running() const;
    // The request that holds the slot; nullptr when idle.
    const TransferRequest* request() const;
    // The cover waiting behind the catalogue; nullptr when none waits.
    const TransferRequest* waiting() const;
    // The request holding the slot has been sent (not only reserved).
    bool sent() const;
    // The mark the request out now was written with; empty when none is out.
    const QString& mark() const;

    // File > Get Updated List holds the slot from the user's command until
    // its request is sent (after the companions have recorded themselves):
    // no cover is sent meanwhile, a cover asked for waits behind it.
    void reserve_catalogue();

    // Sends request: its values under a fresh mark, Varevu, the poll. What
    // the answer brings goes to on_answer, once, after the slot is free
    // again (so the answer may send the next request). A cover or a job row
    // asked for while the catalogue holds the slot waits behind it; the
    // catalogue reserved by reserve_catalogue is sent by this call. Any
    // other request while the slot is held is refused.
    Start start(TransferRequest request, AnswerHandler on_answer, SentHandler on_sent = {});
    // The catalogue's request could not go out: a cover that waited behind
    // it goes now.
    void release_waiting();

    // Stops the request out now (and a cover waiting behind it): our Varevu
    // ended, its request values deleted, no answer delivered. why goes to
    // the log at level 1 with what was cancelled. Returns the request that
    // was out, or std::nullopt when nothing was.
    std::optional<TransferRequest> cancel(const QString& why);
    // Drops the cover waiting behind the catalogue (the catalogue goes on);
    // the waiting request, or std::nullopt.
    std::optional<TransferRequest> cancel_waiting();
    // The program ends: whatever is out is cancelled (why logged), and every
    // Varevu this program started is ended, also one that has answered and
    // not ended yet.
    void end_all(const QString& why);

    // One tick of the poll (what the timer runs each second).
    void poll();
    bool polling() const;

    // Whether a Varevu this program started may still be working: true
    // while any of them runs, and when none was started.
    bool varevu_may_answer() const;
    // The ids of the Varevu processes this program started and has not
    // ended (tests).
    QList<qint64> varevu_processes() const { return m_varevu; }

    // Varevu's progress text of a two-image cover ("vcd_image") goes here
    // while the poll waits.
    void set_progress_handler(std::function<void(const QString&)> handler);
    // The object the poll's timer lives with (the main window): it ends
    // with it. Without one, the application.
    void set_context(QObject* context);

private:
    struct Out {
        TransferRequest request;
        AnswerHandler on_answer;
        SentHandler on_sent;
        QString mark;
        bool sent = false;
    };

    bool write_request(const Out& out);
    void delete_request_values(TransferKind kind);
    bool start_varevu();
    void end_varevu();
    QTimer& timer();
    void finish(const TransferAnswer& answer);

    std::optional<Out> m_out;
    std::optional<Out> m_waiting;
    QList<qint64> m_varevu;
    QPointer<QObject> m_context;
    QPointer<QTimer> m_timer;
    std::function<void(const QString&)> m_progress;
    bool m_foreign_answer_logged = false;
};

Transfer& transfer();

// A new owner, with nothing out and no poll (tests, and the program state's
// reset).
void reset_transfer();

// The name of what a request is, for the log and for refusals: "the cover
// list", "\"TITLE\"", "the wanted list's fetch".
QString describe(const TransferRequest& request);
