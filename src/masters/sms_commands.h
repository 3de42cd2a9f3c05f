#pragma once

namespace kestrin {

struct AppContext;

// The "&SMS" entries of the client, employee and supplier lists: the send-SMS window with
// the selected record's number and an empty message.
void smsSelectedClient(AppContext& context);
void smsSelectedEmployee(AppContext& context);
// Suppliers keep no cell number: their telephone is offered, which the user may change.
void smsSelectedSupplier(AppContext& context);

} // namespace kestrin
