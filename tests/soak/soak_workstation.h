#pragma once

// One workstation of the soak: its own connection to the shared server database, its
// own scripted messages, the job line rules the job card window keeps, and a purchase
// window (the purchase save lives in that window).

#include "support/scripted_services.h"

#include "data/data_access.h"
#include "jobs/job_lines.h"
#include "shell/app_context.h"
#include "stock/purchase_window.h"
#include "support/sql.h"

#include <memory>

namespace kestrin::test {

struct SoakWorkstation {
    DataAccess data;
    ScriptedMessageService messages;
    ScriptedDesktopServices desktop;
    AppContext context{data, messages, desktop, {}, false};
    std::unique_ptr<JobLineRules> lineRules;
    std::unique_ptr<Tfrm_Purchases> purchases;
    int crewHook = -1;

    SoakWorkstation(const db::ConnectionParams& params, const QString& user)
    {
        data.connectTo(params);
        data.openAll();
        context.login.userName = user;
        context.login.userType = QStringLiteral("Admin");
        lineRules = std::make_unique<JobLineRules>(context);
        // The job card window gives a crew row the job on screen as it is started.
        crewHook =
            data.dt_Job_Card_Employee->addHook(DatasetEvent::AfterInsert, [this](Dataset& crew) {
                crew.field(QStringLiteral("JOB_CARD_ID"))
                    .setValue(data.dt_Job_Card->field(QStringLiteral("JOB_CARD_ID")).value());
            });
        purchases = std::make_unique<Tfrm_Purchases>(context);
        purchases->show();
    }
    ~SoakWorkstation()
    {
        purchases.reset();
        data.dt_Job_Card_Employee->removeHook(crewHook);
        lineRules.reset();
        data.shutdown();
    }
    SoakWorkstation(const SoakWorkstation&) = delete;
    SoakWorkstation& operator=(const SoakWorkstation&) = delete;

    QStringList column(const QString& sql)
    {
        QStringList values;
        for (const QVariant& value : test::sql(data).column(sql))
            values << variantToText(value);
        return values;
    }
    QString one(const QString& sql) { return column(sql).value(0); }

    static void reopen(Dataset* dataset)
    {
        dataset->close();
        dataset->open();
    }
    static void ensureOpen(Dataset* dataset)
    {
        if (!dataset->isActive())
            dataset->open();
    }
};

} // namespace kestrin::test
