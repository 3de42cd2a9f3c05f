#pragma once

// Turns a fuzzer's bytes into the texts and choices a harness passes on.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace kestrin::fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_provider(data, size) {}

    // Text of at most `maxBytes` UTF-8 bytes, invalid sequences included as Qt decodes them.
    QString text(size_t maxBytes = 512)
    {
        const std::string bytes = m_provider.ConsumeRandomLengthString(maxBytes);
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    QString rest() { return QString::fromUtf8(restBytes()); }
    QByteArray restBytes()
    {
        const std::string bytes = m_provider.ConsumeRemainingBytesAsString();
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    QStringList lines(size_t maxBytes = 2048) { return text(maxBytes).split(u'\n'); }
    int number(int min, int max) { return m_provider.ConsumeIntegralInRange(min, max); }
    bool flag() { return m_provider.ConsumeBool(); }
    bool empty() { return m_provider.remaining_bytes() == 0; }

private:
    FuzzedDataProvider m_provider;
};

} // namespace kestrin::fuzz
