// XML import files: any bytes.
#include "fuzz_input.h"

#include "administration/import_readers.h"

using namespace kestrin::transfer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        // The whole input goes to readXml as raw bytes; only a ReadError is accepted as a refusal.
        readXml(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const ReadError&) {
    }
    return 0;
}
