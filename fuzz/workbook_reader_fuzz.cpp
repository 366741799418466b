// Feeds arbitrary bytes to the workbook reader: as a compound file when they look like one,
// else as a BIFF8 workbook stream. What the reader accepts must be written and read back.

#include "biff/BiffReader.h"
#include "biff/BiffWriter.h"
#include "biff/CompoundFile.h"

#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

using namespace quorvel::workbook;

namespace {
void quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
} // namespace

// libgsf logs every damaged compound file it meets; the fuzzer's own output matters more.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_log_set_default_handler(quiet, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    std::vector<std::uint8_t> stream;
    if (size >= 8 && data[0] == 0xD0 && data[1] == 0xCF) {
        try {
            stream = ReadCompoundFile(bytes).workbook;
        } catch (const CompoundFileError&) {
            return 0;
        }
        bytes = stream;
    }
    std::unique_ptr<Workbook> book;
    try {
        book = ReadWorkbookStream(bytes);
    } catch (const MalformedData&) {
        return 0;
    }
    const std::vector<std::uint8_t> written = WriteWorkbookStream(*book);
    try {
        const std::unique_ptr<Workbook> again = ReadWorkbookStream(written);
        if (again->sheets.size() != book->sheets.size())
            std::abort();
        for (std::size_t i = 0; i < book->sheets.size(); ++i) {
            if (again->sheets[i]->cells.size() != book->sheets[i]->cells.size()) {
                std::fprintf(stderr, "sheet %zu: %zu cells written, %zu read back\n", i,
                             book->sheets[i]->cells.size(), again->sheets[i]->cells.size());
                std::abort();
            }
        }
    } catch (const MalformedData& e) {
        std::fprintf(stderr, "written stream refused: %s\n", e.what());
        std::abort(); // the writer made a stream its own reader refuses
    }
    return 0;
}
