#include "platform/audio.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/world.h"

namespace pf {
namespace {
SoundHook g_soundHook;
}

SoundHook setSoundHook(SoundHook hook) { return std::exchange(g_soundHook, std::move(hook)); }

void AudioSource::bind(Binder& b) {
    b.clip("clip", clip);
    b.field("volume", volume);
    b.field("loop", loop);
    b.field("playOnAwake", playOnAwake);
    b.field("traceName", traceName);
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

AudioSource::~AudioSource() {
    if (gameObject && gameObject->world) std::erase(gameObject->world->audioSources, this);
}

void AudioSource::play() {
    // Registered on first use, so a source on an object that never ran still advances.
    if (gameObject && gameObject->world) {
        auto& list = gameObject->world->audioSources;
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }
    time = 0.0;
    generation += 1;
    startFrame = gameObject && gameObject->world ? gameObject->world->time.frame : 0;
    playing = clip != nullptr;
    if (playing && g_soundHook) g_soundHook(*this);
}

void AudioSource::stop() {
    playing = false;
    time = 0.0;
}

void AudioSource::advance(double seconds) {
    if (!playing || !clip) return;
    // A start during this frame's update began at this frame's time: none of the frame's
    // duration has been heard yet, exactly as for a start in lateUpdate or between frames.
    if (gameObject && gameObject->world && gameObject->world->time.frame == startFrame) return;
    time += seconds;
    // Sums of frame steps land a hair short of round numbers.
    constexpr double kEpsilon = 1e-9;
    if (time + kEpsilon < clip->duration) return;
    if (loop && clip->duration > 0.0f) {
        while (time + kEpsilon >= clip->duration) time -= clip->duration;
        if (time < 0.0) time = 0.0;
    } else {
        playing = false;
        time = 0.0;
    }
}

}  // namespace pf
