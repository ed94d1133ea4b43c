// The signals the game hears while it plays. SIGINT and SIGTERM end the loop (SDL turns them
// into a quit); the terminal closing (SIGHUP) and SIGQUIT end it the same way, so that a session
// being recorded gets its end; and a reader of the game's output that went away (SIGPIPE, as in
// `kladivo --record /dev/stdout | head`) is a write that fails with its reason, not a silent end.
#pragma once

namespace kl {

// Once SDL's events are up (SDL sets its own handlers for SIGINT and SIGTERM as they start).
void HearEndingSignals();

}  // namespace kl
