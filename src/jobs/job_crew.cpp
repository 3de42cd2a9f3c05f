/*
 * Recomputes each crew member's commission on a job card. One query reads the rates of the
 * employees linked to the job. Then one UPDATE per member lets the database do the multiplication.
 * Finally the open crew dataset is refreshed so that it shows the new amounts.
 */
#include "job_crew.h"

#include "data/data_access.h"
#include "data/data_query.h"

#include <QList>
#include <utility>

namespace kestrin {

void recomputeCrewCommission(DataAccess& data, const QVariant& jobCardId,
                             const Decimal& totalExclVat)
{
    const db::Query query = queryIn(data);
    const db::Rows crew = query.rows( // employee, rate
        QStringLiteral(" SELECT EMPLOYEE_ID, COMMISSION \n"
                       " FROM TBL_EMPLOYEE \n"
                       " WHERE EMPLOYEE_ID IN (SELECT EMPLOYEE_ID FROM "
                       "TBL_JOB_CARD_EMPLOYEE WHERE JOB_CARD_ID = :JOB_CARD_ID) "),
        {{QStringLiteral("JOB_CARD_ID"), jobCardId}});
    // value(1) is the rate and value(0) the employee, following the SELECT's column order. A rate
    // of 5 on a total of 2000 stores 5 * 2000 / 100 = 100.
    for (const db::Row& member : crew)
        query.execute(
            QStringLiteral(" UPDATE TBL_JOB_CARD_EMPLOYEE \n"
                           " SET COMMISSION = :COMMISSION * :TOTAL_EXCL_VAT /100 \n"
                           " WHERE EMPLOYEE_ID = :EMPLOYEE_ID AND JOB_CARD_ID = :JOB_CARD_ID"),
            {{QStringLiteral("COMMISSION"), member.value(1)},
             {QStringLiteral("TOTAL_EXCL_VAT"), QVariant::fromValue(totalExclVat)},
             {QStringLiteral("EMPLOYEE_ID"), member.value(0)},
             {QStringLiteral("JOB_CARD_ID"), jobCardId}});
    if (data.dt_Job_Card_Employee->isActive())
        data.dt_Job_Card_Employee->refresh();
}

} // namespace kestrin
