#pragma once

#include <QDate>
#include <QWidget>

#include <vector>

class QCalendarWidget;
class QToolButton;

namespace kestrin::scheduler {

// Months one under another (four unless told), with buttons that page by a month;
// clicking a day selects it in every month shown.
class DateNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DateNavigator(int months = 4, QWidget* parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(const QDate& date);
    // The first month shown.
    QDate firstMonth() const { return m_first; }
    void showMonthsFrom(const QDate& month);
    const std::vector<QCalendarWidget*>& months() const { return m_months; }

signals:
    void dateSelected(const QDate& date);

private:
    void refreshMonths();

    std::vector<QCalendarWidget*> m_months;
    QDate m_first;
    QDate m_selected;
};

} // namespace kestrin::scheduler
