#pragma once

#include "reports/engine/template.h"

namespace kestrin::reports {

// The management reports, each a fresh template per run, by their place in the report
// list of the parameter dialog.
Template jobsTemplate();                  // 0 Tfrm_rep_Jobs
Template jobsPerAdvertTemplate();         // 1 Tfrm_rep_Jobs_Per_Advert
Template jobsPerAreaTemplate();           // 2 Tfrm_rep_Jobs_Per_Area
Template jobsPerInsurerTemplate();        // 3 Tfrm_rep_Jobs_Per_Insurer
Template jobsPerJobTypeTemplate();        // 4 Tfrm_rep_Jobs_Per_Job_Type
Template jobsPerEmployeeTemplate();       // 5 Tfrm_rep_Jobs_Per_Employee
Template itemsPerEmployeeTemplate();      // 6 Tfrm_rep_Items_Per_Employee
Template commissionPerEmployeeTemplate(); // 7 Tfrm_rep_Commission_Per_Employee
Template hoursPerEmployeeTemplate();      // 8 Tfrm_rep_Hours_Per_Employee
Template detailTemplate();                // 9 Tfrm_rep_Detail
Template excessTemplate();                // 10 Tfrm_rep_Excess
Template notesTemplate();                 // 11 Tfrm_rep_Notes
Template minesTemplate();                 // 12 Tfrm_rep_Mines
Template inventoryPerLocationTemplate();  // 13 Tfrm_rep_Inv_Per_Loc

inline constexpr int managementReportCount = 14;
// The template of the report at the index; throws std::out_of_range outside 0 to 13.
Template managementTemplate(int index);

} // namespace kestrin::reports
