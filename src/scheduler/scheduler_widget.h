#pragma once

#include "scheduler_model.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace kestrin::scheduler {

class DateNavigator;
class SchedulerDayView;

// The scheduler as one widget: the date navigator on the left, the page of resources
// with its buttons on top, the day view filling the rest.
class SchedulerWidget : public QWidget {
    Q_OBJECT
public:
    explicit SchedulerWidget(QWidget* parent = nullptr);

    SchedulerModel* model() const { return m_model; }
    SchedulerDayView* dayView() const { return m_dayView; }
    DateNavigator* navigator() const { return m_navigator; }
    void showDate(const QDate& date);

private:
    void updatePaging();

    SchedulerModel* m_model;
    DateNavigator* m_navigator;
    SchedulerDayView* m_dayView;
    QToolButton* m_previousPage;
    QToolButton* m_nextPage;
    QLabel* m_pageText;
};

} // namespace kestrin::scheduler
