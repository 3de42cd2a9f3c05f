/*
 * Keeps a column of month calendars in step. m_first is the first month shown and m_selected the
 * chosen day, and refreshMonths pins each calendar to one month from m_first onward and marks the
 * selection. The arrow buttons, and selections outside the shown months, move m_first through
 * showMonthsFrom. A click on a day goes through setSelectedDate and then emits dateSelected.
 */
#include "date_navigator.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin::scheduler {

DateNavigator::DateNavigator(int months, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DateNavigator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    auto* earlier = new QToolButton(this);
    earlier->setObjectName(QStringLiteral("btn_Earlier_Month"));
    earlier->setArrowType(Qt::UpArrow);
    auto* later = new QToolButton(this);
    later->setObjectName(QStringLiteral("btn_Later_Month"));
    later->setArrowType(Qt::DownArrow);
    buttons->addWidget(earlier);
    buttons->addStretch();
    buttons->addWidget(later);
    layout->addLayout(buttons);
    for (int i = 0; i < months; ++i) {
        auto* month = new QCalendarWidget(this);
        month->setObjectName(QStringLiteral("Month%1").arg(i + 1));
        month->setNavigationBarVisible(true);
        month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        month->setGridVisible(false);
        month->setContextMenuPolicy(Qt::NoContextMenu);
        // Paging is the buttons' job, so the months stay in order.
        month->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))->setEnabled(false);
        // The clicked day is selected first, so every month is redrawn before listeners hear of
        // it.
        connect(month, &QCalendarWidget::clicked, this, [this](const QDate& date) {
            setSelectedDate(date);
            emit dateSelected(date);
        });
        layout->addWidget(month);
        m_months.push_back(month);
    }
    layout->addStretch();
    connect(earlier, &QToolButton::clicked, this,
            [this] { showMonthsFrom(m_first.addMonths(-1)); });
    connect(later, &QToolButton::clicked, this, [this] { showMonthsFrom(m_first.addMonths(1)); });
    // Opens on today, with today's month shown first.
    m_selected = QDate::currentDate();
    showMonthsFrom(m_selected);
}

void DateNavigator::setSelectedDate(const QDate& date)
{
    m_selected = date;
    // last is the first day after the shown months. With m_first on 1 March and four months it is
    // 1 July, so a July date repages to start at July.
    const QDate last = m_first.addMonths(int(m_months.size()));
    if (date < m_first || date >= last)
        showMonthsFrom(date);
    else
        refreshMonths();
}

void DateNavigator::showMonthsFrom(const QDate& month)
{
    // Normalised to day 1, so m_first.addMonths(i) is always the first of a month.
    m_first = QDate(month.year(), month.month(), 1);
    refreshMonths();
}

void DateNavigator::refreshMonths()
{
    for (size_t i = 0; i < m_months.size(); ++i) {
        QCalendarWidget* calendar = m_months[i];
        const QDate first = m_first.addMonths(int(i));
        // Blocked so that the programmatic page and selection changes below raise no calendar
        // signals.
        calendar->blockSignals(true);
        // Limiting the range to this month means days of neighbouring months shown in the grid
        // cannot be picked here.
        calendar->setDateRange(first, first.addMonths(1).addDays(-1));
        calendar->setCurrentPage(first.year(), first.month());
        const bool holdsSelection = m_selected >= first && m_selected < first.addMonths(1);
        // A month without the selection selects its first day, and the palette below hides that
        // highlight.
        calendar->setSelectedDate(holdsSelection ? m_selected : first);
        // A month without the selected day marks none of its days.
        QPalette colours = palette();
        if (!holdsSelection) {
            colours.setColor(QPalette::Highlight, colours.color(QPalette::Base));
            colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Text));
        }
        calendar->setPalette(colours);
        calendar->blockSignals(false);
    }
}

} // namespace kestrin::scheduler
