#pragma once

class QAbstractButton;

namespace kestrin {

struct AppContext;
class RecordWindow;

// Shows a fresh record window modally, framed in a dialog, and destroys it afterwards;
// withNew sets the open-with-new flag first, so the window starts a new record. This is
// what the "..." button beside a lookup field does: the field and the window share the
// dataset, so a value saved there is offered in the field at once.
void runRecordWindowModally(AppContext& context, RecordWindow* window, bool withNew);

// The same for one of the lookup lists by class name ("Tfrm_Suburb").
void openLookupWindow(AppContext& context, const char* className, bool withNew = true);

// Makes a "..." button beside a lookup field open that lookup list starting a new record;
// an error on the way is shown and the calling window goes on.
void connectLookupButton(AppContext& context, QAbstractButton* button, const char* className);

} // namespace kestrin
