#include "library/transfer.h"

#include "app/log.h"
#include "app/request_values.h"
#include "library/media_types.h"
#include "library/meetings.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/safe_names.h"
#include "platform/test_mode.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace {

// Every value a request or its answer may leave in Varevu's slot. Varevu
// takes the first of server_file, upload_file and covers_needed it finds,
// so a value left from another request would take this one's place: a new
// request starts from an empty slot.
constexpr const char* k_slot_values[] = {
    "file_type",   "server_file",    "vcd_image",     "http_success", "results",        "upload_path",
    "upload_file", "upload_success", "covers_needed", "get_success",  "failure_reason", "answer_mark",
};

// The value Varevu writes its answer to, by request.
const char* answer_value(TransferKind kind)
{
    switch (kind) {
    case TransferKind::catalogue:
    case TransferKind::cover:
    case TransferKind::job_row:
        return "http_success";
    case TransferKind::upload:
    case TransferKind::roaming_send:
        return "upload_success";
    case TransferKind::roaming_fetch:
        return "get_success";
    case TransferKind::none:
        break;
    }
    return "";
}

bool is_cover(TransferKind kind)
{
    return kind == TransferKind::cover || kind == TransferKind::job_row;
}

std::unique_ptr<Transfer>& owner()
{
    static std::unique_ptr<Transfer> t;
    return t;
}

}  // namespace

Transfer::Transfer() = default;

Transfer::~Transfer()
{
    delete m_timer.data();
}

bool Transfer::busy() const
{
    return m_out.has_value() || m_waiting.has_value();
}

TransferKind Transfer::running() const
{
    return m_out ? m_out->request.kind : TransferKind::none;
}

const TransferRequest* Transfer::request() const
{
    return m_out ? &m_out->request : nullptr;
}

const TransferRequest* Transfer::waiting() const
{
    return m_waiting ? &m_waiting->request : nullptr;
}

bool Transfer::sent() const
{
    return m_out && m_out->sent;
}

const QString& Transfer::mark() const
{
    static const QString none;
    return m_out && m_out->sent ? m_out->mark : none;
}

void Transfer::reserve_catalogue()
{
    if (m_out)
        return;
    Out out;
    out.request.kind = TransferKind::catalogue;
    out.request.title = QStringLiteral("clist");
    out.request.server_name = QStringLiteral("clist");
    m_out = std::move(out);
}

Transfer::Start Transfer::start(TransferRequest request, AnswerHandler on_answer, SentHandler on_sent)
{
    if (m_out && m_out->request.kind == TransferKind::catalogue) {
        if (request.kind == TransferKind::catalogue && !m_out->sent) {
            // The reserved catalogue goes now.
        } else if (is_cover(request.kind) && !m_waiting) {
            // Writing the cover's values now would take the catalogue's
            // place in the slot, and its answer would be taken for the
            // cover's.
            m_waiting = Out{std::move(request), std::move(on_answer), std::move(on_sent), {}, false};
            return Start::queued;
        } else {
            return Start::refused;
        }
    } else if (m_out) {
        return Start::refused;
    }

    Out out{std::move(request), std::move(on_answer), std::move(on_sent), {}, false};
    // The process id tells the runs apart, the rest the requests of one run.
    out.mark = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
               QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_out = std::move(out);
    m_foreign_answer_logged = false;
    if (!write_request(*m_out)) {
        // The store has said why in the log.
        delete_request_values(m_out->request.kind);
        m_out.reset();
        return Start::unwritten;
    }
    if (!start_varevu()) {
        delete_request_values(m_out->request.kind);
        m_out.reset();
        return Start::not_started;
    }
    m_out->sent = true;
    timer().start();
    if (m_out->on_sent) {
        const SentHandler sent = m_out->on_sent;
        sent(m_out->request);
    }
    return Start::sent;
}

std::optional<TransferRequest> Transfer::cancel(const QString& why)
{
    std::optional<TransferRequest> waiting = cancel_waiting();
    if (!m_out)
        return waiting;
    TransferRequest request = std::move(m_out->request);
    const bool was_sent = m_out->sent;
    m_out.reset();
    if (m_timer)
        m_timer->stop();
    end_varevu();
    if (was_sent)
        delete_request_values(request.kind);
    refusals_over();
    if (!why.isEmpty())
        add_log(QStringLiteral("Cancelled ") + describe(request) + QStringLiteral(": ") + why, 1);
    return request;
}

std::optional<TransferRequest> Transfer::cancel_waiting()
{
    if (!m_waiting)
        return std::nullopt;
    TransferRequest request = std::move(m_waiting->request);
    m_waiting.reset();
    return request;
}

void Transfer::end_all(const QString& why)
{
    cancel(why);
    end_varevu();
}

void Transfer::poll()
{
    if (!m_out || !m_out->sent) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    const TransferKind kind = m_out->request.kind;
    // Asked before the answer is read: a Varevu that had ended by then has
    // written whatever it was going to write.
    const bool may_answer = varevu_may_answer();
    QString result = varevu::request_text(answer_value(kind));
    // An answer to another request (a Varevu of an earlier run, or one this
    // run gave up) is not this request's: its own is waited for. An answer
    // without a mark (a Varevu that writes none) counts.
    const QString answer_mark = varevu::request_text("answer_mark");
    if (!result.isEmpty() && !answer_mark.isEmpty() && answer_mark != m_out->mark) {
        if (!std::exchange(m_foreign_answer_logged, true))
            add_log(QStringLiteral("An answer for another request was ignored"), 2);
        result.clear();
    }
    TransferAnswer answer;
    if (result.isEmpty()) {
        if (may_answer) {
            if (kind == TransferKind::catalogue || is_cover(kind)) {
                const QString progress = varevu::request_text("vcd_image");
                if (!progress.isEmpty() && m_progress)
                    m_progress(progress);
            }
            // End-to-end tests learn from it that a tick read the request's
            // values after something they did.
            test_mode::log(QStringLiteral("poll"), QStringLiteral("no answer yet for ") + m_out->request.server_name);
            return;
        }
        // Our Varevu ended without a word (it was ended, or failed).
        answer.unanswered = true;
        add_log(QStringLiteral("No answer for ") + describe(m_out->request) +
                    QStringLiteral(": our Varevu ended without writing one"),
                1);
    } else {
        answer.ok = result == QLatin1String("True");
        answer.reason = varevu::request_text("failure_reason");
    }
    finish(answer);
}

void Transfer::finish(const TransferAnswer& answer)
{
    Out out = std::move(*m_out);
    m_out.reset();
    if (m_timer)
        m_timer->stop();
    delete_request_values(out.request.kind);
    // What was refused while it ran may be asked for again; the answer's
    // own report follows.
    refusals_over();
    // The slot is free before the answer is handed on: a job sends its next
    // row from there.
    if (out.on_answer)
        out.on_answer(out.request, answer);
    if (out.request.kind == TransferKind::catalogue)
        release_waiting();
}

void Transfer::release_waiting()
{
    if (!m_waiting || m_out)
        return;
    Out waiting = std::move(*m_waiting);
    m_waiting.reset();
    const AnswerHandler on_answer = waiting.on_answer;
    const TransferRequest request = waiting.request;
    const Start started = start(std::move(waiting.request), std::move(waiting.on_answer), std::move(waiting.on_sent));
    if (started != Start::sent && on_answer) {
        // Nothing will answer it: it failed, as an unanswered request does.
        TransferAnswer failed;
        failed.unanswered = true;
        on_answer(request, failed);
    }
}

bool Transfer::polling() const
{
    return m_timer && m_timer->isActive();
}

bool Transfer::varevu_may_answer() const
{
    if (m_varevu.isEmpty())
        return true;
    for (const qint64 pid : m_varevu)
        if (launcher().is_running(pid))
            return true;
    return false;
}

void Transfer::set_progress_handler(std::function<void(const QString&)> handler)
{
    m_progress = std::move(handler);
}

void Transfer::set_context(QObject* context)
{
    if (context == m_context)
        return;
    const bool active = polling();
    delete m_timer.data();
    m_timer = nullptr;
    m_context = context;
    if (active)
        timer().start();
}

bool Transfer::write_request(const Out& out)
{
    for (const char* name : k_slot_values)
        varevu::delete_request_value(QString::fromLatin1(name));
    const TransferRequest& r = out.request;
    bool written = varevu::write_request_value(QStringLiteral("request_mark"), out.mark);
    const auto write = [&written](const char* name, const QString& text) {
        written = written && varevu::write_request_value(QString::fromLatin1(name), text);
    };
    switch (r.kind) {
    case TransferKind::catalogue:
        write("file_type", QStringLiteral("list"));
        write("server_file", QStringLiteral("clist"));
        break;
    case TransferKind::cover:
    case TransferKind::job_row:
        write("file_type", r.media_type.toLower());
        write("server_file", r.server_name);
        break;
    case TransferKind::upload:
        write("upload_path", r.upload_folder);
        write("upload_file", r.upload_name);
        break;
    case TransferKind::roaming_fetch:
        write("covers_needed", QStringLiteral("Retrieve"));
        break;
    case TransferKind::roaming_send:
        write("file_type", QStringLiteral("Covers_Needed"));
        write("covers_needed", QStringLiteral("Upload"));
        break;
    case TransferKind::none:
        return false;
    }
    return written;
}

void Transfer::delete_request_values(TransferKind)
{
    // Whatever the request was, nothing of it may stay for the next one.
    for (const char* name : k_slot_values)
        varevu::delete_request_value(QString::fromLatin1(name));
}

bool Transfer::start_varevu()
{
    // Those that have ended are forgotten.
    m_varevu.removeIf([](qint64 pid) { return !launcher().is_running(pid); });
    const QString program = folders::program_path(QStringLiteral("varevu"));
    if (program.isEmpty())
        return false;
    const qint64 pid = launcher().start(program, {QStringLiteral("jacketeer")}, true);
    if (pid < 0)
        return false;
    m_varevu.append(pid);
    return true;
}

void Transfer::end_varevu()
{
    const QList<qint64> pids = std::exchange(m_varevu, {});
    for (const qint64 pid : pids)
        launcher().end(pid);
}

QTimer& Transfer::timer()
{
    if (!m_timer) {
        QObject* parent = m_context ? m_context.data() : QCoreApplication::instance();
        m_timer = new QTimer(parent);
        m_timer->setInterval(1000);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { poll(); });
    }
    return *m_timer;
}

Transfer& transfer()
{
    if (!owner())
        owner() = std::make_unique<Transfer>();
    return *owner();
}

void reset_transfer()
{
    owner().reset();
}

TransferRequest cover_request(TransferKind kind, const QString& title, const QString& media_type,
                              const QString& cover_type)
{
    TransferRequest r;
    r.kind = kind;
    r.title = title;
    r.server_name = server_name_of(title);
    r.media_type = media_type;
    r.cover_type = cover_type;
    if (!is_safe_cover_name(r.server_name) || !find_media_type(media_type))
        return r;
    const QString base = media_local_folder(media_type) + r.server_name;
    if (cover_type == QLatin1String("DVD Full Cover"))
        r.files = {base + QStringLiteral("_full.jpg")};
    else if (cover_type == QLatin1String("CD\\VCD Jewel Case"))
        r.files = {base + QStringLiteral("-back.jpg"), base + QStringLiteral("-front.jpg")};
    else if (cover_type == QLatin1String("CD\\DVD Disc Label"))
        r.files = {base + QStringLiteral("-cd.jpg")};
    return r;
}

QString describe(const TransferRequest& request)
{
    switch (request.kind) {
    case TransferKind::catalogue:
        return QStringLiteral("the cover list");
    case TransferKind::cover:
        return QLatin1Char('"') + request.title + QLatin1Char('"');
    case TransferKind::job_row:
        return QLatin1Char('"') + request.title + QStringLiteral("\" (a row of the job)");
    case TransferKind::upload:
        return QStringLiteral("the upload of \"") + request.upload_name + QLatin1Char('"');
    case TransferKind::roaming_fetch:
        return QStringLiteral("the wanted list's fetch");
    case TransferKind::roaming_send:
        return QStringLiteral("the wanted list's upload");
    case TransferKind::none:
        break;
    }
    return QStringLiteral("nothing");
}
