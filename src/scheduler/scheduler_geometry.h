#pragma once

// The day view's geometry as plain functions: time and y, x and column, pages of
// resources, snapping, and lanes for events that overlap in one column.

#include <QDate>
#include <QDateTime>
#include <QRect>
#include <QTime>

#include <vector>

namespace kestrin::scheduler {

inline constexpr int snapMinutes = 15;
inline constexpr int resourcesPerPage = 10;

// The time grid: y of midnight and the height of one hour.
struct TimeScale {
    int top = 0;
    int hourHeight = 48;
};

// Minutes since the day's midnight (0 to 1440) and back; y outside the day is clamped.
int yForMinutes(int minutes, const TimeScale& scale);
int minutesForY(int y, const TimeScale& scale);
// To the nearest multiple of the step (15 minutes unless told).
int snapped(int minutes, int step = snapMinutes);
// A moment's y in the grid of one day: before the day is its top, after it its bottom.
int yForMoment(const QDateTime& moment, const QDate& day, const TimeScale& scale);

// Columns of equal width from a left edge.
struct ColumnStrip {
    int left = 0;
    int width = 0; // the whole strip
    int count = 0;
};
// The column under x, or -1 outside the strip.
int columnAt(int x, const ColumnStrip& strip);
// Left edge and width of one column; the last takes what division leaves over.
QRect columnRect(int column, const ColumnStrip& strip, int top, int height);

// Pages of resources: how many, which resource indices a page shows, and where one is.
int pageCount(int resources, int perPage = resourcesPerPage);
struct IndexRange {
    int first = 0;
    int count = 0;
    friend bool operator==(const IndexRange&, const IndexRange&) = default;
};
IndexRange pageRange(int page, int resources, int perPage = resourcesPerPage);
int pageOf(int resourceIndex, int perPage = resourcesPerPage);

// Side by side places for overlapping spans in one column, in the given order: each span
// gets a lane and the number of lanes of the cluster it overlaps with.
struct Span {
    int from = 0;
    int to = 0;
};
struct Lane {
    int lane = 0;
    int lanes = 1;
    friend bool operator==(const Lane&, const Lane&) = default;
};
std::vector<Lane> assignLanes(const std::vector<Span>& spans);

// A span dragged by the pointer: its start (moved whole, keeping its length) or the edge
// taken lands on the step grid; an edge never comes closer than one step to the other.
struct Minutes {
    int start = 0;
    int finish = 0;
    friend bool operator==(const Minutes&, const Minutes&) = default;
};
enum class DragPart { Body, TopEdge, BottomEdge };
Minutes dragged(Minutes span, DragPart part, int deltaMinutes, int step = snapMinutes);

} // namespace kestrin::scheduler
