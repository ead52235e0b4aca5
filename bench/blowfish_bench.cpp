// The cipher beside OpenSSL's Blowfish-CBC, at 1 MB and at 64 MB, each way.
//
// Each iteration of a paired benchmark times clsBlowfish (container, chaining,
// progress) and OpenSSL's plain CBC loop over the same number of bytes, one
// after the other, the order alternating from one iteration to the next. Each
// side starts from a fresh, unshared input and writes a fresh output (ours
// replaces the caller's array, OpenSSL's writes into a new buffer), so both
// pay the same first touches of new memory. After the runs, one line per
// figure gives the medians and their ratio; the aim is at least 0.9 x
// OpenSSL's speed, i.e. our time at most 1/0.9 of OpenSSL's.
//
// The file benchmarks encipher and decipher a 64 MB file on disk through the
// temporary-and-rename write (no peer: they show what reading and writing add).

#include "app/cls_blowfish.h"

#include "peer_report.h"

#include <benchmark/benchmark.h>

// The low-level Blowfish calls are deprecated in OpenSSL 3 but are the
// plain CBC loop we want to compare with.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qsizetype megabyte = qsizetype{1} << 20;
constexpr double aim_ratio = 1.0 / 0.9;
const QString bench_key = QStringLiteral("benchmark key");

QByteArray random_data(qsizetype size)
{
    std::mt19937 rng(1);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

// The 72 key bytes that give OpenSSL's key schedule the tables ours builds
// from the same key (each byte of a key word is the OR of the key bytes up to
// its place), so both sides run the same rounds over the same tables.
BF_KEY openssl_key(const QByteArray& key)
{
    QByteArray words(72, '\0');
    qsizetype next = 0;
    for (int word = 0; word < 18; ++word) {
        uchar accumulated = 0;
        for (int k = 0; k < 4; ++k) {
            accumulated |= static_cast<uchar>(key[next]);
            next = (next + 1) % key.size();
            words[word * 4 + k] = static_cast<char>(accumulated);
        }
    }
    BF_KEY bf_key;
    BF_set_key(&bf_key, static_cast<int>(words.size()), reinterpret_cast<const unsigned char*>(words.constData()));
    return bf_key;
}

// The paired samples of each figure, in the order the figures ran.
struct Figure {
    std::string name;
    std::vector<double> ours;
    std::vector<double> peer;
};

std::vector<Figure>& figures()
{
    static std::vector<Figure> f;
    return f;
}

Figure& figure(const std::string& name)
{
    for (Figure& f : figures()) {
        if (f.name == name)
            return f;
    }
    figures().push_back({name, {}, {}});
    return figures().back();
}

// One paired benchmark. input is what both sides start from each time: ours
// gets an unshared copy of it and replaces it by its result, OpenSSL reads it
// and writes a new buffer of the same size.
void paired(benchmark::State& state, const std::string& name, const QByteArray& input, bool encipher)
{
    clsBlowfish bf;
    bf.set_event_pump({});
    bf.Key(bench_key);
    const BF_KEY bf_key = openssl_key(bench_key.toLatin1());
    const int mode = encipher ? BF_ENCRYPT : BF_DECRYPT;
    // OpenSSL's CBC call takes whole blocks; a plain input of any length is
    // timed over its whole blocks.
    const qsizetype peer_length = input.size() / 8 * 8;

    Figure& f = figure(name);
    f.ours.clear();
    f.peer.clear();
    bool peer_first = false;
    for (auto _ : state) {
        QByteArray ours_data(input.constData(), input.size());  // unshared, no spare room
        QByteArray peer_out(peer_length, Qt::Uninitialized);
        bool ok = false;
        const auto run_ours = [&] {
            ok = encipher ? bf.EncryptByte(ours_data, QString()) : bf.DecryptByte(ours_data, QString());
            benchmark::DoNotOptimize(ours_data.constData());
        };
        const auto run_peer = [&] {
            unsigned char iv[8] = {};
            BF_cbc_encrypt(reinterpret_cast<const unsigned char*>(input.constData()),
                           reinterpret_cast<unsigned char*>(peer_out.data()), peer_length, &bf_key, iv, mode);
            benchmark::DoNotOptimize(peer_out.constData());
        };
        double ours_s = 0;
        double peer_s = 0;
        if (peer_first) {
            peer_s = seconds(run_peer);
            ours_s = seconds(run_ours);
        } else {
            ours_s = seconds(run_ours);
            peer_s = seconds(run_peer);
        }
        peer_first = !peer_first;
        if (!ok) {
            state.SkipWithError("the cipher operation failed");
            return;
        }
        state.SetIterationTime(ours_s);
        f.ours.push_back(ours_s);
        f.peer.push_back(peer_s);
    }
    state.counters["median_ms"] = median_ms(f.ours);
    state.counters["openssl_median_ms"] = median_ms(f.peer);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.size());
}

QByteArray container_of(qsizetype data_size)
{
    QByteArray data = random_data(data_size);
    clsBlowfish bf;
    bf.set_event_pump({});
    bf.EncryptByte(data, bench_key);
    return data;
}

void encipher_1mb(benchmark::State& state)
{
    static const QByteArray input = random_data(megabyte);
    paired(state, "encipher 1 MB", input, true);
}

void decipher_1mb(benchmark::State& state)
{
    static const QByteArray input = container_of(megabyte);
    paired(state, "decipher 1 MB", input, false);
}

void encipher_64mb(benchmark::State& state)
{
    const QByteArray input = random_data(64 * megabyte);
    paired(state, "encipher 64 MB", input, true);
}

void decipher_64mb(benchmark::State& state)
{
    const QByteArray input = container_of(64 * megabyte);
    paired(state, "decipher 64 MB", input, false);
}

// EncryptFile then DecryptFile of a 64 MB file, each timed on its own.
void file_64mb(benchmark::State& state, bool encipher)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.bin");
    const QString cipher = dir.filePath("cipher.dat");
    const QString back = dir.filePath("back.bin");
    {
        // Written a megabyte at a time, so that the program's peak memory
        // (time -v) shows what the file operations hold.
        const QByteArray chunk = random_data(megabyte);
        QFile f(plain);
        bool written = f.open(QIODevice::WriteOnly);
        for (int i = 0; written && i < 64; ++i)
            written = f.write(chunk) == chunk.size();
        if (!written) {
            state.SkipWithError("cannot write the source file");
            return;
        }
    }
    clsBlowfish bf;
    bf.set_event_pump({});
    bf.Key(bench_key);
    if (!bf.EncryptFile(plain, cipher, true, QString())) {
        state.SkipWithError("EncryptFile failed");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        bool ok = false;
        const double s = seconds([&] {
            ok = encipher ? bf.EncryptFile(plain, cipher, true, QString())
                          : bf.DecryptFile(cipher, back, true, QString());
        });
        if (!ok) {
            state.SkipWithError("the file operation failed");
            return;
        }
        state.SetIterationTime(s);
        times.push_back(s);
    }
    state.counters["median_ms"] = median_ms(times);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64 * megabyte);
}

void encrypt_file_64mb(benchmark::State& state)
{
    file_64mb(state, true);
}

void decrypt_file_64mb(benchmark::State& state)
{
    file_64mb(state, false);
}

}  // namespace

BENCHMARK(encipher_1mb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(61);
BENCHMARK(decipher_1mb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(61);
BENCHMARK(encipher_64mb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(decipher_64mb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(encrypt_file_64mb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(decrypt_file_64mb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figure& f : figures()) {
        if (f.ours.empty())
            continue;
        const std::string figure_name = "cipher " + f.name;
        const std::string peer_name = "OpenSSL Blowfish-CBC " + f.name;
        report_peer(figure_name.c_str(), median_ms(f.ours), peer_name.c_str(), median_ms(f.peer), aim_ratio);
    }
    return figures_status();
}
