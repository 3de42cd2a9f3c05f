#pragma once

namespace kestrin {

class Tfrm_Main;

// The employee, insurer and supplier windows, by class name: Tfrm_Plumber, Tfrm_Insurer
// and Tfrm_Supplier.
void registerPeopleWindows(Tfrm_Main& main);

} // namespace kestrin
