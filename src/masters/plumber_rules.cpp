/*
 * Rules for the employee record. It checks the fields that must be filled, cleans up names,
 * registration and phones and writes them back through storeText, builds the audit text, and finds
 * what still refers to an employee before a delete.
 */
#include "plumber_rules.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "dataset/dataset.h"
#include "shell/text_helpers.h"

namespace kestrin {

namespace people {

void storeText(Dataset& data, const QString& field, const QString& text)
{
    Field& f = data.field(field);
    // An empty text is cleared to null, so a field emptied by the clean-up never holds "".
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
    // Checks stop at the first blank field. An employee missing both name and cell gets only the
    // name warning, focused on NAME.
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

namespace {

// The first value the query finds for the employee, in key order; null when none.
QVariant firstOf(DataAccess& data, const QString& sql, const QVariant& employeeId)
{
    return queryIn(data).value(sql, {{QStringLiteral("EMPLOYEE_ID"), employeeId}});
}

} // namespace

QString employeeReferenceMessage(DataAccess& data, const QVariant& employeeId)
{
    // This query has no ORDER BY, so when several cards name the employee, the database picks
    // which one is reported. The next two take the lowest id: an employee on the crews of cards 12
    // and 7 is reported with card 7.
    const QVariant mainJob = firstOf(data,
                                     QStringLiteral("SELECT JOB_CARD_ID FROM TBL_JOB_CARD WHERE "
                                                    "EMPLOYEE_ID = :EMPLOYEE_ID"),
                                     employeeId);
    if (!mainJob.isNull())
        return QStringLiteral("This employee is part of job card no. ") + mainJob.toString() +
               QStringLiteral(", please delete the job card first");
    const QVariant crewJob =
        firstOf(data,
                QStringLiteral("SELECT JOB_CARD_ID FROM TBL_JOB_CARD_EMPLOYEE WHERE EMPLOYEE_ID "
                               "= :EMPLOYEE_ID ORDER BY JOB_CARD_ID"),
                employeeId);
    if (!crewJob.isNull())
        return QStringLiteral("This employee is part of job card no. ") + crewJob.toString() +
               QStringLiteral(", please remove the employee from the job card first");
    // COALESCE turns a null LOCATION into "", so a location row with no name still refuses the
    // delete, naming an empty location in the message.
    const QVariant location =
        firstOf(data,
                QStringLiteral("SELECT COALESCE(LOCATION, '') FROM TBL_LOCATION WHERE "
                               "EMPLOYEE_ID = :EMPLOYEE_ID ORDER BY LOCATION_ID"),
                employeeId);
    if (!location.isNull())
        return QStringLiteral("This employee owns location ") + location.toString() +
               QStringLiteral(", please give the location to another employee first");
    // An empty message means no job card or location refers to the employee.
    return {};
}

} // namespace people

} // namespace kestrin
