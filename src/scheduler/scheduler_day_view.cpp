/*
 * Draws one column per model Column on a 24-hour grid under a two-row header, and turns mouse and
 * key input into selection, open and change requests. placeEvents is the shared geometry:
 * painting, hit testing and eventRect all recompute it from the model and the scroll position. A
 * press on an event starts m_drag, moves update its minutes and column, and the release emits
 * changeRequested. The model is not edited here, and its changed signal drops any drag and a
 * vanished selection.
 */
#include "scheduler_day_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <map>

namespace kestrin::scheduler {

namespace {

// Pixels from a box's top or bottom edge within which a press or hover takes that edge for
// resizing rather than the whole box.
constexpr int edgeGrip = 5;
constexpr int minutesPerDay = 24 * 60;

// Gives whole minutes from the day's midnight, negative for earlier days and past 1440 for later
// ones: 09:30 that day gives 570, and 23:00 the day before gives -60.
int minutesFrom(const QDate& day, const QDateTime& moment)
{
    return int(QDateTime(day, QTime(0, 0)).secsTo(moment) / 60);
}

// The inverse of minutesFrom; 1500 minutes lands at 01:00 the next day.
QDateTime momentAt(const QDate& day, int minutes)
{
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(minutes) * 60);
}

// Each resource keeps its colour on every page.
QColor resourceColour(const std::optional<int>& resource)
{
    if (!resource)
        return QColor(200, 200, 200);
    // For example, resource 3 gives hue 201, with the same saturation and value for every
    // resource.
    return QColor::fromHsv((*resource * 67) % 360, 60, 245);
}

} // namespace

SchedulerDayView::SchedulerDayView(SchedulerModel* model, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model)
{
    setObjectName(QStringLiteral("SchedulerDayView"));
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setMouseTracking(true);
    // One arrow step scrolls a quarter of an hour.
    verticalScrollBar()->setSingleStep(hourHeight / 4);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    // Event indices held by a drag may no longer point at the same event, so the drag is dropped;
    // the selection is kept only while its key is still found.
    connect(m_model, &SchedulerModel::changed, this, [this] {
        m_drag.reset();
        if (m_selected && m_model->indexOf(*m_selected) < 0)
            m_selected.reset();
        updateScrollRange();
        viewport()->update();
    });
    updateScrollRange();
}

TimeScale SchedulerDayView::timeScale() const
{
    // Gives the y of midnight in the viewport: the grid starts under the header and moves up by
    // the scroll value.
    return {headerHeight - verticalScrollBar()->value(), hourHeight};
}

ColumnStrip SchedulerDayView::columnStrip() const
{
    // The columns share the viewport right of the ruler; a viewport narrower than the ruler gives
    // them width 0.
    return {rulerWidth, std::max(0, viewport()->width() - rulerWidth),
            int(m_model->columns().size())};
}

QRect SchedulerDayView::columnRect(int column) const
{
    return scheduler::columnRect(column, columnStrip(), headerHeight,
                                 viewport()->height() - headerHeight);
}

void SchedulerDayView::scrollToMinutes(int minutes)
{
    // For 08:30 (510 minutes) the value becomes 8.5 hour heights; QScrollBar clamps it to its
    // range.
    verticalScrollBar()->setValue(minutes * hourHeight / 60);
}

void SchedulerDayView::updateScrollRange()
{
    // The range lets the last hour reach the bottom edge; a viewport taller than the day gives a
    // range of 0 and no scrolling.
    const int gridHeight = 24 * hourHeight;
    const int visible = std::max(0, viewport()->height() - headerHeight);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, std::max(0, gridHeight - visible));
}

void SchedulerDayView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void SchedulerDayView::select(const std::optional<EventKey>& key)
{
    // An unchanged key causes no repaint and no selectionChanged.
    if (m_selected == key)
        return;
    m_selected = key;
    viewport()->update();
    emit selectionChanged();
}

std::vector<SchedulerDayView::Placed> SchedulerDayView::placeEvents() const
{
    std::vector<Placed> placed;
    const std::vector<Column> columns = m_model->columns();
    const ColumnStrip strip = columnStrip();
    const TimeScale scale = timeScale();
    for (size_t c = 0; c < columns.size(); ++c) {
        const std::vector<int> events = m_model->eventsIn(columns[c]);
        std::vector<Span> spans;
        for (int index : events) {
            const Event& e = m_model->events()[index];
            // Spans are clipped to the day: an event begun the day before starts at 0, one without
            // a finish is given 15 minutes, and no span ends past 1440, so one starting at 23:55
            // gets only 5.
            const int from = std::max(0, minutesFrom(columns[c].date, e.start));
            const int to = e.finish.isValid() ? minutesFrom(columns[c].date, e.finish) : from;
            spans.push_back({from, std::min(minutesPerDay, std::max(to, from + 15))});
        }
        // Read by the same index as events and spans: lane is the box's lane, and lanes is the
        // count its column width is divided by.
        const std::vector<Lane> lanes = assignLanes(spans);
        // Only the x and width are used; y comes from the time scale.
        const QRect column = scheduler::columnRect(int(c), strip, 0, 0);
        for (size_t i = 0; i < events.size(); ++i) {
            // The column less 6 pixels is split evenly. A 206-pixel column with 2 lanes gives
            // lanes 100 wide, the second starting at left+102, with each box 98 wide.
            const int laneWidth = std::max(1, (column.width() - 6) / lanes[i].lanes);
            const int top = yForMinutes(spans[i].from, scale);
            const int bottom = std::max(yForMinutes(spans[i].to, scale), top + 14);
            placed.push_back({events[i], int(c),
                              QRect(column.left() + 2 + lanes[i].lane * laneWidth, top,
                                    laneWidth - 2, bottom - top - 1)});
        }
    }
    return placed;
}

QRect SchedulerDayView::eventRect(const EventKey& key) const
{
    // Recomputes the whole layout; a key not placed in any column gives a null rectangle.
    for (const Placed& p : placeEvents())
        if (m_model->events()[p.event].key == key)
            return p.rect;
    return {};
}

const SchedulerDayView::Placed* SchedulerDayView::hit(const QPoint& pos,
                                                      const std::vector<Placed>& placed) const
{
    // Presses on the header never hit, even where a scrolled box lies under it.
    if (pos.y() < headerHeight)
        return nullptr;
    // The last drawn lies on top.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (it->rect.contains(pos))
            return &*it;
    return nullptr;
}

void SchedulerDayView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    // A press always drops any earlier drag. If it misses, or is not the left button, it also
    // clears the selection.
    m_drag.reset();
    const std::vector<Placed> placed = placeEvents();
    const Placed* target = event->button() == Qt::LeftButton ? hit(event->pos(), placed) : nullptr;
    if (!target) {
        select(std::nullopt);
        return;
    }
    const Event& e = m_model->events()[target->event];
    select(e.key);
    const QDate day = m_model->columns()[target->column].date;
    Drag drag;
    drag.from = *target;
    drag.pressedAt = event->pos();
    // Uses the event's real times from the column's midnight, not the clipped span, so a resize
    // works on the true start and finish.
    drag.minutes = {minutesFrom(day, e.start),
                    minutesFrom(day, e.finish.isValid() ? e.finish : e.start)};
    drag.now = drag.minutes;
    drag.column = target->column;
    // A press within edgeGrip of the top takes the top edge, and one within edgeGrip of the bottom
    // takes the bottom edge; otherwise the Drag keeps its default part.
    if (event->pos().y() <= target->rect.top() + edgeGrip)
        drag.part = DragPart::TopEdge;
    else if (event->pos().y() >= target->rect.bottom() - edgeGrip)
        drag.part = DragPart::BottomEdge;
    m_drag = drag;
}

void SchedulerDayView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag) {
        // The pointer tells where an edge can be taken.
        const std::vector<Placed> placed = placeEvents();
        const Placed* over = hit(event->pos(), placed);
        const bool edge = over && (event->pos().y() <= over->rect.top() + edgeGrip ||
                                   event->pos().y() >= over->rect.bottom() - edgeGrip);
        viewport()->setCursor(edge ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    Drag& drag = *m_drag;
    // Moves shorter than the platform drag distance do nothing until one exceeds it; from then on,
    // moving stays set even if the pointer comes back.
    if (!drag.moving &&
        (event->pos() - drag.pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    drag.moving = true;
    // Converts pixels to minutes: with an hourHeight of 48, 24 pixels down gives 30. Integer
    // division drops part-minutes toward zero.
    const int delta = (event->pos().y() - drag.pressedAt.y()) * 60 / hourHeight;
    drag.now = dragged(drag.minutes, drag.part, delta);
    // Only a body drag may change column; off the columns it falls back to the pressed one, and
    // edge drags stay there.
    if (drag.part == DragPart::Body) {
        const int column = scheduler::columnAt(event->pos().x(), columnStrip());
        drag.column = column >= 0 ? column : drag.from.column;
    }
    viewport()->update();
}

void SchedulerDayView::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_drag)
        return;
    // Copied before the reset because its fields are still read below.
    const Drag drag = *m_drag;
    m_drag.reset();
    viewport()->update();
    // A click that never moved, or a drag back to where it began, emits nothing.
    if (!drag.moving || (drag.now == drag.minutes && drag.column == drag.from.column))
        return;
    const std::vector<Column> columns = m_model->columns();
    const Column& to = columns[drag.column];
    // Minutes count from the midnight of the column taken; a drop on another day's column
    // keeps the time of day.
    const QDate day = to.date;
    const Event& e = m_model->events()[drag.from.event];
    // Carries the target column's resource along with the new times.
    EventChange change{e.key, momentAt(day, drag.now.start), momentAt(day, drag.now.finish),
                       to.resource};
    emit changeRequested(change);
}

void SchedulerDayView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::vector<Placed> placed = placeEvents();
    if (const Placed* target = hit(event->pos(), placed))
        emit openRequested(m_model->events()[target->event].key.item);
}

void SchedulerDayView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        moveSelection(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected)
            emit openRequested(m_selected->item);
        return;
    default:
        // Other keys go to the scroll area, so Page Up and Page Down still scroll, while the
        // arrows only move the selection.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void SchedulerDayView::moveSelection(int key)
{
    // The events per column, in time order, as the user sees them.
    const std::vector<Column> columns = m_model->columns();
    std::vector<std::vector<int>> perColumn;
    for (const Column& column : columns)
        perColumn.push_back(m_model->eventsIn(column));
    int column = -1, row = -1;
    // Finds the selected event's place; a key matches only in a column of its own resource, and
    // the last match wins.
    for (size_t c = 0; c < perColumn.size() && m_selected; ++c)
        for (size_t r = 0; r < perColumn[c].size(); ++r)
            if (m_model->events()[perColumn[c][r]].key == *m_selected &&
                columns[c].resource == m_selected->resource) {
                column = int(c);
                row = int(r);
            }
    auto firstFilled = [&](int from, int step) {
        for (int c = from; c >= 0 && c < int(perColumn.size()); c += step)
            if (!perColumn[c].empty())
                return c;
        return -1;
    };
    // With nothing selected, or the selection not shown, any arrow picks the first event of the
    // first non-empty column.
    if (column < 0) {
        const int c = firstFilled(0, 1);
        if (c >= 0)
            select(m_model->events()[perColumn[c].front()].key);
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // Up and Down stay in the column and stop at its ends, so Up on the first event keeps it.
        row =
            std::clamp(row + (key == Qt::Key_Down ? 1 : -1), 0, int(perColumn[column].size()) - 1);
        select(m_model->events()[perColumn[column][row]].key);
        return;
    }
    const int step = key == Qt::Key_Right ? 1 : -1;
    // Left and Right skip empty columns, and nothing changes past the last one.
    const int next = firstFilled(column + step, step);
    if (next < 0)
        return;
    // The event of the next column that starts nearest to the selected one.
    const QTime at = m_model->events()[perColumn[column][row]].start.time();
    const auto nearest =
        std::min_element(perColumn[next].begin(), perColumn[next].end(), [&](int a, int b) {
            return std::abs(m_model->events()[a].start.time().secsTo(at)) <
                   std::abs(m_model->events()[b].start.time().secsTo(at));
        });
    select(m_model->events()[*nearest].key);
}

QRect SchedulerDayView::draggedRect() const
{
    // Only the column's x and width are used. The minutes are clamped to the day so the box stays
    // inside the grid, and it is at least 14 pixels tall.
    const QRect column = columnRect(m_drag->column);
    const TimeScale scale = timeScale();
    const int top = yForMinutes(std::clamp(m_drag->now.start, 0, minutesPerDay), scale);
    const int bottom = yForMinutes(std::clamp(m_drag->now.finish, 0, minutesPerDay), scale);
    return QRect(column.left() + 2, top, column.width() - 6, std::max(14, bottom - top - 1));
}

void SchedulerDayView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    const std::vector<Column> columns = m_model->columns();
    paintGrid(painter, columns);
    painter.save();
    // Clipping to the grid area keeps scrolled boxes off the ruler and header.
    painter.setClipRect(QRect(rulerWidth, headerHeight, viewport()->width() - rulerWidth,
                              viewport()->height() - headerHeight));
    for (const Placed& p : placeEvents()) {
        const Event& e = m_model->events()[p.event];
        const bool isSelected = m_selected && *m_selected == e.key;
        // The event being dragged stays in place as a faint ghost.
        paintEventBox(painter, e, p.rect, isSelected,
                      m_drag && m_drag->moving && m_drag->from.event == p.event);
    }
    // The dragged copy is drawn last and marked selected, labelled with its new times on the
    // target column's day.
    if (m_drag && m_drag->moving) {
        Event moved = m_model->events()[m_drag->from.event];
        const QDate day = columns[m_drag->column].date;
        moved.start = momentAt(day, m_drag->now.start);
        moved.finish = momentAt(day, m_drag->now.finish);
        paintEventBox(painter, moved, draggedRect(), true, false);
    }
    painter.restore();
    paintHeader(painter, columns);
}

void SchedulerDayView::paintGrid(QPainter& painter, const std::vector<Column>& columns) const
{
    const TimeScale scale = timeScale();
    const ColumnStrip strip = columnStrip();
    const int right = viewport()->width();
    // Working hours stand out from the night.
    for (size_t c = 0; c < columns.size(); ++c) {
        const QRect column = scheduler::columnRect(int(c), strip, 0, 0);
        // Each column gets a tinted band before 08:00 and after 17:00.
        painter.fillRect(QRect(column.left(), yForMinutes(0, scale), column.width(),
                               yForMinutes(8 * 60, scale) - yForMinutes(0, scale)),
                         QColor(246, 246, 240));
        painter.fillRect(QRect(column.left(), yForMinutes(17 * 60, scale), column.width(),
                               yForMinutes(24 * 60, scale) - yForMinutes(17 * 60, scale)),
                         QColor(246, 246, 240));
    }
    // Draws 25 hour lines, the last closing the day at 24:00; half-hour lines and labels are drawn
    // only for hours 0 to 23.
    for (int hour = 0; hour <= 24; ++hour) {
        const int y = yForMinutes(hour * 60, scale);
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(rulerWidth, y, right, y);
        painter.setPen(QColor(230, 230, 230));
        const int half = yForMinutes(hour * 60 + 30, scale);
        if (hour < 24)
            painter.drawLine(rulerWidth, half, right, half);
        painter.setPen(palette().color(QPalette::Text));
        if (hour < 24)
            painter.drawText(QRect(0, y + 2, rulerWidth - 6, 16), Qt::AlignRight | Qt::AlignTop,
                             QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    }
    painter.setPen(QColor(170, 170, 170));
    // There is one more separator than columns; the last sits at the strip's right edge.
    for (int c = 0; c <= int(columns.size()); ++c) {
        const int x = c < int(columns.size()) ? scheduler::columnRect(c, strip, 0, 0).left()
                                              : strip.left + strip.width - 1;
        painter.drawLine(x, headerHeight, x, viewport()->height());
    }
}

void SchedulerDayView::paintHeader(QPainter& painter, const std::vector<Column>& columns) const
{
    const ColumnStrip strip = columnStrip();
    const QRect header(0, 0, viewport()->width(), headerHeight);
    painter.fillRect(header, palette().button());
    painter.setPen(palette().color(QPalette::ButtonText));
    const int half = headerHeight / 2;
    // The date over its group of columns, the resource over each column.
    std::map<QDate, QRect> dates;
    // std::map orders the date groups by date; each group's rectangle is the union of its columns'
    // top halves.
    for (size_t c = 0; c < columns.size(); ++c) {
        const QRect column = scheduler::columnRect(int(c), strip, 0, half);
        QRect& group = dates[columns[c].date];
        group = group.isNull() ? column : group.united(column);
        const QRect name(column.left(), half, column.width(), half);
        // Titles too wide for the column are cut with an ellipsis.
        painter.drawText(
            name.adjusted(3, 0, -3, 0), Qt::AlignCenter,
            painter.fontMetrics().elidedText(columns[c].title, Qt::ElideRight, name.width() - 6));
        painter.drawLine(column.left(), half, column.left(), headerHeight);
    }
    QFont bold = painter.font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    for (const auto& [date, rect] : dates) {
        painter.drawText(rect, Qt::AlignCenter,
                         QLocale().toString(date, QStringLiteral("dddd, d MMMM yyyy")));
        painter.drawLine(rect.left(), 0, rect.left(), half);
    }
    painter.restore();
    painter.drawLine(0, half, viewport()->width(), half);
    painter.drawLine(0, headerHeight - 1, viewport()->width(), headerHeight - 1);
}

void SchedulerDayView::paintEventBox(QPainter& painter, const Event& event, const QRect& rect,
                                     bool isSelected, bool ghost) const
{
    painter.save();
    // The ghost of a dragged event is drawn at 35% opacity.
    if (ghost)
        painter.setOpacity(0.35);
    QColor fill = resourceColour(event.key.resource);
    // Selected boxes get a 2-pixel outline in the highlight colour; others get a darker shade of
    // their fill.
    painter.setPen(isSelected ? QPen(palette().color(QPalette::Highlight), 2)
                              : QPen(fill.darker(160)));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, 3, 3);
    painter.fillRect(QRect(rect.left() + 1, rect.top() + 1, 4, rect.height() - 1),
                     fill.darker(150));
    painter.setPen(Qt::black);
    const QRect text = rect.adjusted(8, 2, -3, -2);
    // An event without a finish shows an empty second time, as an invalid QDateTime formats as an
    // empty string.
    const QString times =
        QStringLiteral("%1 - %2").arg(event.start.toString(QStringLiteral("HH:mm")),
                                      event.finish.toString(QStringLiteral("HH:mm")));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics bold(font);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     times + QLatin1Char(' ') + event.caption);
    // Measured with the bold metrics to find how much height the times and caption took.
    const QRect used = bold.boundingRect(text, Qt::AlignLeft | Qt::TextWordWrap,
                                         times + QLatin1Char(' ') + event.caption);
    font.setBold(false);
    painter.setFont(font);
    // The location is drawn under them in normal weight only when more than 4 pixels of the box
    // remain.
    if (used.bottom() + 4 < text.bottom())
        painter.drawText(text.adjusted(0, used.height(), 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, event.location);
    painter.restore();
}

} // namespace kestrin::scheduler
