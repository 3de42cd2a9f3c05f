/*
 * Checks a stock location before it is stored and tidies it. checkLocation returns the first empty
 * required field, the name before the employee, with its warning. normaliseLocation capitalises
 * the name and fills an unset default flag with noText.
 */
#include "location_rules.h"

#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "shell/text_helpers.h"

namespace kestrin {

LocationCheck checkLocation(const Dataset& location)
{
    if (trimControl(location.field(QStringLiteral("LOCATION")).asString()).isEmpty())
        return {LocationField::Location, QStringLiteral("Please insert a location")};
    if (location.field(QStringLiteral("EMPLOYEE_ID")).isNull())
        return {LocationField::Employee,
                QStringLiteral("Please insert an employee responsible for this stock location")};
    return {};
}

void normaliseLocation(Dataset& location)
{
    Field& name = location.field(QStringLiteral("LOCATION"));
    const QString capitalised = capitalise(name.asString());
    // Writing only on a change leaves an already capitalised name untouched.
    if (capitalised != name.asString())
        name.setValue(capitalised);
    Field& flag = location.field(QStringLiteral("DEFAULT_LOCATION"));
    if (flag.isNull())
        flag.setValue(noText);
}

} // namespace kestrin
