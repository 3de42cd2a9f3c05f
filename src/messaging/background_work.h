#pragma once

#include <functional>

namespace kestrin {

// Runs work on a worker thread and waits for it with a local event loop that repaints the
// windows but takes no user input, so a slow mail server cannot freeze the screen nor let
// the user act on a window half-way through a send. The work's exception is raised here.
// The work must not touch widgets or the database.
void runWithoutFreezing(const std::function<void()>& work);

} // namespace kestrin
