#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to stop: the handler only notes the signal, and the
// run (a headless match, a statistics run) ends at its next frame or wait with its files whole.
namespace stop_signals {

// Installs the handlers (SIGINT and SIGHUP stay ignored where the caller ignored them). A blocking wait interrupted by one of them returns with EINTR.
void install();
// The stop signal received, or 0.
int received();
// "SIGTERM", "SIGINT" or "SIGHUP".
const char* name(int signal);
// The exit status of a run ended by `signal`: 128 + its number, as a shell reports it.
int exitStatus(int signal);

}  // namespace stop_signals
