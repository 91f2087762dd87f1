// The voice of the match: numbered commentary cues over the table of recorded lines, the crowd
// states and the half-time and full-time announcements.
#include "audio/seda.h"

#include "match/manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"

namespace {

// Of three lines in a row that tell the score, the one for it: `first` a draw, the next the
// right group ahead, the last the left group ahead.
int scoreLine(const Manager& m, int first) {
    if (m.Count_GoolR == m.Count_GoolL) return first;
    return m.Count_GoolR > m.Count_GoolL ? first + 1 : first + 2;
}

// How one commentary cue decides and what it says. A cue with a draw goes on only when a
// uniform pick from 1..drawOf equals drawHit; the draw comes before the silence test.
struct Cue {
    int drawOf = 0;            // 0: no draw
    int drawHit = 0;
    bool needsSilence = true;  // false: the cue cuts off whatever is being said
    bool needsGoalGate = false;
    int first = -1;            // positions first..last of the table; -1: says nothing
    int last = -1;
};

constexpr Cue kCues[] = {
    /* 0  intro opening   */ {0, 0, false, false, 1, 3},
    /* 1  intro follow-up */ {0, 0, false, false, 66, 66},
    /* 2  kick-off        */ {0, 0, false, false, 6, 8},
    /* 3  pass (own order, see Gozaresh) */ {3, 2, true, false, 9, 10},
    /* 4  close shot      */ {0, 0, true, false, 18, 20},
    /* 5  long shot       */ {2, 2, true, false, 21, 21},
    /* 6  computer passes (lock, see Gozaresh) */ {2, 2, true, false, 11, 11},
    /* 7  ball won        */ {3, 2, true, false, 12, 14},
    /* 8  cross           */ {3, 2, true, false, 15, 17},
    /* 9  keeper gathers  */ {0, 0, true, false, 23, 25},
    /* 10 keeper restart  */ {0, 0, true, false, 26, 27},
    /* 11 goal            */ {0, 0, false, true, 28, 33},
    /* 12 goal off defence*/ {0, 0, false, true, 34, 36},
    /* 13 goal replay     */ {0, 0, true, false, 37, 38},
    /* 14 second half     */ {0, 0, true, false, 39, 40},
    /* 15 throw-in award  */ {2, 1, true, false, 41, 41},
    /* 16 corner award    */ {0, 0, true, false, 43, 43},
    /* 17 goal-line exit  */ {0, 0, true, false, 42, 42},
    /* 18 corner kicked   */ {0, 0, true, false, 45, 45},
    /* 19 throw-in taken  */ {0, 0, true, false, 44, 44},
    /* 20 attack, far     */ {12, 3, true, false, 51, 51},
    /* 21 attack, near    */ {3, 2, true, false, 50, 50},
    /* 22 spare attack    */ {3, 1, true, false, 52, 54},
    /* 23 attack, middle  */ {6, 3, true, false, 54, 54},
    /* 24 attack, close   */ {6, 4, true, false, 55, 55},
    /* 25 (none)          */ {0, 0, false, false, -1, -1},
};
static_assert(sizeof(kCues) / sizeof(kCues[0]) == commentaryCue::Count, "one table row per cue");

bool drawHits(const Cue& cue) {
    return cue.drawOf == 0 || pf::random::range(1, cue.drawOf + 1) == cue.drawHit;
}

int pickPosition(const Cue& cue) { return pf::random::range(cue.first, cue.last + 1); }

const pf::AudioClip* clipAt(const std::vector<const pf::AudioClip*>& table, int position) {
    return position >= 0 && position < int(table.size()) ? table[position] : nullptr;
}

}  // namespace

void seda::Gozaresh(int state) {
    if (state < 0 || state >= commentaryCue::Count) {
        pf::log::info("no aud find in case");
        return;
    }
    const Cue& cue = kCues[state];
    if (cue.first < 0) return;
    if (!drawHits(cue)) return;

    if (state == commentaryCue::Pass) {
        // The pass line becomes current at once; it is only started into silence.
        const pf::AudioClip* clip = clipAt(clips, pickPosition(cue));
        if (!snd || !clip) return;
        snd->clip = clip;
        if (!snd->isPlaying()) snd->play();
        return;
    }
    if (cue.needsSilence && !silent()) return;
    if (cue.needsGoalGate && !can_gool) return;
    if (state == commentaryCue::ComputerPass) {
        if (can_back) return;
        can_back = true;  // at most once in any 6 seconds
        startRoutine(helper_6());
    }
    playLine(pickPosition(cue));
}

void seda::Stadium(int state) {
    if (state < 0 || state >= crowdState::Count) {
        pf::log::info("Unknown State");
        return;
    }
    const pf::AudioClip* clip = clipAt(clips_st, state);
    if (!snd_st || !clip) return;
    snd_st->clip = clip;
    snd_st->play();
}

// The introduction's crowd: the interval crowd 11 s in, unless the match has kicked off by then.
pf::Routine seda::helper_1() {
    co_await pf::WaitSeconds{11};
    if (!_man || !_man->isStopIntro) Stadium(crowdState::Interval);
}

// Half time: opening line, the score, the closing line. Starting the second half clears
// can_half, which silences whatever is left of this routine.
pf::Routine seda::helper_2() {
    can_half = true;
    Stadium(crowdState::Interval);
    if (can_half) playLine(56);
    co_await pf::WaitSeconds{9.2};
    if (can_half && _man) playLine(scoreLine(*_man, 57));
    co_await pf::WaitSeconds{5};
    if (can_half) playLine(65);
}

// Full time; the caller has opened can_half.
pf::Routine seda::helper_3() {
    Stadium(crowdState::Interval);
    if (can_half) playLine(60);
    co_await pf::WaitSeconds{3.2};
    if (can_half && _man) playLine(scoreLine(*_man, 61));
    co_await pf::WaitSeconds{4.5};
    if (can_half) playLine(64);
}

// Releases cue 6's lock.
pf::Routine seda::helper_6() {
    co_await pf::WaitSeconds{6};
    can_back = false;
}

bool seda::silent() const { return !snd || !snd->isPlaying(); }

void seda::playLine(int position) {
    const pf::AudioClip* clip = clipAt(clips, position);
    if (!snd || !clip) return;
    snd->clip = clip;
    snd->play();
}

void commentary(seda* s, int cue) {
    if (s) s->Gozaresh(cue);
}

void crowd(seda* s, int state) {
    if (s) s->Stadium(state);
}
