#include "job_crew.h"

#include "data/data_access.h"
#include "database/statement.h"

#include <QList>
#include <utility>

namespace kestrin {

void recomputeCrewCommission(DataAccess& data, const QVariant& jobCardId,
                             const Decimal& totalExclVat)
{
    db::Statement rates(data.db_Kestrin, data.tr_Default,
                        QStringLiteral(" SELECT EMPLOYEE_ID, COMMISSION \n"
                                       " FROM TBL_EMPLOYEE \n"
                                       " WHERE EMPLOYEE_ID IN (SELECT EMPLOYEE_ID FROM "
                                       "TBL_JOB_CARD_EMPLOYEE WHERE JOB_CARD_ID = :JOB_CARD_ID) "));
    rates.setParam(QStringLiteral("JOB_CARD_ID"), jobCardId);
    rates.open();
    QList<std::pair<QVariant, QVariant>> crew; // employee, rate
    while (rates.fetch())
        crew.append({rates.value(0), rates.value(1)});
    rates.close();

    db::Statement update(data.db_Kestrin, data.tr_Default,
                         QStringLiteral(" UPDATE TBL_JOB_CARD_EMPLOYEE \n"
                                        " SET COMMISSION = :COMMISSION * :TOTAL_EXCL_VAT /100 \n"
                                        " WHERE EMPLOYEE_ID = :EMPLOYEE_ID AND JOB_CARD_ID = :JOB_CARD_ID"));
    for (const auto& [employee, rate] : crew) {
        update.setParam(QStringLiteral("COMMISSION"), rate);
        update.setParam(QStringLiteral("TOTAL_EXCL_VAT"), QVariant::fromValue(totalExclVat));
        update.setParam(QStringLiteral("EMPLOYEE_ID"), employee);
        update.setParam(QStringLiteral("JOB_CARD_ID"), jobCardId);
        update.execute();
    }
    if (data.dt_Job_Card_Employee->isActive())
        data.dt_Job_Card_Employee->refresh();
}

} // namespace kestrin
