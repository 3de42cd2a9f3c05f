/*
 * Maps a report's position in the parameter dialog's list to the function that builds that report.
 * The position is checked first, so a bad index fails with a message instead of reading past the
 * table. Each call builds a new Template.
 */
#include "reports/management/management_templates.h"

#include <stdexcept>
#include <string>

namespace kestrin::reports {

Template managementTemplate(int index)
{
    using Make = Template (*)();
    // Function pointers in dialog order, built once on first use. Entry 12 is the mine report, so
    // index 12 calls minesTemplate.
    static const Make templates[managementReportCount] = {jobsTemplate,
                                                          jobsPerAdvertTemplate,
                                                          jobsPerAreaTemplate,
                                                          jobsPerInsurerTemplate,
                                                          jobsPerJobTypeTemplate,
                                                          jobsPerEmployeeTemplate,
                                                          itemsPerEmployeeTemplate,
                                                          commissionPerEmployeeTemplate,
                                                          hoursPerEmployeeTemplate,
                                                          detailTemplate,
                                                          excessTemplate,
                                                          notesTemplate,
                                                          minesTemplate,
                                                          inventoryPerLocationTemplate};
    // For example, index 14 or -1 throws "no management report 14" or "no management report -1".
    if (index < 0 || index >= managementReportCount)
        throw std::out_of_range("no management report " + std::to_string(index));
    return templates[index]();
}

} // namespace kestrin::reports
