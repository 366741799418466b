/*
 * Reads and writes the OLE compound file that wraps an Excel 97-2003 workbook, through libgsf.
 * ReadCompoundFile(path) loads the bytes with a size cap and passes them to
 * ReadCompoundFile(bytes), which opens them as a memory input. readFrom checks the header, and
 * readChildren walks the storages recursively. It lifts the top-level "Workbook" stream into
 * CompoundFile::workbook and keeps every other stream and storage in others, so they can be
 * written back. Writing reverses this: CompoundFileBytes builds the whole container in memory with
 * Workbook first, and WriteCompoundFile hands those bytes to WriteFileAtomically. initGsf must run
 * before any libgsf call.
 */
#include "CompoundFile.h"

#include "GsfObject.h"
#include "LibraryLog.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <gsf/gsf.h>

#include <memory>
#include <mutex>

namespace quorvel::workbook {

namespace {

// Streams larger than this are not workbooks we can hold in memory.
constexpr gsf_off_t kMaxStream = gsf_off_t(512) * 1024 * 1024;
// A workbook file larger than this is refused before it is read.
constexpr qint64 kMaxFileSize = qint64(128) * 1024 * 1024;
// Depth is 0 at the root, so the seventeenth level of nested storages throws. This bounds the
// recursion for hostile or damaged files.
constexpr int kMaxDepth = 16;

// Log routing is installed before gsf_init, so messages from initialisation are kept as well. Both
// run once per process.
void initGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RouteLibraryLog();
        gsf_init();
    });
}

// The size is checked before anything is allocated. A negative size, which is unknown, is refused.
// A zero-length stream returns an empty vector without a read call.
std::vector<std::uint8_t> readAll(GsfInput* input)
{
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > kMaxStream)
        throw CompoundFileError("one of its parts is too large");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (size > 0 && !gsf_input_read(input, std::size_t(size), data.data()))
        throw CompoundFileError("one of its parts is damaged");
    return data;
}

// top is true only for the root. workbook and book are dereferenced only when top is set, so the
// nested calls pass null for them.
std::vector<CompoundEntry> readChildren(GsfInfile* dir, bool top, std::vector<std::uint8_t>* workbook, bool* book, int depth)
{
    if (depth > kMaxDepth)
        throw CompoundFileError("its folders nest too deeply");
    std::vector<CompoundEntry> entries;
    const int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(dir, i);
        GsfPtr<GsfInput> child(gsf_infile_child_by_index(dir, i));
        if (!child || !name)
            throw CompoundFileError("one of its parts is damaged");
        CompoundEntry entry;
        entry.name = name;
        // An infile reporting zero or more children is a storage, so an empty storage is still
        // kept as one; -1 marks a plain stream.
        const int grandChildren = GSF_IS_INFILE(child.get()) ? gsf_infile_num_children(GSF_INFILE(child.get())) : -1;
        if (grandChildren >= 0) {
            entry.storage = true;
            entry.children = readChildren(GSF_INFILE(child.get()), false, nullptr, nullptr, depth + 1);
        } else if (top && entry.name == "Workbook") {
            *workbook = readAll(child.get());
            // The Workbook stream is left out of entries, so it is written once, as the dedicated
            // first child.
            continue;
        } else {
            // A "Book" stream is still kept as an ordinary entry; the flag only chooses readFrom's
            // message when no Workbook stream exists.
            if (top && entry.name == "Book")
                *book = true;
            entry.data = readAll(child.get());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// head is the whole byte span. The zip signature is tested first, so a .xlsx gets its own message.
// The file must then have at least 512 bytes and begin with kMagic.
CompoundFile readFrom(GsfInput* input, std::span<const std::uint8_t> head)
{
    static const std::uint8_t kMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (head.size() >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4)
        throw CompoundFileError("it is an Excel 2007 or later workbook (.xlsx), not an Excel 97-2003 workbook");
    if (head.size() < 512 || !std::equal(std::begin(kMagic), std::end(kMagic), head.begin()))
        throw CompoundFileError(head.size() < 8 ? "it is empty or far too short to be an Excel 97-2003 workbook"
                                                : "it is not an Excel 97-2003 workbook");
    const GsfPtr<GsfInfile> ole = MadeOrNull<GsfInfile>([&](GError** error) { return gsf_infile_msole_new(input, error); });
    if (!ole)
        throw CompoundFileError("it is damaged: its compound file structure cannot be read");
    CompoundFile file;
    bool book = false;
    file.others = readChildren(ole.get(), true, &file.workbook, &book, 0);
    // The class id is kept so CompoundFileBytes can write the same one back.
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.get()), file.classId.data());
    // A zero-length Workbook stream counts as no workbook.
    if (file.workbook.empty()) {
        if (book)
            throw CompoundFileError("it is in the Excel 5.0/95 format; only Excel 97-2003 workbooks can be opened");
        throw CompoundFileError("it holds no workbook");
    }
    return file;
}

// Rebuilds the tree in the order read. Every child is closed, and a storage is closed only after
// its own children.
void writeChildren(GsfOutfile* dir, const std::vector<CompoundEntry>& entries)
{
    for (const CompoundEntry& entry : entries) {
        GsfPtr<GsfOutput> child(gsf_outfile_new_child(dir, entry.name.c_str(), entry.storage));
        if (!child)
            throw CompoundFileError("a part of the workbook could not be written");
        if (entry.storage)
            writeChildren(GSF_OUTFILE(child.get()), entry.children);
        else if (!entry.data.empty() && !gsf_output_write(child.get(), entry.data.size(), entry.data.data()))
            throw CompoundFileError("a part of the workbook could not be written");
        if (!gsf_output_close(child.get()))
            throw CompoundFileError("a part of the workbook could not be written");
    }
}

} // namespace

// The first TakeLibraryMessages clears lines left on this thread by earlier work, so only this
// read's lines can join the error. On success those lines are discarded.
CompoundFile ReadCompoundFile(std::span<const std::uint8_t> bytes)
{
    initGsf();
    TakeLibraryMessages();
    try {
        // With FALSE, libgsf does not take ownership of the buffer, so bytes must outlive input,
        // which is released inside this scope.
        GsfPtr<GsfInput> input(gsf_input_memory_new(bytes.data(), gsf_off_t(bytes.size()), FALSE));
        if (!input)
            throw CompoundFileError("it cannot be read");
        CompoundFile file = readFrom(input.get(), bytes);
        TakeLibraryMessages();
        return file;
    } catch (const CompoundFileError& e) {
        // What libgsf said about the damage belongs to this failure, not to the terminal.
        const QStringList said = TakeLibraryMessages();
        if (said.isEmpty())
            throw;
        // Only the first kept line is added, for example "it holds no workbook (GLib: ...)". With
        // none, the plain rethrow keeps the original exception.
        throw CompoundFileError(std::string(e.what()) + " (" + said.first().toStdString() + ")");
    }
}

// QFileInfo::exists is false for a dangling symlink. The isSymLink test lets such a link reach
// ReadRegularFile, which reports its own problem. A trailing period is dropped because the message
// completes "because <reason>".
CompoundFile ReadCompoundFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw CompoundFileError("it does not exist");
    QByteArray bytes;
    if (QString problem = ReadRegularFile(path, bytes, kMaxFileSize); !problem.isEmpty()) {
        if (problem.endsWith(QLatin1Char('.')))
            problem.chop(1);
        throw CompoundFileError(problem.toStdString());
    }
    return ReadCompoundFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

// The inner scope closes and releases the container before sink's bytes are read.
QByteArray CompoundFileBytes(const CompoundFile& file)
{
    initGsf();
    // Built in memory: libgsf never creates files of its own (its save-file names would not be ours).
    GsfPtr<GsfOutput> sink(gsf_output_memory_new());
    if (!sink)
        throw CompoundFileError("there is not enough memory");
    {
        GsfPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (!ole)
            throw CompoundFileError("the file cannot be created");
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), file.classId.data());
        {
            GsfPtr<GsfOutput> stream(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
            if (!stream || !gsf_output_write(stream.get(), file.workbook.size(), file.workbook.data())
                || !gsf_output_close(stream.get()))
                throw CompoundFileError("the workbook could not be written");
        }
        writeChildren(ole.get(), file.others);
        if (!gsf_output_close(GSF_OUTPUT(ole.get())))
            throw CompoundFileError("the file could not be completed");
    }
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    // An empty result with null bytes is accepted; only a null pointer for a non-empty size fails.
    if (size < 0 || (size > 0 && !bytes))
        throw CompoundFileError("the file could not be completed");
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

// CompoundFileBytes runs to completion before WriteFileAtomically is called, so a failure while
// building never touches path.
void WriteCompoundFile(const QString& path, const CompoundFile& file, FileService& files)
{
    if (const FileWriteResult written = WriteFileAtomically(path, CompoundFileBytes(file), files); !written)
        throw CompoundFileError(written.error.toStdString());
}

} // namespace quorvel::workbook
