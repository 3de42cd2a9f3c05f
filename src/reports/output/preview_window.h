#pragma once

#include "reports/engine/document.h"

#include <QCache>
#include <QImage>
#include <QMainWindow>

class QAction;
class QLabel;
class QScrollArea;

namespace kestrin {
class DesktopServices;
class MessageService;
} // namespace kestrin

namespace kestrin::reports {

// The print preview: one page at a time, drawn into a cached image at the current zoom,
// with page navigation, zoom, Print and Save (export). Opens maximised at the zoom the
// document asks for; a fit zoom follows the window's size until the user zooms.
class Tfrm_Preview : public QMainWindow {
    Q_OBJECT

public:
    Tfrm_Preview(Document document, MessageService& messages, DesktopServices& desktop,
                 QWidget* parent = nullptr);

    const Document& document() const { return m_document; }
    int currentPage() const { return m_page; } // from 0
    int pageCount() const { return int(m_document.pages.size()); }
    qreal zoom() const { return m_zoom; }
    QString pageIndicatorText() const;

    void goToPage(int index);
    void setZoom(qreal zoom);

    QAction* const act_First;
    QAction* const act_Prior;
    QAction* const act_Next;
    QAction* const act_Last;
    QAction* const act_Zoom_In;
    QAction* const act_Zoom_Out;
    QAction* const act_Zoom_100;
    QAction* const act_Fit_Width;
    QAction* const act_Whole_Page;
    QAction* const act_Print;
    QAction* const act_Save;
    QAction* const act_Close;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ZoomMode { FitWidth, WholePage, Fixed };

    void buildToolBar();
    void connectActions();
    void setZoomMode(ZoomMode mode);
    void refit();
    void showPage();
    void updateActions();
    QImage pageImage(int index);
    void print();
    void save();
    template <typename Fn> void runCommand(Fn&& command);

    Document m_document;
    MessageService& m_messages;
    DesktopServices& m_desktop;
    QScrollArea* m_scroll;
    QLabel* m_pageView;
    QLabel* m_pageIndicator;
    QLabel* m_zoomIndicator;
    QCache<int, QImage> m_images;
    int m_page = 0;
    qreal m_zoom = 1.0;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    QString m_saveFilter;
};

// Opens a preview maximised; it deletes itself when closed.
Tfrm_Preview* showPreview(const Document& document, MessageService& messages,
                          DesktopServices& desktop, QWidget* parent = nullptr);

} // namespace kestrin::reports
