// Placeholder bodies: replaced by the real behaviour.
#include "replay/replay.h"

void Replay::awake() {}
pf::Routine Replay::RecordLoop() { co_return; }
void Replay::PlayRecording() {}
pf::Routine Replay::PlayLoop() { co_return; }
void Replay::StopPlayback() {}
