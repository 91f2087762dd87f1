#pragma once
// Commentary cues over the table of recorded lines, crowd states, and the announcements.
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"

struct Manager;

struct seda : pf::Component {
    static constexpr const char* kTypeName = "seda";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    Manager* _man = nullptr;  // the match manager, for the score in the announcements
    std::vector<const pf::AudioClip*> clips;     // 67 commentary lines
    pf::AudioSource* snd = nullptr;              // commentary source
    std::vector<const pf::AudioClip*> clips_st;  // 4 crowd recordings
    pf::AudioSource* snd_st = nullptr;           // crowd source
    bool can_gool = false;  // goal gate: the celebration cues play only while it is set
    bool can_half = false;  // announcement gate: the half-time and full-time lines play only while it is set
    bool can_back = false;  // lock of the cue that may play at most once in 6 seconds

    void Gozaresh(int state);
    void Stadium(int state);
    pf::Routine helper_1();
    pf::Routine helper_2();
    pf::Routine helper_3();
    pf::Routine helper_6();
    bool silent() const;              // the commentary source is not playing
    void playLine(int position);      // plays commentary table position (ignored past the end)
};

// Commentary cue `cue` through `s`; nothing without a commentary component.
void commentary(seda* s, int cue);
// Crowd state `state` through `s`; nothing without a commentary component.
void crowd(seda* s, int state);
