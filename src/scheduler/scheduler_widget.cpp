/*
 * Puts the scheduler together: a date navigator, page buttons with their label, and a day view,
 * all on one model created here. A date picked in the navigator reaches the model through
 * showDate, the buttons move the model's page, and each model change refreshes the label and
 * button states.
 */
#include "scheduler_widget.h"

#include "date_navigator.h"
#include "scheduler_day_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin::scheduler {

SchedulerWidget::SchedulerWidget(QWidget* parent)
    : QWidget(parent), m_model(new SchedulerModel(this)), m_navigator(new DateNavigator(4, this)),
      m_dayView(new SchedulerDayView(m_model, this)), m_previousPage(new QToolButton(this)),
      m_nextPage(new QToolButton(this)), m_pageText(new QLabel(this))
{
    setObjectName(QStringLiteral("SchedulerWidget"));
    setContextMenuPolicy(Qt::NoContextMenu);
    m_previousPage->setObjectName(QStringLiteral("btn_Previous_Page"));
    m_previousPage->setArrowType(Qt::LeftArrow);
    m_nextPage->setObjectName(QStringLiteral("btn_Next_Page"));
    m_nextPage->setArrowType(Qt::RightArrow);
    m_pageText->setObjectName(QStringLiteral("lbl_Page"));
    // Sized for three-digit counts, so the label does not change width as the numbers change.
    m_pageText->setMinimumWidth(
        m_pageText->fontMetrics().horizontalAdvance(QStringLiteral("Employees 000 - 000 of 000")));

    auto* pages = new QHBoxLayout;
    pages->addWidget(m_previousPage);
    pages->addWidget(m_pageText);
    pages->addWidget(m_nextPage);
    pages->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(pages);
    right->addWidget(m_dayView, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_navigator);
    layout->addLayout(right, 1);

    connect(m_navigator, &DateNavigator::dateSelected, this, &SchedulerWidget::showDate);
    connect(m_previousPage, &QToolButton::clicked, this,
            [this] { m_model->setPage(m_model->page() - 1); });
    connect(m_nextPage, &QToolButton::clicked, this,
            [this] { m_model->setPage(m_model->page() + 1); });
    // Connected before setDays, so that call's changed signal already fills in the label and the
    // buttons.
    connect(m_model, &SchedulerModel::changed, this, &SchedulerWidget::updatePaging);
    m_model->setDays(m_navigator->selectedDate());
    // The working day first; earlier hours are a scroll away.
    m_dayView->scrollToMinutes(7 * 60);
}

void SchedulerWidget::showDate(const QDate& date)
{
    // Pushed into the navigator only when it differs, so a call that came from the navigator's own
    // dateSelected does not set it again.
    if (m_navigator->selectedDate() != date)
        m_navigator->setSelectedDate(date);
    // Keeps the current number of days and changes only the first.
    m_model->setDays(date, m_model->dayCount());
}

void SchedulerWidget::updatePaging()
{
    m_pageText->setText(m_model->pageText());
    m_previousPage->setEnabled(m_model->page() > 0);
    // pageCount is at least 1, so with a single page both buttons are disabled.
    m_nextPage->setEnabled(m_model->page() + 1 < m_model->pageCount());
}

} // namespace kestrin::scheduler
