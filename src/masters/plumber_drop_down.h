#pragma once

namespace kestrin {

struct AppContext;
class LookupDropDown;
class RecordWindow;

// The employee drop-down's "Click here to add a new employee" row: shows the employee
// window an earlier click created (visible, restored, in front) or creates one, not
// docked in the main window and not blocking the caller. Closing it only hides it; it
// goes with the data module. The open-with-new flag is not set. Returns the window, or
// null when showing a new one failed (it is then destroyed and forgotten).
RecordWindow* showEmployeeWindowFromDropDown(AppContext& context);

// Connects an employee drop-down's new-entry row to the window above.
void connectEmployeeDropDown(LookupDropDown* dropDown, AppContext& context);

} // namespace kestrin
