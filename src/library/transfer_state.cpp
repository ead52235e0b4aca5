/*
 * Keeps the record of who owns the single request slot, plus the loose globals that describe the
 * current cover. A road enters by take(), gets its mark from send(), has replies checked by
 * answers() and leaves through end(). While the catalogue holds the slot, another road is parked
 * in the m_waiting fields, and end_catalogue() moves it into the main ones. Nothing here sends or
 * polls; callers must make these calls in order.
 */
#include "library/transfer_state.h"

#include <QCoreApplication>
#include <QUuid>

#include <utility>

QString server_name;
QString local_file;
QString transfer_kind;
QString transfer_result;
bool transfer_busy = false;
QStringList batch_cover_files;
std::int16_t images_loaded = 0;
bool image_loaded_ok = false;

namespace {

TransferSlot g_slot;

}  // namespace

void TransferSlot::take(TransferState state, int job_row)
{
    // A row number counts only for batch_row: take(cover, 5) stores 0.
    const int row = state == TransferState::batch_row ? job_row : 0;
    if (m_state == TransferState::catalogue && state != TransferState::catalogue) {
        // Taking the catalogue's mark away would leave its answer nobody's.
        // The title is the waiting road's own from here on.
        m_waiting = state;
        m_waiting_row = row;
        m_title.clear();
        m_cover_type.clear();
        m_media_type.clear();
        return;
    }
    // Past the return above, a held catalogue can only be taken by the catalogue again, the one
    // case that keeps the waiting road.
    if (state != TransferState::catalogue || m_state != TransferState::catalogue)
        drop_waiting();
    m_state = state;
    m_job_row = row;
    m_mark.clear();
    m_title.clear();
    m_cover_type.clear();
    m_media_type.clear();
}

void TransferSlot::end_catalogue()
{
    if (m_state != TransferState::catalogue)
        return;
    // The title and types stay, since take() already gave them to the waiting road; only the mark
    // was the catalogue's.
    m_state = std::exchange(m_waiting, TransferState::idle);
    m_job_row = std::exchange(m_waiting_row, 0);
    m_mark.clear();
}

void TransferSlot::hold_cover()
{
    if (m_state != TransferState::catalogue)
        return;
    // A press of the Download button has taken nothing yet: its road is
    // the user's single download.
    if (m_waiting == TransferState::idle)
        m_waiting = TransferState::cover;
    m_held = true;
}

void TransferSlot::drop_waiting()
{
    m_waiting = TransferState::idle;
    m_waiting_row = 0;
    m_held = false;
}

QString TransferSlot::send()
{
    if (m_state == TransferState::idle)
        m_state = TransferState::cover;
    // The process id tells the runs apart, the rest the requests of one run.
    m_mark = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
             QUuid::createUuid().toString(QUuid::WithoutBraces);
    return m_mark;
}

void TransferSlot::name_cover(const QString& cover_type, const QString& media_type)
{
    m_cover_type = cover_type;
    m_media_type = media_type;
}

bool TransferSlot::answers(const QString& answer_mark) const
{
    // Before send() the mark is empty, so a marked late answer is rejected.
    return answer_mark.isEmpty() || answer_mark == m_mark;
}

void TransferSlot::disown_job()
{
    // m_held is left alone, so a held cover still goes out, now as a single download.
    if (m_waiting == TransferState::batch_row) {
        m_waiting = TransferState::cover;
        m_waiting_row = 0;
    }
    if (m_state != TransferState::batch_row)
        return;
    m_state = TransferState::cover;
    m_job_row = 0;
}

void TransferSlot::end()
{
    if (m_state == TransferState::catalogue) {
        drop_waiting();
        return;
    }
    // The title and types survive until the next take().
    m_state = TransferState::idle;
    m_job_row = 0;
    m_mark.clear();
    drop_waiting();
}

TransferSlot& transfer_slot()
{
    return g_slot;
}

void reset_transfer_state()
{
    // Unlike end(), this also clears a catalogue that holds the slot.
    g_slot = TransferSlot();
    server_name.clear();
    local_file.clear();
    transfer_kind.clear();
    transfer_result.clear();
    transfer_busy = false;
    batch_cover_files.clear();
    images_loaded = 0;
    image_loaded_ok = false;
}
