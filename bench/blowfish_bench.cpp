// Enciphering 1 MB: clsBlowfish (container, chaining, progress) beside
// OpenSSL's Blowfish-CBC over the same bytes, and the ratio of their speeds.
// The aim is at least half of OpenSSL's speed.

#include "app/cls_blowfish.h"

#include <benchmark/benchmark.h>

// The low-level Blowfish calls are deprecated in OpenSSL 3 but are the
// plain CBC loop we want to compare with.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace {

constexpr qsizetype megabyte = 1 << 20;

QByteArray random_data(qsizetype size)
{
    std::mt19937 rng(1);
    QByteArray out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

// Bytes per second of the last (longest) run of each benchmark, by name.
std::map<std::string, double>& speeds()
{
    static std::map<std::string, double> s;
    return s;
}

// Times the benchmark loop itself, so the ratio uses the same figures the
// report shows.
class Stopwatch {
public:
    Stopwatch(benchmark::State& state, std::string name)
        : m_state(state), m_name(std::move(name)), m_start(std::chrono::steady_clock::now())
    {
    }
    ~Stopwatch()
    {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        const double bytes = static_cast<double>(m_state.iterations()) * megabyte;
        m_state.SetBytesProcessed(static_cast<int64_t>(bytes));
        if (seconds > 0)
            speeds()[m_name] = bytes / seconds;
    }

private:
    benchmark::State& m_state;
    std::string m_name;
    std::chrono::steady_clock::time_point m_start;
};

void cls_blowfish_encrypt_1mb(benchmark::State& state)
{
    const QByteArray plain = random_data(megabyte);
    clsBlowfish bf;
    bf.Key(QStringLiteral("benchmark key"));
    bf.set_event_pump({});
    QByteArray data;
    {
        Stopwatch watch(state, __func__);
        for (auto _ : state) {
            data = plain;
            bf.EncryptByte(data, QString());
            benchmark::DoNotOptimize(data.constData());
        }
    }
}

void cls_blowfish_decrypt_1mb(benchmark::State& state)
{
    clsBlowfish bf;
    bf.Key(QStringLiteral("benchmark key"));
    bf.set_event_pump({});
    QByteArray container = random_data(megabyte - 12);
    bf.EncryptByte(container, QString());
    QByteArray data;
    {
        Stopwatch watch(state, __func__);
        for (auto _ : state) {
            data = container;
            bf.DecryptByte(data, QString());
            benchmark::DoNotOptimize(data.constData());
        }
    }
}

// OpenSSL's CBC loop over 1 MB of random bytes; mode is BF_ENCRYPT or
// BF_DECRYPT (the bytes need not be a real cipher text to time it).
void openssl_blowfish_cbc(benchmark::State& state, const std::string& name, int mode)
{
    const QByteArray input = random_data(megabyte);
    const QByteArray key("benchmark key");
    BF_KEY bf_key;
    BF_set_key(&bf_key, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.constData()));
    QByteArray out(megabyte, '\0');
    {
        Stopwatch watch(state, name);
        for (auto _ : state) {
            unsigned char iv[8] = {};
            BF_cbc_encrypt(reinterpret_cast<const unsigned char*>(input.constData()),
                           reinterpret_cast<unsigned char*>(out.data()), megabyte, &bf_key, iv, mode);
            benchmark::DoNotOptimize(out.constData());
        }
    }
}

void openssl_blowfish_cbc_1mb(benchmark::State& state)
{
    openssl_blowfish_cbc(state, __func__, BF_ENCRYPT);
}

void openssl_blowfish_cbc_decrypt_1mb(benchmark::State& state)
{
    openssl_blowfish_cbc(state, __func__, BF_DECRYPT);
}

void print_ratio(const char* what, const std::string& ours, const std::string& theirs)
{
    const auto& s = speeds();
    if (!s.count(ours) || !s.count(theirs))
        return;
    std::printf("%s: clsBlowfish %.1f MB/s, OpenSSL Blowfish-CBC %.1f MB/s, ratio %.2f (aim: at least 0.50)\n",
                what, s.at(ours) / megabyte, s.at(theirs) / megabyte, s.at(ours) / s.at(theirs));
}

}  // namespace

BENCHMARK(cls_blowfish_encrypt_1mb)->Unit(benchmark::kMillisecond);
BENCHMARK(openssl_blowfish_cbc_1mb)->Unit(benchmark::kMillisecond);
BENCHMARK(cls_blowfish_decrypt_1mb)->Unit(benchmark::kMillisecond);
BENCHMARK(openssl_blowfish_cbc_decrypt_1mb)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_ratio("Encipher 1 MB", "cls_blowfish_encrypt_1mb", "openssl_blowfish_cbc_1mb");
    print_ratio("Decipher 1 MB", "cls_blowfish_decrypt_1mb", "openssl_blowfish_cbc_decrypt_1mb");
    return 0;
}
