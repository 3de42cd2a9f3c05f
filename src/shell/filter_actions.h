#pragma once

#include "shell/kestrin_application.h"

#include <QAction>

namespace kestrin {

// A list window's Filter and Reset commands: Filter opens the list's filter editor, Reset
// shows every row again; a failure is shown as any command's is.
template <typename Grid>
void connectFilterActions(QAction* filter, QAction* reset, Grid* grid, MessageService& messages)
{
    QObject::connect(filter, &QAction::triggered, grid,
                     [grid, &messages] { runCommand(messages, [grid] { grid->editFilter(); }); });
    QObject::connect(reset, &QAction::triggered, grid,
                     [grid, &messages] { runCommand(messages, [grid] { grid->clearFilter(); }); });
}

} // namespace kestrin
