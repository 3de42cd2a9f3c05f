#include "pdf_page_stream.h"

#include "output_file.h"
#include "page_painter.h"
#include "pdf_writer.h"

#include <QPainter>
#include <QPdfWriter>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace kestrin::reports {

namespace {

// Enough for the painter never to wait for the layout in a steady run, few enough that
// a report of thousands of pages stays small in memory.
constexpr std::size_t pagesAhead = 16;

// Thrown inside the writer when the stream is dropped unfinished: the file is cancelled.
struct Abandoned {};

} // namespace

struct PdfPageStream::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Page> pages;
    bool closed = false;    // no more pages will come
    bool abandoned = false; // the file must not be kept
    bool done = false;      // the writer has stopped
    std::exception_ptr failure;
    std::thread writer;

    // The next page to paint; nothing once the stream is closed and drained.
    std::optional<Page> take()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !pages.empty() || closed || abandoned; });
        if (abandoned)
            throw Abandoned();
        if (pages.empty())
            return std::nullopt;
        Page page = std::move(pages.front());
        pages.pop_front();
        changed.notify_all();
        return page;
    }

    void write(const QString& path, const Document& header)
    {
        try {
            writeFileAtomically(path, [&](QIODevice& file) {
                QPdfWriter writer(&file);
                setUpPdfWriter(writer, header);
                QPainter painter;
                if (!painter.begin(&writer))
                    return false;
                const qreal scale = pdfPageScale(writer);
                bool first = true;
                while (std::optional<Page> page = take()) {
                    if (!first && !writer.newPage())
                        return false;
                    paintPage(painter, *page, scale);
                    first = false;
                }
                return painter.end();
            });
        } catch (const Abandoned&) {
        } catch (...) {
            std::lock_guard lock(mutex);
            failure = std::current_exception();
        }
        std::lock_guard lock(mutex);
        done = true;
        changed.notify_all();
    }
};

PdfPageStream::PdfPageStream(const QString& path) : m_path(path) {}

PdfPageStream::~PdfPageStream()
{
    if (!m_shared)
        return;
    {
        std::lock_guard lock(m_shared->mutex);
        if (!m_finished)
            m_shared->abandoned = true;
        m_shared->closed = true;
    }
    m_shared->changed.notify_all();
    if (m_shared->writer.joinable())
        m_shared->writer.join();
}

void PdfPageStream::start(const Document& header)
{
    m_shared = std::make_unique<Shared>();
    Document paper;
    paper.title = header.title;
    paper.pageSize = header.pageSize;
    m_shared->writer = std::thread(
        [shared = m_shared.get(), path = m_path, paper] { shared->write(path, paper); });
}

void PdfPageStream::add(const Document& header, Page page)
{
    if (!m_shared)
        start(header);
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(
        lock, [this] { return m_shared->pages.size() < pagesAhead || m_shared->done; });
    if (m_shared->failure)
        std::rethrow_exception(m_shared->failure);
    if (m_shared->done)
        throwCannotWrite(m_path, QStringLiteral("the document could not be written"));
    m_shared->pages.push_back(std::move(page));
    ++m_pages;
    m_shared->changed.notify_all();
}

int PdfPageStream::finish(const Document& header)
{
    if (!m_shared) {
        writePdf(header, m_path); // no page came: the same file an empty document gives
        m_finished = true;
        return 0;
    }
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->closed = true;
        m_shared->changed.notify_all();
        m_shared->changed.wait(lock, [this] { return m_shared->done; });
        m_finished = !m_shared->failure;
    }
    m_shared->writer.join();
    if (m_shared->failure)
        std::rethrow_exception(m_shared->failure);
    return m_pages;
}

} // namespace kestrin::reports
