#pragma once

#include "reports/engine/document.h"

#include <QString>

#include <memory>

namespace kestrin::reports {

// Writes a PDF page by page on a thread of its own, so a long report is painted while its
// layout is still going on and no more than a few of its pages are held at once.
//
//   PdfPageStream pdf(path);
//   layout with pageDone = [&](const Document& header, Page page) { pdf.add(header, page); }
//   pdf.finish(header);   // waits for the writer; the file is in place once it returns
//
// The file is written all or nothing, as writePdf writes it. add() and finish() throw the
// writer's OutputError ("Cannot write <path>: <reason>") once it has failed; a stream
// destroyed before finish() leaves no file behind.
class PdfPageStream {
public:
    explicit PdfPageStream(const QString& path);
    ~PdfPageStream();
    PdfPageStream(const PdfPageStream&) = delete;
    PdfPageStream& operator=(const PdfPageStream&) = delete;

    // Queues a page; the first one starts the writer with the header's title and paper.
    // Waits while the writer is a few pages behind.
    void add(const Document& header, Page page);
    // Waits until every page is written and the file is in place. A document without
    // pages is written as writePdf writes an empty one. Returns the number of pages.
    int finish(const Document& header);

private:
    struct Shared;
    void start(const Document& header);

    QString m_path;
    std::unique_ptr<Shared> m_shared;
    int m_pages = 0;
    bool m_finished = false;
};

} // namespace kestrin::reports
