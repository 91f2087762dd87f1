/*
 * Feeds an SDL audio device from a Mixer: SDL pulls samples through callback() on its own thread,
 * and the device lock keeps that apart from sync().
 */
#include "client/audio_out.h"

#include <SDL.h>

namespace client {

AudioOut::~AudioOut() {
    // Closing ends the callbacks before mixer_ is destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioOut::open() {
    if (!(SDL_WasInit(SDL_INIT_AUDIO)) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOut::callback;
    want.userdata = this;
    mixer_ = std::make_unique<Mixer>(48000);
    // With no changes allowed, SDL converts to the device's format itself, so callback() can count
    // on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::sync(const pf::World* world) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->sync(world);
    SDL_UnlockAudioDevice(device_);
}

void AudioOut::callback(void* self, uint8_t* stream, int len) {
    auto* me = static_cast<AudioOut*>(self);
    me->mixer_->mix(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}

}  // namespace client
