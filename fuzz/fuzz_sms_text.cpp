// SMS texts wrapped to the gateway's lines and split into parts: nothing lost or added
// but the line breaks, no part too long.
#include "fuzz_input.h"

#include "messaging/sms_text.h"

#include <cstdlib>

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const int width = in.number(1, 200);
    const QString text = in.rest();
    const QString wrapped = wrapSmsText(text, width);
    QString unwrapped = wrapped;
    unwrapped.remove(QStringLiteral("\r\n"));
    QString plain = text;
    plain.remove(QStringLiteral("\r\n"));
    if (unwrapped != plain)
        std::abort();
    const QStringList parts = smsParts(wrapped);
    qsizetype total = 0;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > kSmsPartLength)
            std::abort();
        total += part.size();
    }
    if (total != wrapped.size())
        std::abort();
    smsCounterText(text);
    return 0;
}
