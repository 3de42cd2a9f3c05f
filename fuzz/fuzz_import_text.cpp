// Delimited and fixed-width import files: any bytes, any delimiter, quote and widths.
#include "fuzz_input.h"

#include "administration/import_readers.h"

using namespace kestrin::transfer;

// Each input chooses format, delimiter, quote, header flag and up to six widths of 0 to 40, then
// passes the remaining bytes through decodeText to the matching reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrin::fuzz::Input in(data, size);
    static const char16_t delimiters[] = {u',', u';', u'\t', u'|', u' ', u'"'};
    // A zero quote and a comma quote are offered, as is a '"' delimiter, so quote and delimiter
    // can collide.
    static const char16_t quotes[] = {u'"', u'\'', 0, u','};
    SourceOptions options;
    options.format = in.flag() ? SourceFormat::Delimited : SourceFormat::FixedWidth;
    options.delimiter = QChar(delimiters[in.number(0, 5)]);
    options.quote = QChar(quotes[in.number(0, 3)]);
    options.firstRowHoldsNames = in.flag();
    const int widths = in.number(0, 6);
    for (int i = 0; i < widths; ++i)
        options.widths << in.number(0, 40);
    const QString text = decodeText(in.restBytes());
    try {
        if (options.format == SourceFormat::Delimited)
            readDelimited(text, options);
        else
            readFixedWidth(text, options);
    } catch (const ReadError&) {
    }
    return 0;
}
