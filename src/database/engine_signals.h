#pragma once

namespace kestrin::db {

// Firebird's client library catches SIGINT and SIGTERM itself and answers them by shutting
// the embedded engine down on a thread of its own: every attachment dies under the program,
// and the engine's libraries are unloaded while the program may already be exiting, which
// crashes it. A program that ends itself in order on these signals calls this once (before
// or after its first attachment) so the library leaves the engine to it.
void leaveSignalsToProgram();

// How often the library has asked to shut the engine down for a signal and been refused.
int refusedSignalShutdowns();

} // namespace kestrin::db
