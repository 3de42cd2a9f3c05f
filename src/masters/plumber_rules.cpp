#include "plumber_rules.h"

#include "data/data_access.h"
#include "database/statement.h"
#include "dataset/dataset.h"
#include "shell/text_helpers.h"

namespace kestrin {

namespace people {

void storeText(Dataset& data, const QString& field, const QString& text)
{
    Field& f = data.field(field);
    if (text.isEmpty())
        f.clear();
    else
        f.setValue(text);
}

bool isBlankField(const Dataset& data, const QString& field)
{
    return trimControl(data.field(field).asString()).isEmpty();
}

std::optional<RecordProblem> checkEmployee(const Dataset& employee)
{
    if (isBlankField(employee, QStringLiteral("NAME")))
        return RecordProblem{QStringLiteral("Please insert a name."), QStringLiteral("NAME")};
    if (isBlankField(employee, QStringLiteral("SURNAME")))
        return RecordProblem{QStringLiteral("Please insert a surname."), QStringLiteral("SURNAME")};
    if (isBlankField(employee, QStringLiteral("CELL")))
        return RecordProblem{QStringLiteral("Please insert a cell number"), QStringLiteral("CELL")};
    return std::nullopt;
}

void normaliseEmployee(Dataset& employee)
{
    for (const char* name : {"NAME", "SURNAME", "ADDRESS"})
        storeText(employee, QLatin1String(name),
                  capitalise(employee.field(QLatin1String(name)).asString()));
    storeText(employee, QStringLiteral("VEHICLE_REG"),
              employee.field(QStringLiteral("VEHICLE_REG")).asString().toUpper());
    for (const char* name : {"TELEPHONE_HOME", "TELEPHONE_WORK", "FAX", "CELL"})
        storeText(employee, QLatin1String(name),
                  digitsOnly(employee.field(QLatin1String(name)).asString()));
}

QString employeeAuditText(const Dataset& employee)
{
    return employee.field(QStringLiteral("NAME")).asString() + u' ' +
           employee.field(QStringLiteral("SURNAME")).asString();
}

std::optional<int> firstJobCardOfEmployee(DataAccess& data, const QVariant& employeeId)
{
    db::Statement query(data.db_Kestrin, data.tr_Default,
                        QStringLiteral("SELECT JOB_CARD_ID FROM TBL_JOB_CARD WHERE EMPLOYEE_ID = "
                                       ":EMPLOYEE_ID"));
    query.setParam(QStringLiteral("EMPLOYEE_ID"), employeeId);
    query.open();
    if (!query.fetch())
        return std::nullopt;
    return query.value(0).toInt();
}

QString employeeInJobCardMessage(int jobCardId)
{
    return QStringLiteral("This employee is part of job card no. ") + QString::number(jobCardId) +
           QStringLiteral(", please delete the job card first");
}

} // namespace people

} // namespace kestrin
