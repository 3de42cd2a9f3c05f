/*
 * Pure functions for the day view's layout: they map minutes of a day to y and back, x to a column
 * and a column to its rectangle, split resources into pages, round minutes to a step, give
 * overlapping spans side-by-side lanes and work out where a dragged span lands. They share no
 * state.
 */
#include "scheduler_geometry.h"

#include <algorithm>

namespace kestrin::scheduler {

namespace {
constexpr int minutesPerDay = 24 * 60;
}

int yForMinutes(int minutes, const TimeScale& scale)
{
    // Integer division truncates and nothing is clamped; with hourHeight 48, 90 minutes lies 72
    // pixels below top.
    return scale.top + minutes * scale.hourHeight / 60;
}

int minutesForY(int y, const TimeScale& scale)
{
    // std::max keeps a zero hour height from dividing by zero; y = top + 72 at 48 gives 90, and y
    // above top gives a negative value that the clamp turns into 0.
    const int minutes = (y - scale.top) * 60 / std::max(1, scale.hourHeight);
    return std::clamp(minutes, 0, minutesPerDay);
}

int snapped(int minutes, int step)
{
    // Rounds down towards minus infinity, also for negatives: -7 with step 15 gives -15, where
    // plain division would give 0; step must be positive.
    const int down = (minutes >= 0 ? minutes / step : -((-minutes + step - 1) / step)) * step;
    // The remainder decides: 8 minutes with step 15 (16 >= 15) goes up to 15, 7 goes down to 0,
    // and -7 (remainder 8) goes up to 0.
    return (minutes - down) * 2 >= step ? down + step : down;
}

int yForMoment(const QDateTime& moment, const QDate& day, const TimeScale& scale)
{
    if (moment.date() < day)
        return yForMinutes(0, scale);
    if (moment.date() > day)
        return yForMinutes(minutesPerDay, scale);
    // Seconds are dropped, so 9:14:59 is drawn at 9:14.
    const QTime time = moment.time();
    return yForMinutes(time.hour() * 60 + time.minute(), scale);
}

int columnAt(int x, const ColumnStrip& strip)
{
    // An empty strip, or x left of it or at or right of its right edge, is outside.
    if (strip.count <= 0 || strip.width <= 0 || x < strip.left || x >= strip.left + strip.width)
        return -1;
    // Uses the same proportion as columnRect so hits and drawing agree: left 0, width 100, count 3
    // puts x 34 in column 1, whose rect spans 33 to 66.
    const int column = (x - strip.left) * strip.count / strip.width;
    return std::min(column, strip.count - 1);
}

QRect columnRect(int column, const ColumnStrip& strip, int top, int height)
{
    // Both edges come from the same formula, so neighbours share an edge with no gap; width 100 in
    // 3 columns gives 33, 33 and 34. count must be above 0.
    const int left = strip.left + column * strip.width / strip.count;
    const int right = strip.left + (column + 1) * strip.width / strip.count;
    return QRect(left, top, right - left, height);
}

int pageCount(int resources, int perPage)
{
    // No resources still makes one page, so page 0 is always valid; 23 resources at 10 per page
    // make 3 pages.
    return resources <= 0 ? 1 : (resources + perPage - 1) / perPage;
}

IndexRange pageRange(int page, int resources, int perPage)
{
    const int last = pageCount(resources, perPage) - 1;
    page = std::clamp(page, 0, last);
    const int first = page * perPage;
    // Page 2 of 23 resources gives {20, 3}; an out-of-range page is clamped first, and no
    // resources give a count of 0.
    return {first, std::clamp(resources - first, 0, perPage)};
}

int pageOf(int resourceIndex, int perPage)
{
    // A negative index belongs to page 0.
    return resourceIndex < 0 ? 0 : resourceIndex / perPage;
}

std::vector<Lane> assignLanes(const std::vector<Span>& spans)
{
    std::vector<Lane> lanes(spans.size());
    std::vector<size_t> order(spans.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort by start, so spans with equal starts keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return spans[a].from < spans[b].from; });
    // Walk clusters of spans that overlap one another; in each, a span takes the first
    // lane whose last span has ended.
    size_t begin = 0;
    while (begin < order.size()) {
        std::vector<int> laneEnds;
        int clusterEnd = spans[order[begin]].to;
        size_t end = begin;
        for (; end < order.size(); ++end) {
            const Span& span = spans[order[end]];
            // A cluster ends at the first span starting at or after the latest end so far; spans
            // that only touch (from equals end) do not overlap.
            if (end > begin && span.from >= clusterEnd)
                break;
            clusterEnd = std::max(clusterEnd, span.to);
            size_t lane = 0;
            // Takes the first lane whose last span ended by this span's start: [0,60], [30,90],
            // [60,120] get lanes 0, 1, 0.
            while (lane < laneEnds.size() && laneEnds[lane] > span.from)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds.push_back(span.to);
            else
                laneEnds[lane] = span.to;
            lanes[order[end]].lane = int(lane);
        }
        // Every span in a cluster gets the cluster's lane count, 2 in that example, so they share
        // the width evenly.
        for (size_t i = begin; i < end; ++i)
            lanes[order[i]].lanes = int(laneEnds.size());
        begin = end;
    }
    return lanes;
}

Minutes dragged(Minutes span, DragPart part, int deltaMinutes, int step)
{
    switch (part) {
    // Snaps the new start and keeps the length: {540,600} moved by 52 becomes {585,645}.
    case DragPart::Body: {
        const int start = snapped(span.start + deltaMinutes, step);
        return {start, start + span.finish - span.start};
    }
    case DragPart::TopEdge:
        // The snapped start may come no later than one step before the finish: {540,600} with +70
        // snaps to 615 but stops at 585.
        return {std::min(snapped(span.start + deltaMinutes, step), span.finish - step),
                span.finish};
    case DragPart::BottomEdge:
        // Mirrors the top edge: the finish stays at least one step after the start.
        return {span.start, std::max(snapped(span.finish + deltaMinutes, step), span.start + step)};
    }
    // Reached only for a value outside the enum; the span comes back unchanged.
    return span;
}

} // namespace kestrin::scheduler
