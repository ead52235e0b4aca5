#pragma once
// The cipher of settings.dat and of the programs' other enciphered data:
// Blowfish (64-bit blocks, 16 rounds) with our own way of forming the key
// words, in cipher block chaining mode with a zero initial vector, around a
// container that begins with a random block and carries the data length.
//
// Container, before encipherment (every file this class writes is exactly
// this, with no other header):
//   offset 0   4 bytes  random integer 0..2147483647, little-endian
//   offset 4   4 bytes  second random integer 0..2147483647, little-endian
//   offset 8   4 bytes  size descriptor n, signed 32-bit little-endian
//   offset 12  n bytes  the data
//   then 0..7 zero bytes up to the next multiple of 8.
// Blocks are read and written as two big-endian 32-bit words. Jacketeer
// writes these files and Varevu reads them, so all of this is a file format.
//
// Texts become bytes, and bytes texts, through Windows-1252 (one character
// per byte). The class runs on its owner's thread.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QIODevice;

class clsBlowfish : public QObject {
    Q_OBJECT

public:
    // Error numbers of error_number(), 0 after a call that succeeded.
    // The first number of the range for errors that components define.
    static constexpr qint32 size_descriptor_error = -2147221504;  // 0x80040000
    // A deciphered array that cannot hold a container: shorter than 16 bytes
    // or not a whole number of 8-byte blocks.
    static constexpr qint32 container_length_error = -2147221503;  // 0x80040001
    // An empty key set while another key is current.
    static constexpr qint32 subscript_error = 9;
    // An operation started from a progress event or event pump of another
    // operation on the same instance, or data too long for the size descriptor.
    static constexpr qint32 operation_refused_error = 5;

    // The size of the pieces EncryptFile and DecryptFile read, cipher and
    // write: a whole number of blocks, large enough that the system calls do
    // not count beside the cipher, small enough to stay in the cache.
    static constexpr qsizetype file_piece_size = qsizetype{256} * 1024;

    explicit clsBlowfish(QObject* parent = nullptr);

    // Replaces byteArray by its enciphered container. A non-empty Key is set
    // first (as by Key()); an empty one keeps the current key. False only for
    // data that a 32-bit size descriptor cannot describe (array unchanged).
    bool EncryptByte(QByteArray& byteArray, const QString& Key);

    // The container of Text's bytes as one character per byte, or as
    // upper-case hexadecimal digits (two per byte, no separators).
    QString EncryptString(const QString& Text, const QString& Key, bool OutputInHex);

    // Deciphers Text. With IsTextInHex, Text is first decoded from its hex form
    // and the caller's Text is replaced by the decoded text. On failure the
    // result is a null text, *ok (when given) false and error_number() tells why.
    QString DecryptString(QString& Text, const QString& Key, bool IsTextInHex, bool* ok = nullptr);

    // Deciphers the container in byteArray and replaces it by its data. False,
    // with error_number() set, when the array is not a container: a wrong
    // length leaves it untouched, a size descriptor outside its window leaves
    // it deciphered at its full length.
    bool DecryptByte(QByteArray& byteArray, const QString& Key);

    // Sets the key and builds the tables from it; setting the current key
    // again does nothing. An empty key while another key is current fails
    // (subscript_error) and keeps the tables.
    bool Key(const QString& New_Value);

    // Enciphers (deciphers) the whole of InFile into OutFile, which must not
    // exist unless Overwrite. OutFile is written through a temporary file and
    // a rename, so a failure leaves an old OutFile whole. False for a missing
    // or empty source, an existing destination without Overwrite, a failed
    // read, cipher operation or write. The file goes through in pieces of
    // file_piece_size bytes, never held whole; the bytes written, the
    // Progress values and the errors are those of EncryptByte (DecryptByte)
    // over the whole file, except that a failed read or write ends the
    // operation where it happened.
    bool EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key);
    bool DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key);

    // The key as bytes, for keys that are not texts. Same rules as Key().
    bool set_key_bytes(const QByteArray& key);

    // One block through the cipher under the current tables (no chaining).
    void encipher_block(quint32& left, quint32& right) const;
    void decipher_block(quint32& left, quint32& right) const;

    // Source of the container's two random integers; each call gives one,
    // of which the low 31 bits count. An empty function restores the default,
    // the system's random source.
    void set_random_source(std::function<quint32()> source);

    // Runs pending window events during long operations. Called once per
    // whole percent of progress, right after the Progress event. The default
    // runs the application's pending events when there is an application
    // object; an empty function runs nothing.
    void set_event_pump(std::function<void()> pump);

    qint32 error_number() const { return m_error_number; }
    QString error_description() const { return m_error_description; }

signals:
    // 0 to 100 as a cipher operation goes; at most once per whole percent,
    // 100 after the last block of an operation that succeeded.
    void Progress(qint32 Percent);

private:
    struct ProgressState;

    bool cipher_file(bool encipher, const QString& in_file, const QString& out_file, bool overwrite,
                     const QString& key);
    bool encipher_stream(QIODevice& input, qsizetype length, const std::function<bool(const char*, qsizetype)>& write);
    bool decipher_stream(QIODevice& input, qsizetype length, const std::function<bool(const char*, qsizetype)>& write);
    bool data_fits_container(qsizetype length);
    bool is_container_length(qsizetype length);
    void write_container_head(uchar* head, qsizetype length);
    bool begin_operation(const QString& key);
    void report_progress(ProgressState& state, qsizetype offset);
    void finish_progress(ProgressState& state);
    void set_error(qint32 number, const QString& description);
    void clear_error();
    quint32 next_random();

    std::array<quint32, 18> m_p;
    std::array<std::array<quint32, 256>, 4> m_s;
    QByteArray m_current_key;
    std::function<quint32()> m_random;
    std::function<void()> m_pump;
    bool m_busy = false;
    qint32 m_error_number = 0;
    QString m_error_description;
};
