/*
 * Shows a Document one page at a time in a scroll area, as a pixmap that renderPage draws at the
 * current zoom. Rendered pages are kept in a QCache keyed by page index, costed in kilobytes. Zoom
 * has three modes: fixed, fit-width and whole-page. refit recomputes the fit modes on every
 * resize, and any explicit zoom switches to fixed. Every change of page or zoom ends in showPage,
 * which sets the image, sizes the label, updates the indicators and enables the actions to match.
 * Print and Save run through runCommand, so their errors become messages and do not escape the
 * slot.
 */
#include "preview_window.h"

#include "document_printer.h"
#include "export_filters.h"
#include "output_error.h"
#include "page_painter.h"
#include "platform/desktop_services.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWheelEvent>

namespace kestrin::reports {

namespace {

// Zoom in multiplies by this step and zoom out divides by it, so from 100% one step in gives 125%
// and one step out gives 80%. Results are clamped to the two bounds below.
constexpr qreal zoomStep = 1.25;
constexpr qreal minimumZoom = 0.1;
constexpr qreal maximumZoom = 8.0;
constexpr int pageMargin = 12;          // grey border around the page, in screen pixels
// The QCache budget, in the same kilobyte units that pageImage charges per image (sizeInBytes /
// 1024), so it is 96 MB of rendered pages.
constexpr int imageCacheKb = 96 * 1024; // pages kept drawn at the current zoom

// Creates the action through addWindowAction, with a theme icon that falls back to the style's
// standard pixmap. Its shortcut is scoped to this window, so it fires only while this window is
// active.
QAction* previewAction(QWidget* owner, const char* name, const QString& caption,
                       const QString& hint, const QKeySequence& shortcut, const char* icon,
                       QStyle::StandardPixmap fallback)
{
    QAction* action = addWindowAction(owner, QString::fromLatin1(name), caption, hint,
                                      themeIcon(QString::fromLatin1(icon), fallback));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// A file name for the save dialog to start from: the title without characters that
// file systems refuse.
QString suggestedFileName(const QString& title)
{
    QString name = title.trimmed();
    // Control characters below 0x20 are replaced as well; e.g. "Sales: Q1/Q2" becomes "Sales_
    // Q1_Q2".
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // A title that is empty or only whitespace trims to nothing, and then gives "Report".
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

} // namespace

// Only a document asking for WholePage starts in that mode; every other InitialZoom value starts
// fitted to the width. m_zoomMode can read m_document because m_document is declared, and so
// initialised, before it. m_zoom stays 1.0 until refit replaces it.
Tfrm_Preview::Tfrm_Preview(Document document, MessageService& messages, DesktopServices& desktop,
                           QWidget* parent)
    : QMainWindow(parent),
      act_First(previewAction(
          this, "act_First", QStringLiteral("&First Page"), QStringLiteral("Go to the first page"),
          QKeySequence(Qt::CTRL | Qt::Key_Home), "go-first", QStyle::SP_MediaSkipBackward)),
      act_Prior(previewAction(this, "act_Prior", QStringLiteral("&Previous Page"),
                              QStringLiteral("Go to the previous page"),
                              QKeySequence(Qt::Key_PageUp), "go-previous", QStyle::SP_ArrowLeft)),
      act_Next(previewAction(this, "act_Next", QStringLiteral("&Next Page"),
                             QStringLiteral("Go to the next page"), QKeySequence(Qt::Key_PageDown),
                             "go-next", QStyle::SP_ArrowRight)),
      act_Last(previewAction(
          this, "act_Last", QStringLiteral("&Last Page"), QStringLiteral("Go to the last page"),
          QKeySequence(Qt::CTRL | Qt::Key_End), "go-last", QStyle::SP_MediaSkipForward)),
      act_Zoom_In(previewAction(this, "act_Zoom_In", QStringLiteral("Zoom &In"),
                                QStringLiteral("Enlarge the page"), QKeySequence::ZoomIn, "zoom-in",
                                QStyle::SP_ArrowUp)),
      act_Zoom_Out(previewAction(this, "act_Zoom_Out", QStringLiteral("Zoom &Out"),
                                 QStringLiteral("Reduce the page"), QKeySequence::ZoomOut,
                                 "zoom-out", QStyle::SP_ArrowDown)),
      act_Zoom_100(previewAction(this, "act_Zoom_100", QStringLiteral("&100%"),
                                 QStringLiteral("Show the page at its actual size"),
                                 QKeySequence(Qt::CTRL | Qt::Key_0), "zoom-original",
                                 QStyle::SP_FileDialogInfoView)),
      act_Fit_Width(previewAction(this, "act_Fit_Width", QStringLiteral("Page &Width"),
                                  QStringLiteral("Fit the width of the page to the window"),
                                  QKeySequence(Qt::CTRL | Qt::Key_2), "zoom-fit-width",
                                  QStyle::SP_TitleBarMaxButton)),
      act_Whole_Page(previewAction(this, "act_Whole_Page", QStringLiteral("&Whole Page"),
                                   QStringLiteral("Show the whole page in the window"),
                                   QKeySequence(Qt::CTRL | Qt::Key_1), "zoom-fit-best",
                                   QStyle::SP_TitleBarNormalButton)),
      act_Print(previewAction(this, "act_Print", QStringLiteral("&Print"),
                              QStringLiteral("Print the report"), QKeySequence::Print,
                              "document-print", QStyle::SP_ComputerIcon)),
      act_Save(previewAction(this, "act_Save", QStringLiteral("&Save"),
                             QStringLiteral("Save the report to a file (PDF, text, CSV, "
                                            "spreadsheet, HTML, rich text or SVG)"),
                             QKeySequence::Save, "document-save-as", QStyle::SP_DialogSaveButton)),
      act_Close(previewAction(this, "act_Close", QStringLiteral("&Close"),
                              QStringLiteral("Close the preview"), QKeySequence(Qt::Key_Escape),
                              "window-close", QStyle::SP_DialogCloseButton)),
      m_document(std::move(document)), m_messages(messages), m_desktop(desktop),
      m_scroll(new QScrollArea(this)), m_pageView(new QLabel), m_pageIndicator(new QLabel(this)),
      m_zoomIndicator(new QLabel(this)), m_images(imageCacheKb),
      m_zoomMode(m_document.zoom == InitialZoom::WholePage ? ZoomMode::WholePage
                                                           : ZoomMode::FitWidth)
{
    setObjectName(QStringLiteral("Tfrm_Preview"));
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("Preview") : m_document.title);
    setWindowState(windowState() | Qt::WindowMaximized);

    act_Fit_Width->setCheckable(true);
    act_Whole_Page->setCheckable(true);
    m_pageIndicator->setObjectName(QStringLiteral("lbl_Page"));
    m_zoomIndicator->setObjectName(QStringLiteral("lbl_Zoom"));
    m_pageView->setObjectName(QStringLiteral("img_Page"));
    m_pageView->setAlignment(Qt::AlignCenter);

    m_scroll->setObjectName(QStringLiteral("scr_Page"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // m_pageView is created without a parent; setWidget makes the scroll area its owner.
    m_scroll->setWidget(m_pageView);
    // The filter sits on the viewport, so Ctrl+wheel reaches eventFilter before the scroll area
    // scrolls.
    m_scroll->viewport()->installEventFilter(this);
    setCentralWidget(m_scroll);

    buildToolBar();
    connectActions();
    statusBar()->addPermanentWidget(m_zoomIndicator);
    // refit must run before showPage so the first image is drawn at the fit zoom and not at 1.0.
    // Sizes before the window is shown are provisional; resizeEvent refits again once the
    // maximised window has its real size.
    refit();
    showPage();
}

void Tfrm_Preview::buildToolBar()
{
    auto* toolBar = addToolBar(QStringLiteral("Preview"));
    toolBar->setObjectName(QStringLiteral("tlb_Preview"));
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->addAction(act_Print);
    toolBar->addAction(act_Save);
    toolBar->addSeparator();
    toolBar->addAction(act_Whole_Page);
    toolBar->addAction(act_Fit_Width);
    toolBar->addAction(act_Zoom_100);
    toolBar->addAction(act_Zoom_Out);
    toolBar->addAction(act_Zoom_In);
    toolBar->addSeparator();
    toolBar->addAction(act_First);
    toolBar->addAction(act_Prior);
    m_pageIndicator->setContentsMargins(8, 0, 8, 0);
    toolBar->addWidget(m_pageIndicator);
    toolBar->addAction(act_Next);
    toolBar->addAction(act_Last);
    toolBar->addSeparator();
    toolBar->addAction(act_Close);
}

void Tfrm_Preview::connectActions()
{
    connect(act_First, &QAction::triggered, this, [this] { goToPage(0); });
    // goToPage clamps its argument, so previous on page 0 or next on the last page becomes a
    // no-op.
    connect(act_Prior, &QAction::triggered, this, [this] { goToPage(m_page - 1); });
    connect(act_Next, &QAction::triggered, this, [this] { goToPage(m_page + 1); });
    connect(act_Last, &QAction::triggered, this, [this] { goToPage(pageCount() - 1); });
    connect(act_Zoom_In, &QAction::triggered, this, [this] { setZoom(m_zoom * zoomStep); });
    connect(act_Zoom_Out, &QAction::triggered, this, [this] { setZoom(m_zoom / zoomStep); });
    connect(act_Zoom_100, &QAction::triggered, this, [this] { setZoom(1.0); });
    connect(act_Fit_Width, &QAction::triggered, this, [this] { setZoomMode(ZoomMode::FitWidth); });
    connect(act_Whole_Page, &QAction::triggered, this,
            [this] { setZoomMode(ZoomMode::WholePage); });
    // Print and Save go through runCommand, so a thrown error becomes a message box and does not
    // leave the slot.
    connect(act_Print, &QAction::triggered, this, [this] { runCommand([this] { print(); }); });
    connect(act_Save, &QAction::triggered, this, [this] { runCommand([this] { save(); }); });
    // Closing deletes the window only when WA_DeleteOnClose is set, as showPreview sets it.
    connect(act_Close, &QAction::triggered, this, &QWidget::close);
}

QString Tfrm_Preview::pageIndicatorText() const
{
    // With no pages it reads "Page 0 of 0"; otherwise m_page is shown counting from 1.
    return QStringLiteral("Page %1 of %2").arg(pageCount() > 0 ? m_page + 1 : 0).arg(pageCount());
}

void Tfrm_Preview::goToPage(int index)
{
    // The index is clamped to [0, count−1]. With no pages, qMax makes the upper bound 0, so the
    // index is 0. Staying on the same page returns early, with no re-render and no scroll reset.
    const int page = qBound(0, index, qMax(0, pageCount() - 1));
    if (page == m_page)
        return;
    m_page = page;
    showPage();
    // The scroll bar is reset after showPage has resized the label, so each new page opens at its
    // top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void Tfrm_Preview::setZoom(qreal zoom)
{
    // Any explicit zoom leaves the fit modes, even one that changes nothing, so later resizes keep
    // the chosen zoom.
    m_zoomMode = ZoomMode::Fixed;
    const qreal bounded = qBound(minimumZoom, zoom, maximumZoom);
    // Cached images belong to the old zoom. The cache is emptied only when the clamped value
    // really changes; e.g. zooming in at 8.0 keeps 8.0 and keeps the cache.
    if (!qFuzzyCompare(bounded, m_zoom)) {
        m_zoom = bounded;
        m_images.clear();
    }
    showPage();
}

void Tfrm_Preview::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    refit();
    showPage();
}

// Fit zooms are worked out from the room the scroll area offers; fitting the width leaves
// room for the vertical scroll bar, which a page fitted to its width nearly always needs.
void Tfrm_Preview::refit()
{
    // A fixed zoom is never refitted. An empty page size would divide by zero, so the current zoom
    // stays.
    if (m_zoomMode == ZoomMode::Fixed || m_document.pageSize.isEmpty())
        return;
    // Two pixels spare, so that rounding the page's size never calls up a scroll bar.
    const int frame = 2 * m_scroll->frameWidth() + 2 * pageMargin + 2;
    const qreal width = m_scroll->width() - frame;
    const qreal height = m_scroll->height() - frame;
    // Example: a 1000×700 scroll area leaves 972×672. With a 16-pixel scroll bar, a page 800 wide
    // fits its width at (972 − 16) / 800 ≈ 1.195. For a page 800×1100, the whole page takes
    // min(972/800, 672/1100) ≈ 0.611.
    const qreal widthZoom =
        (width - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / m_document.pageSize.width();
    const qreal pageZoom =
        qMin(width / m_document.pageSize.width(), height / m_document.pageSize.height());
    const qreal zoom =
        qBound(minimumZoom, m_zoomMode == ZoomMode::FitWidth ? widthZoom : pageZoom, maximumZoom);
    if (!qFuzzyCompare(zoom, m_zoom)) {
        m_zoom = zoom;
        m_images.clear();
    }
}

void Tfrm_Preview::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Only the fit modes follow the window's size; a fixed zoom ignores resizes.
    if (m_zoomMode != ZoomMode::Fixed) {
        refit();
        showPage();
    }
}

// Ctrl with the mouse wheel zooms, as in other viewers; the wheel alone scrolls.
bool Tfrm_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each wheel event is one zoom step whatever its delta; a positive y means the wheel
            // turned away from the user. At a bound the action is disabled, so Ctrl+wheel there
            // does nothing instead of calling setZoom and dropping a fit mode.
            const int steps = wheel->angleDelta().y();
            if (steps > 0 && act_Zoom_In->isEnabled())
                act_Zoom_In->trigger();
            else if (steps < 0 && act_Zoom_Out->isEnabled())
                act_Zoom_Out->trigger();
            // The event is consumed even when its vertical delta is zero, so Ctrl+wheel never
            // scrolls the page.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Images share their pixels, so handing out copies is cheap. A page too large for the
// cache (a high zoom) is drawn each time instead of being kept.
QImage Tfrm_Preview::pageImage(int index)
{
    if (const QImage* cached = m_images.object(index))
        return *cached;
    // Rendering at devicePixelRatioF gives a sharp page on high-density screens.
    const QImage image = renderPage(m_document, index, m_zoom, devicePixelRatioF());
    // The cost is in kilobytes, at least 1; e.g. an image of 5,600,000 bytes costs 5468.
    const int costKb = qMax<int>(1, int(image.sizeInBytes() / 1024));
    // The cache owns the heap copy it is given, while the caller gets the local image.
    m_images.insert(index, new QImage(image), costKb);
    return image;
}

void Tfrm_Preview::showPage()
{
    if (pageCount() > 0) {
        m_pageView->setPixmap(QPixmap::fromImage(pageImage(m_page)));
        // The label is the page at the current zoom plus pageMargin on each side; e.g. an 800×1100
        // page at 0.5 gives 400×550, and the label is 424×574.
        const QSize page = (m_document.pageSize * m_zoom).toSize();
        m_pageView->resize(page + QSize(2 * pageMargin, 2 * pageMargin));
    } else {
        // With no pages the label is emptied and keeps its last size.
        m_pageView->clear();
    }
    m_pageIndicator->setText(pageIndicatorText());
    // The zoom is shown rounded to a whole percent; e.g. 1.195 shows as 120%.
    m_zoomIndicator->setText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    updateActions();
}

void Tfrm_Preview::updateActions()
{
    const bool hasPages = pageCount() > 0;
    // With no pages, m_page is 0 and pageCount() − 1 is −1, so all four navigation actions are
    // disabled.
    act_First->setEnabled(m_page > 0);
    act_Prior->setEnabled(m_page > 0);
    act_Next->setEnabled(m_page < pageCount() - 1);
    act_Last->setEnabled(m_page < pageCount() - 1);
    // These use the same bounds that setZoom and refit clamp to, so the buttons go grey exactly at
    // 10% and 800%.
    act_Zoom_In->setEnabled(m_zoom < maximumZoom);
    act_Zoom_Out->setEnabled(m_zoom > minimumZoom);
    act_Fit_Width->setChecked(m_zoomMode == ZoomMode::FitWidth);
    act_Whole_Page->setChecked(m_zoomMode == ZoomMode::WholePage);
    act_Print->setEnabled(hasPages);
    act_Save->setEnabled(hasPages);
}

void Tfrm_Preview::print()
{
    // The status message appears only when printDocument returns true.
    if (printDocument(m_document, m_desktop, this))
        statusBar()->showMessage(QStringLiteral("Sent to the printer"), 5000);
}

void Tfrm_Preview::save()
{
    // The filter starts from the last successful save's choice, or the first export filter on the
    // first save. It is then handed to chooseExport along with the file name.
    QString filter = m_saveFilter.isEmpty() ? exportFilters().first().filter : m_saveFilter;
    const QString fileName = m_desktop.saveFileNameWithFilter(
        QStringLiteral("Save As"), suggestedFileName(m_document.title), exportFilterList(), filter);
    // An empty name ends the save with nothing written and the remembered filter unchanged.
    if (fileName.isEmpty())
        return;
    const ExportChoice choice = chooseExport(filter, fileName);
    {
        // The busy cursor lives only for this block, so it is restored even when exportDocument
        // throws.
        BusyCursor busy(m_desktop);
        exportDocument(m_document, choice.format, choice.path);
    }
    // This line runs only when the export did not throw, so a failed save does not change the
    // filter offered next time.
    m_saveFilter = filter;
    statusBar()->showMessage(
        QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(choice.path)), 5000);
}

// An export or print that fails is reported and the preview stays as it was.
template <typename Fn> void Tfrm_Preview::runCommand(Fn&& command)
{
    // OutputError is shown through its message(); anything else derived from std::exception shows
    // what(). Exceptions of other types are not caught here.
    try {
        command();
    } catch (const OutputError& e) {
        m_messages.error(e.message());
    } catch (const std::exception& e) {
        m_messages.error(QString::fromUtf8(e.what()));
    }
}

Tfrm_Preview* showPreview(const Document& document, MessageService& messages,
                          DesktopServices& desktop, QWidget* parent)
{
    // The document is copied into the constructor's by-value parameter, so the window holds its
    // own Document.
    auto* preview = new Tfrm_Preview(document, messages, desktop, parent);
    // With this attribute set, act_Close and the window's close button both delete the window, so
    // the caller must not keep the pointer past closing.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->showMaximized();
    return preview;
}

} // namespace kestrin::reports
