/*
 * Carries out the release steps for the update list: making a key pair, turning a table of
 * packages into list records, and signing the finished list. The commands share nothing in memory
 * and pass their results on as files, so a list that is made again must be signed again. File
 * errors and refused rows are reported on err and become exit code 1.
 */
#include "freshen/jrelease_tool.h"

#include "freshen/choice_list.h"
#include "freshen/list_signature.h"
#include "freshen/staging.h"
#include "freshen/update_list.h"
#include "platform/atomic_file.h"
#include "platform/codec1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace freshen {

namespace {

const char* const k_usage = "usage: jrelease keygen PUBLIC SECRET\n"
                            "       jrelease list TABLE OUT\n"
                            "       jrelease sign SECRET LIST\n";

// An empty file gives an empty array, not nullopt, so an empty table goes through and makes an
// empty list.
std::optional<QByteArray> read_all(const QString& path, QTextStream& err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "jrelease: cannot read " << path << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    return file.readAll();
}

// Only the secret key passes a mode; the other outputs leave it unset.
bool write_out(const QString& path, const QByteArray& bytes, QTextStream& err,
               std::optional<QFileDevice::Permissions> mode = std::nullopt)
{
    QString reason;
    if (write_file_atomically(path, bytes, mode, &reason))
        return true;
    err << "jrelease: cannot write " << path << ": " << reason << "\n";
    return false;
}

int keygen(const QString& public_path, const QString& secret_path, QTextStream& err)
{
    // A key pair in use is never replaced by mistake: the lists it signed
    // would stop verifying everywhere.
    for (const QString& path : {public_path, secret_path}) {
        // exists() follows links and is false for a dangling one, so the link itself is tested
        // too.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            err << "jrelease: " << path << " exists; not replaced\n";
            return 1;
        }
    }
    const auto pair = make_key_pair();
    if (!pair) {
        err << "jrelease: the crypto library could not start\n";
        return 1;
    }
    // The secret goes first, so a failure here leaves no public key without its secret half. If
    // the public write fails afterwards, the secret file stays and a second run stops at the check
    // above.
    if (!write_out(secret_path, pair->secret_base64 + '\n', err, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return 1;
    return write_out(public_path, pair->public_base64 + '\n', err) ? 0 : 1;
}

int make_list(const QString& table_path, const QString& out_path, QTextStream& err)
{
    const auto table = read_all(table_path, err);
    if (!table)
        return 1;
    const QString text = QString::fromUtf8(*table);
    // Decoding replaces malformed bytes with U+FFFD, so bad input no longer encodes back to the
    // same bytes.
    if (text.toUtf8() != *table) {
        err << "jrelease: " << table_path << " is not UTF-8 text\n";
        return 1;
    }
    const QDir base = QFileInfo(table_path).absoluteDir();
    QByteArray list;
    int line_number = 0;
    for (const QString& raw : text.split(u'\n')) {
        ++line_number;
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'\t');
        // split keeps empty fields, so a line needs exactly four tabs; an empty value passes here
        // and is left to the row checks below.
        if (f.size() != 5) {
            err << "jrelease: " << table_path << ":" << line_number
                << ": want APP, TITLE, OBJECT, VER and FILE separated by tabs\n";
            return 1;
        }
        const QString file = base.absoluteFilePath(f[4]);
        const QFileInfo info(file);
        if (!info.isFile()) {
            err << "jrelease: " << table_path << ":" << line_number << ": no file " << file << "\n";
            return 1;
        }
        update_row row;
        row.app = f[0];
        row.title = f[1];
        row.object = f[2];
        row.ver = f[3];
        // Only the last path component goes into the list: "out/a.bin" is hashed from there but
        // listed as "a.bin".
        row.pkg = info.fileName();
        row.sha256 = QString::fromLatin1(file_sha256(file));
        row.kb = QString::number(kb_of_size(info.size()));
        // The row test is the one Freshen applies when it offers and installs rows. One refused
        // row ends the command before OUT is written.
        if (!row_is_acceptable(row) || row.ver.isEmpty() ||
            !codec1252::can_encode(row.app + row.title + row.ver + row.pkg)) {
            err << "jrelease: " << table_path << ":" << line_number << ": Freshen would not offer this row\n";
            return 1;
        }
        const QString record = "[APP]" + row.app + "[/APP][TITLE]" + row.title + "[/TITLE][OBJECT]" + row.object +
                               "[/OBJECT][VER]" + row.ver + "[/VER][PKG]" + row.pkg + "[/PKG][SHA256]" + row.sha256 +
                               "[/SHA256][KB]" + row.kb + "[/KB]\r\n";
        list += codec1252::encode(record);
    }
    return write_out(out_path, list, err) ? 0 : 1;
}

int sign(const QString& secret_path, const QString& list_path, QTextStream& err)
{
    const auto secret = read_all(secret_path, err);
    // The list is read only once the secret was, so the single test below covers both failures.
    const auto list = secret ? read_all(list_path, err) : std::nullopt;
    if (!list)
        return 1;
    // The secret is handed over as read, including the newline keygen put at its end.
    const auto signature = sign_list(*list, *secret);
    if (!signature) {
        err << "jrelease: " << secret_path << " holds no secret key\n";
        return 1;
    }
    return write_out(list_path + QStringLiteral(".sig"), *signature + '\n', err) ? 0 : 1;
}

}  // namespace

std::int64_t kb_of_size(std::int64_t bytes)
{
    // Uses Freshen's own rounding: 1536 bytes are 1.5 and give 2, 2560 bytes are 2.5 and also give
    // 2.
    return kb_rounded(bytes);
}

int run_jrelease(const QStringList& args, QTextStream& err)
{
    if (args.size() == 3) {
        if (args[0] == QStringLiteral("keygen"))
            return keygen(args[1], args[2], err);
        if (args[0] == QStringLiteral("list"))
            return make_list(args[1], args[2], err);
        if (args[0] == QStringLiteral("sign"))
            return sign(args[1], args[2], err);
    }
    // Reached by a wrong number of arguments as well as by an unknown command.
    err << k_usage;
    return 2;
}

}  // namespace freshen
