#pragma once
// The state of the cover transfer that runs (or ran last): shared by the
// single download, the batch jobs, the loader that puts a fetched cover into
// its window and the printing code. Widget-free; one per program.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

// The title of the cover being transferred is current_title (app/app_state.h).

// current_title with every blank as "_": the request's server_file and the
// base of the image file names.
extern QString server_name;
// The local image looked for last; deleted when a download is cancelled. In
// a multi-print the path of the printed cover, which print_cover deletes
// when Delete_Covers is set.
extern QString local_file;
// The request kind of the running transfer: "list" or a media type in lower
// case.
extern QString transfer_kind;
// The last result read back from Varevu: "True" or "False".
extern QString transfer_result;
// A cover download started by the Download button runs (or waits for the
// catalogue request to end); the button cancels.
extern bool transfer_busy;
// The image files of the cover a batch has put into the cover window (the
// two labels of a disc-label sheet both); while it is not empty a print in
// a batch deletes these when Delete_Covers is set, instead of local_file.
extern QStringList batch_cover_files;
// Images placed for the current cover: 0, 1 (one disc label of a sheet) or 2.
extern std::int16_t images_loaded;
// The loader placed the last image without failure.
extern bool image_loaded_ok;

// Varevu's one request slot: what the request out now serves (the
// catalogue, a cover's download or upload, the roaming wanted list's fetch
// or send), its mark and the job it belongs to. A cover
// that arrives is handed to a job only when the job asked for it; a
// single download the user started is loaded and reported, never printed
// or counted as a row, whatever mode was switched on meanwhile.
enum class TransferState {
    idle,
    // The catalogue request.
    catalogue,
    // A single download of the Download button (or its refetch).
    cover,
    // A row of a multi-download or multi-print job.
    batch_row,
    // A cover upload: Tools > Upload a Cover or a row of a multi-upload.
    upload,
    // The roaming wanted list's send (Save in the wanted window with
    // Roaming List ticked), read by the upload poll.
    roaming_send,
    // The roaming wanted list's fetch (its Open), read by the download poll.
    roaming_fetch,
};

class TransferSlot {
public:
    TransferState state() const { return m_state; }
    // The catalogue request holds the slot: from File > Get Updated List (or
    // the start-up check), while it waits for the companions to record
    // themselves, until its answer has been taken. No cover is asked for
    // meanwhile, no second catalogue request is made, and the request
    // values are the catalogue's alone.
    bool serves_catalogue() const { return m_state == TransferState::catalogue; }
    // The road a cover that ends now belongs to: the one that holds the
    // slot, or the one waiting behind the catalogue (a job's row whose
    // cover was on disk ends while the catalogue's request is out).
    TransferState cover_road() const { return serves_catalogue() ? m_waiting : m_state; }
    // The batch row the transfer serves; 0 unless state() is batch_row.
    int job_row() const { return m_job_row; }
    // The request's mark: written with the request, written back by Varevu
    // with its answer. Empty while idle.
    const QString& mark() const { return m_mark; }
    // The catalogue title the request out now was sent for (or the last
    // one, until the slot is taken again): what its answer is reported
    // and loaded under, whatever title a print names meanwhile. Empty
    // when no request was sent since the slot was taken. While the
    // catalogue holds the slot: the title of the cover waiting behind it.
    const QString& title() const { return m_title; }
    // An upload request is out (a cover's, a multi-upload row's or the
    // wanted list's send): from its sending until its result has been
    // read. Its request values stay in the slot meanwhile.
    bool uploading() const { return m_state == TransferState::upload || m_state == TransferState::roaming_send; }

    // Takes the slot for a cover (a row of a job when job_row is above 0):
    // from now on its answer, or its finish at once from disk, is this
    // road's. While the catalogue holds the slot (from its Get Updated List,
    // before its request is sent too) a cover's road waits behind it, and
    // the catalogue keeps its request and mark; a catalogue taken again
    // keeps the road that waits.
    void take(TransferState state, int job_row = 0);
    // A cover's road waits behind the catalogue.
    bool has_waiting() const { return m_waiting != TransferState::idle; }
    // A cover's request is ready to go (or the user pressed Download) while
    // the catalogue holds the slot: it is sent once the catalogue's request
    // is over. Nothing is written for it meanwhile; the Download button
    // cancels it. Nothing for a slot that does not serve the catalogue.
    void hold_cover();
    bool cover_held() const { return m_held; }
    // The catalogue's request is over (answered, failed or not sent): the
    // road that waited behind it holds the slot now, without a mark until
    // its request is sent; with none waiting the slot is free. A held
    // cover stays held until release_held() hands it on. Nothing for a
    // slot that does not serve the catalogue.
    void end_catalogue();
    // Whether a cover was held for the catalogue; it is not any more.
    bool release_held() { return std::exchange(m_held, false); }
    // The road that waited behind the catalogue was cancelled (or given up
    // with the cover window); the catalogue keeps the slot.
    void drop_waiting();
    // A request is sent for what the slot serves: a fresh mark, so that
    // the answer to an earlier request is not taken for this one. Returns
    // the mark. A slot that was idle serves a single download.
    QString send();
    // The title of the cover the request about to go out is for.
    void name_title(const QString& title) { m_title = title; }
    // The cover type and the media type the cover's files were chosen by
    // (its road names them once it has taken the slot): what arrives is
    // loaded from those files, whatever type the user has chosen since.
    // Empty until named, like the title.
    const QString& cover_type() const { return m_cover_type; }
    const QString& media_type() const { return m_media_type; }
    void name_cover(const QString& cover_type, const QString& media_type);
    // Whether an answer that carries answer_mark answers the request out
    // now. An answer without a mark (a Varevu that writes none) counts.
    bool answers(const QString& answer_mark) const;
    // The job a row was out for is gone (its queue cleared): the row's
    // request stays out with its mark, and what arrives for it is loaded
    // like a single download, never printed or counted for a job.
    void disown_job();
    // The cover's road is over (its answer taken, its cover found on disk,
    // refused, or cancelled by the user): the slot is free, with nothing
    // waiting. A road that waited behind the catalogue ends alone: the
    // catalogue keeps the slot, its request and its mark.
    void end();

private:
    TransferState m_state = TransferState::idle;
    int m_job_row = 0;
    QString m_mark;
    QString m_title;
    QString m_cover_type;
    QString m_media_type;
    TransferState m_waiting = TransferState::idle;
    int m_waiting_row = 0;
    bool m_held = false;
};

TransferSlot& transfer_slot();

// Everything above back to its state at start.
void reset_transfer_state();
