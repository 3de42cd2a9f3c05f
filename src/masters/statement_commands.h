#pragma once

class QWidget;

namespace kestrin {

struct AppContext;

// The Statement commands: the statement of the client selected in the client list, or of
// the insurer held by the insurer record, in the preview (which prints and saves as PDF).
void showClientStatement(AppContext& context, QWidget* parent = nullptr);
void showInsurerStatement(AppContext& context, QWidget* parent = nullptr);

} // namespace kestrin
