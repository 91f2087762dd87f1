// The replay's scene fields: sampling rate, history length and the objects it records.
#include "match/manager.h"
#include "platform/scene.h"
#include "replay/replay.h"

void Replay::bind(pf::Binder& b) {
    b.field("framesPerSecond", framesPerSecond);
    b.field("recordDuration", recordDuration);
    b.points("targetObjects", targetObjects, 1);
    b.ref<Manager>("_man", _man);
}
