// The commentary's scene fields: the two clip tables and their sources.
#include "audio/seda.h"
#include "match/manager.h"
#include "platform/scene.h"

void seda::bind(pf::Binder& b) {
    b.ref<Manager>("_man", _man);
    b.clips("clips", clips, 67);
    b.ref<pf::AudioSource>("snd", snd);
    b.clips("clips_st", clips_st, 4);
    b.ref<pf::AudioSource>("snd_st", snd_st);
}
