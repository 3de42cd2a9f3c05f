#pragma once

class QWidget;

namespace kestrin {

struct AppContext;

// The Statement commands: the statement of the client selected in the client list, or of
// the insurer held by the insurer record, in the preview (which prints and saves as PDF).
void showClientStatement(AppContext& context, QWidget* parent = nullptr);
void showInsurerStatement(AppContext& context, QWidget* parent = nullptr);
// The insurer's statement saved as PDF and put into the e-mail window, addressed to the
// insurer; nothing is sent when the user cancels the file dialog.
void emailInsurerStatement(AppContext& context);

} // namespace kestrin
