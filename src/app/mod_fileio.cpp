#include "app/mod_fileio.h"

#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/folders.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Choices made for Linux:
//  - file_exists: a path without "/" is looked up in the current folder; a
//    path ending in "/" names no file and gives False; a symbolic link to a
//    plain file counts as that file; "*.*" matches every name, as the classic
//    pattern did, also names without a dot;
//  - parent_folder: "/a" and "/" both give "" (there is no text before the
//    "/"); make_path treats "" as the top, which always exists;
//  - "read-only" is a file without any write permission bit, or one this
//    user may not write: delete_file and the whole-file writes refuse it,
//    although Linux could unlink or replace it from a writable folder;
//  - append_text_line keeps the old bytes exactly (it does not decode and
//    re-encode them). Two processes appending at the same moment can still
//    lose one line, as with the classic read-and-rewrite.

namespace {

constexpr int k_common_files_id = 43;
const QString k_failed = QStringLiteral("False");

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool has_wildcard(const QString& s)
{
    return s.contains(u'*') || s.contains(u'?');
}

bool same_char(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// "*" any run of characters (the empty one too), "?" exactly one character,
// letter case ignored. Greedy with one back-track point: linear for the
// patterns used here, never worse than name length times pattern length.
bool wildcard_match(QStringView pattern, QStringView name)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || same_char(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool is_plain_file(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Read-only in the classic sense (see above). The file must exist.
bool is_read_only(const QByteArray& path, const struct stat& st)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(path.constData(), W_OK) != 0;
}

// Whole-file write through a temporary file in the same folder and a rename
// (write_file_atomically). An existing read-only file, or anything but a
// plain file, is refused first. The old file's permissions are kept; a new
// file gets 0666 less the umask.
bool save_bytes(const QString& path, const QByteArray& bytes, QString* reason)
{
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("no file named"));
    const QByteArray n = native(path);
    struct stat st {};
    if (::stat(n.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return refuse(QStringLiteral("not a regular file"));
        if (is_read_only(n, st))
            return refuse(qt_error_string(EACCES));
    }
    return write_file_atomically(path, bytes, std::nullopt, reason);
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult read_bytes(const QString& path, QByteArray& out)
{
    out.clear();
    // The history and list files are short; the cap only guards against a
    // file that something else put in their place.
    BoundedReadResult read = read_bounded_file(path, file_caps::list);
    switch (read.status) {
    case BoundedRead::ok:
        out = std::move(read.bytes);
        return ReadResult::Ok;
    case BoundedRead::missing:
        return ReadResult::Missing;
    case BoundedRead::refused:
    case BoundedRead::failed:
        break;
    }
    return ReadResult::Failed;
}

const QByteArray k_utf8_mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Whether the bytes of a file, handed in pieces, are UTF-8 throughout, in
// the sense of the codec's whole-file test: well-formed UTF-8 (no overlong
// form, no surrogate, nothing above U+10FFFF), which alone decodes and
// encodes back unchanged. A character a piece leaves open is ended by the
// next piece.
class Utf8Check {
public:
    void add(QByteArrayView piece)
    {
        for (const char c : piece) {
            if (!m_valid)
                return;
            const auto b = static_cast<unsigned char>(c);
            if (m_left == 0) {
                m_low = 0x80;
                m_high = 0xBF;
                if (b < 0x80)
                    continue;
                if (b >= 0xC2 && b <= 0xDF) {
                    m_left = 1;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    m_left = 2;
                    m_low = b == 0xE0 ? 0xA0 : 0x80;
                    m_high = b == 0xED ? 0x9F : 0xBF;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    m_left = 3;
                    m_low = b == 0xF0 ? 0x90 : 0x80;
                    m_high = b == 0xF4 ? 0x8F : 0xBF;
                } else {
                    m_valid = false;
                }
                continue;
            }
            // The second byte's range depends on the first; later ones are
            // any continuation byte.
            m_valid = b >= m_low && b <= m_high;
            m_low = 0x80;
            m_high = 0xBF;
            --m_left;
        }
    }
    bool valid() const { return m_valid && m_left == 0; }

private:
    int m_left = 0;  // continuation bytes the open character still needs
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    bool m_valid = true;
};

enum class ListCoding { utf8_after_mark, utf8, code_page };

// The lines of a list in pieces of bytes, each line held up to
// k_list_line_bytes and handed on decoded at its end.
class LineSplitter {
public:
    LineSplitter(ListCoding coding, const ListLineTaker& take) : m_coding(coding), m_take(take) {}

    // False once take has answered false.
    bool add(QByteArrayView piece)
    {
        qsizetype at = 0;
        while (at < piece.size()) {
            // CR LF is one line end.
            if (m_after_cr) {
                m_after_cr = false;
                if (piece[at] == '\n') {
                    ++at;
                    continue;
                }
            }
            qsizetype end = at;
            while (end < piece.size() && piece[end] != '\r' && piece[end] != '\n')
                ++end;
            const qsizetype room = k_list_line_bytes - m_line.size();
            if (end - at > room)
                m_whole = false;
            m_line.append(piece.sliced(at, std::min(end - at, room)));
            if (end == piece.size())
                break;
            m_after_cr = piece[end] == '\r';
            at = end + 1;
            if (!hand_line())
                return false;
        }
        return true;
    }
    // The last line, when the file does not end with a line end.
    bool finish() { return m_line.isEmpty() && m_whole ? true : hand_line(); }

private:
    bool hand_line()
    {
        QByteArrayView bytes = m_line;
        if (m_first && m_coding == ListCoding::utf8_after_mark)
            bytes = bytes.sliced(k_utf8_mark.size());
        m_first = false;
        QString text;
        if (m_coding == ListCoding::code_page)
            text = codec1252::decode(bytes.toByteArray());
        else if (bytes.startsWith(k_utf8_mark))
            text = QString::fromUtf8('a' + bytes.toByteArray()).sliced(1);  // a mark is a character here
        else
            text = QString::fromUtf8(bytes);
        const bool whole = m_whole;
        m_line.clear();
        m_whole = true;
        return m_take(text, whole);
    }

    ListCoding m_coding;
    const ListLineTaker& m_take;
    QByteArray m_line;
    bool m_whole = true;
    bool m_after_cr = false;
    bool m_first = true;
};

// Anything of that name, a file, a folder or a dangling link: the classic
// listing counted every entry. -1 when the name cannot be looked at.
int entry_exists(const QString& path)
{
    if (path.isEmpty())
        return 1;  // above the top level: the root or the current folder
    struct stat st {};
    if (::lstat(native(path).constData(), &st) == 0)
        return 1;
    return (errno == ENOENT || errno == ENOTDIR) ? 0 : -1;
}

}  // namespace

QString get_special_folder(int folder_id)
{
    return folder_id == k_common_files_id ? folders::common_files_path() : QString();
}

bool file_exists(const QString& path)
{
    if (path.contains(QChar(0)))
        throw FileListingError("file_exists: malformed path");
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    QString pattern = path.mid(slash + 1);

    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) {
        // No such folder (or a file where a folder level should be) holds no
        // file: a missing shared folder is a missing component. Only a folder
        // that is there and cannot be listed is a failure.
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        throw FileListingError(std::string("file_exists: cannot list ") + native(folder).constData() + ": " +
                               std::strerror(errno));
    }
    if (pattern.isEmpty()) {
        ::closedir(dir);
        return false;
    }
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");

    const QByteArray folder_prefix = native(folder) + '/';
    // The exact name first: the common call names one file with its own spelling.
    if (!has_wildcard(pattern) && !pattern.startsWith(u'.') && is_plain_file(folder_prefix + native(pattern))) {
        ::closedir(dir);
        return true;
    }

    bool found = false;
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(e->d_name);
        if (!wildcard_match(pattern, name))
            continue;
        if (e->d_type == DT_REG ||
            ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && is_plain_file(folder_prefix + e->d_name))) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

QString parent_folder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString make_path(const QString& path)
{
    const QString parent = parent_folder(path);
    const int exists = entry_exists(parent);
    if (exists < 0)
        return k_failed;
    if (exists == 0) {
        if (make_path(parent) == k_failed)
            return k_failed;
        if (::mkdir(native(parent).constData(), 0777) != 0 && errno != EEXIST)
            return k_failed;
    }
    return path;
}

bool write_text_file(const QString& path, const QString& text, QString* reason)
{
    return save_bytes(path, codec1252::encode(text), reason);
}

QString read_text_file(const QString& path)
{
    QByteArray bytes;
    if (read_bytes(path, bytes) != ReadResult::Ok)
        return {};
    return codec1252::decode(bytes);
}

bool write_list_file(const QString& path, const QString& text, QString* reason)
{
    return save_bytes(path, codec1252::encode_lossless(text), reason);
}

QString failed_save_account(const QString& path, const QString& reason)
{
    struct stat st {};
    const bool kept = !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    const QString why = reason.isEmpty() ? QStringLiteral("The file could not be written") : reason;
    return why + (kept ? QStringLiteral(".\nThe file that was there is kept as it was.")
                       : QStringLiteral(".\nNo file was written."));
}

QString read_list_file(const QString& path)
{
    QByteArray bytes;
    if (read_bytes(path, bytes) != ReadResult::Ok)
        return {};
    return codec1252::decode_lossless(bytes);
}

QString what_is_not_a_file(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(native(path).constData(), &st) != 0)
        return QStringLiteral("not there");
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

bool delete_file(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray n = native(path);
    struct stat st {};
    if (::lstat(n.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // A link is removed itself; its permission bits mean nothing.
    if (!S_ISLNK(st.st_mode) && is_read_only(n, st))
        return false;
    return ::unlink(n.constData()) == 0;
}

bool append_text_line(const QString& text, const QString& path)
{
    QByteArray content;
    if (read_bytes(path, content) == ReadResult::Failed)
        return false;
    if (!content.isEmpty())
        content += "\r\n";
    content += codec1252::encode(text);
    return save_bytes(path, content, nullptr);
}

ListLines list_lines_of(ListPieceSource source)
{
    return [source = std::move(source)](const ListLineTaker& take) {
        // The coding is that of the whole file (codec1252::decode_lossless):
        // one pass before the first line.
        QByteArray head;  // the first bytes, until they show the mark or not
        bool marked = false;
        Utf8Check utf8;
        const bool read = source([&](QByteArrayView piece) {
            if (head.size() < k_utf8_mark.size()) {
                const qsizetype taken = std::min(k_utf8_mark.size() - head.size(), piece.size());
                head.append(piece.first(taken));
                piece = piece.sliced(taken);
                if (head.size() < k_utf8_mark.size())
                    return true;
                marked = head == k_utf8_mark;
                if (!marked)
                    utf8.add(head);
            }
            utf8.add(piece);
            return true;
        });
        if (!read)
            return false;
        if (head.size() < k_utf8_mark.size())
            utf8.add(head);
        const bool is_utf8 = utf8.valid();
        const ListCoding coding =
            !is_utf8 ? ListCoding::code_page : (marked ? ListCoding::utf8_after_mark : ListCoding::utf8);
        // A UTF-8 check that failed after the mark holds for the mark and
        // what follows as well: the file, mark and all, is code page text.
        LineSplitter lines(coding, take);
        bool taking = true;
        if (!source([&](QByteArrayView piece) { return taking = lines.add(piece); }))
            return false;
        if (taking)
            lines.finish();
        return true;
    };
}

ListLines list_file_lines(const QString& path)
{
    return list_lines_of([path](const ListPieceSink& sink) {
        return read_bounded_pieces_while(path, file_caps::list, sink) == BoundedRead::ok;
    });
}
