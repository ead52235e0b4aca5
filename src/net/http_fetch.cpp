/*
 * Gives download_file a Qt interface and a judge that knows the catalogue and the caller's own
 * check. web_url makes the address from a configured host and a path. download_to_file converts
 * its arguments to byte strings and lends a QtBodyJudge, which sees each piece, then is asked
 * is_wanted and, only if that holds, accept.
 */
#include "net/http_fetch.h"

#include "net/download_checks.h"
#include "net/download_core.h"
#include "net/url_path.h"

#include <QFile>

namespace net {
namespace {

// The kind's own look at the body: a picture's first bytes, the catalogue's
// section marker, and the caller's check of the whole body.
class QtBodyJudge : public BodyJudge {
public:
    QtBodyJudge(DownloadKind kind, const BodyCheck& accept) : m_kind(kind), m_accept(accept) {}

    void piece(const char* data, size_t size) override
    {
        if (m_kind == DownloadKind::catalogue)
            m_catalogue.feed(data, static_cast<qsizetype>(size));
        // Kept only when there is a check to run on it; the size cap, tested before a piece comes
        // here, bounds it.
        if (m_accept)
            m_whole.append(data, static_cast<qsizetype>(size));
    }
    bool is_wanted(std::string_view head) override
    {
        return m_kind == DownloadKind::catalogue ? m_catalogue.found() : BodyJudge::is_wanted(head);
    }
    bool accept() override { return !m_accept || m_accept(m_whole); }

private:
    DownloadKind m_kind;
    // A reference, so the caller's check must outlive the judge.
    const BodyCheck& m_accept;
    CatalogueMarkerScan m_catalogue;
    QByteArray m_whole;  // the whole body, for the caller's own check
};

}  // namespace

std::optional<QString> web_url(const QString& host, const QString& url_path)
{
    QString rest = host.trimmed();
    QString scheme = QStringLiteral("http://");
    for (const QString& s : {QStringLiteral("http://"), QStringLiteral("https://")}) {
        if (rest.startsWith(s, Qt::CaseInsensitive)) {
            scheme = s;
            rest = rest.mid(s.size());
        }
    }
    if (rest.endsWith('/'))
        rest.chop(1);
    if (!is_host_and_port(rest) || !url_path.startsWith('/'))
        return std::nullopt;
    return scheme + rest + url_path;
}

bool download_to_file(const QString& url, const QString& local_path, const TransferSettings& settings,
                      DownloadKind kind, const BodyCheck& accept, QString* file_failure, QString* server_failure)
{
    QtBodyJudge judge(kind, accept);
    // download_file writes through both pointers unconditionally, while callers here may pass null
    // for either.
    std::string file_reason;
    std::string server_reason;
    const bool ok = download_file(url.toUtf8().toStdString(), QFile::encodeName(local_path).toStdString(), settings,
                                  settings.ca_file.toLocal8Bit().toStdString(),
                                  kind == DownloadKind::catalogue ? BodyKind::catalogue : BodyKind::cover, judge,
                                  &file_reason, &server_reason);
    if (file_failure)
        *file_failure = QString::fromStdString(file_reason);
    if (server_failure)
        *server_failure = QString::fromStdString(server_reason);
    return ok;
}

}  // namespace net
