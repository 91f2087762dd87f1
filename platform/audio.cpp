#include "platform/audio.h"

#include <algorithm>
#include <cmath>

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
    constexpr double kWrapAtOnce = 64.0;
    if (time + kEpsilon < clip->duration) return;
    if (loop && clip->duration > 0.0f) {
        if (clip->duration <= 2.0 * kEpsilon) {
            // A clip no longer than the tolerance never gets ahead of it: it stays at its start.
            time = 0.0;
            return;
        }
        // A frame far longer than the clip: wrap at once instead of one clip length at a time.
        if (time > clip->duration * kWrapAtOnce) time = std::fmod(time, double(clip->duration));
        while (time + kEpsilon >= clip->duration) time -= clip->duration;
        if (time < 0.0) time = 0.0;
    } else {
        playing = false;
        time = 0.0;
    }
}

}  // namespace pf
