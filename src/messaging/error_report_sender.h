#pragma once

namespace kestrin {

// Error reports go to the support address through the workstation's own mail system (the
// "Outlook" method), whatever this workstation's mail method; installed once at start-up.
void installErrorReportSender();

} // namespace kestrin
