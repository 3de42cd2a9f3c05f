#pragma once

#include "scheduler_geometry.h"
#include "scheduler_model.h"

#include <QAbstractScrollArea>

#include <optional>

namespace kestrin::scheduler {

// The day view: a time grid with a column per date and resource of the model's page,
// events drawn with their details. Events are moved and resized with the mouse on a
// 15-minute grid and dragged between columns; the arrow keys move the selection and
// Enter opens the selected event. The view never changes an event itself: it asks, and
// the owner stores the change and gives the model the events as they are now.
class SchedulerDayView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SchedulerDayView(SchedulerModel* model, QWidget* parent = nullptr);

    SchedulerModel* model() const { return m_model; }
    std::optional<EventKey> selected() const { return m_selected; }
    // A move or resize is under way (the mouse is down on an event).
    bool isDragging() const { return m_drag.has_value(); }
    void select(const std::optional<EventKey>& key);

    // Geometry in viewport coordinates, for the owner and for tests.
    TimeScale timeScale() const;
    ColumnStrip columnStrip() const;
    // Where an event is drawn in its first column of the page; empty when not shown.
    QRect eventRect(const EventKey& key) const;
    QRect columnRect(int column) const;
    // Scrolls so that the time is at the top of the grid.
    void scrollToMinutes(int minutes);

    static constexpr int headerHeight = 44;
    static constexpr int rulerWidth = 52;
    static constexpr int hourHeight = 48;

signals:
    void changeRequested(const kestrin::scheduler::EventChange& change);
    void openRequested(qint64 item);
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Placed {
        int event = -1; // index into the model's events
        int column = -1;
        QRect rect;
    };
    struct Drag {
        Placed from;
        DragPart part = DragPart::Body;
        QPoint pressedAt;
        Minutes minutes; // relative to the column's midnight
        Minutes now;
        int column = -1;
        bool moving = false;
    };

    std::vector<Placed> placeEvents() const;
    const Placed* hit(const QPoint& pos, const std::vector<Placed>& placed) const;
    void updateScrollRange();
    void paintHeader(class QPainter& painter, const std::vector<Column>& columns) const;
    void paintGrid(QPainter& painter, const std::vector<Column>& columns) const;
    void paintEventBox(QPainter& painter, const Event& event, const QRect& rect, bool selected,
                       bool ghost) const;
    void moveSelection(int key);
    QRect draggedRect() const;

    SchedulerModel* m_model;
    std::optional<EventKey> m_selected;
    std::optional<Drag> m_drag;
};

} // namespace kestrin::scheduler
