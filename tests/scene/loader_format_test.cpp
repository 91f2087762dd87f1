// The scene file format on small hand-written scenes: hierarchy and poses, operation arguments,
// the self-hiding flash, and sound files read for the window client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/register_components.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

// Registers the component types and then loads, so a test can name `animEvent` or `MyketReview` in
// its text without any setup. On failure the pointer is null and `error` holds the message, which
// opens with `name`. The name also carries a directory: a clip's relative `file` is looked up
// beside it, so the sound tests pass a path ending in `/scene.json`.
std::unique_ptr<pf::World> load(const std::string& text, std::string* error, const pf::LoadOptions& o = {},
                                 const std::string& name = "test.json") {
    registerGameComponents();
    return pf::loadSceneText(text, name, error, o);
}

// The two ways of attaching a child, nesting under `children` and naming a `parent`, must give the
// same pose. A button argument written as an object name must arrive as a pointer to that object.
TEST(SceneFormat, ChildrenParentsPosesAndObjectArguments) {
    const std::string text = R"({
      "#": "notes are ignored",
      "objects": [
        {"name": "Root", "position": [1, 0, 2], "rotation": [0, 90, 0],
         "children": [{"name": "Nested", "position": [0, 0, 1]}]},
        {"name": "Named", "parent": "Root", "position": [0, 0, 1], "#": "same place as Nested"},
        {"name": "Panel", "active": false},
        {"name": "Menu", "components": [
          {"type": "UIButton", "target": "Menu", "method": "OpenReview", "arg": {"object": "Panel"}},
          {"type": "MyketReview"}]}
      ]})";
    std::string error;
    auto w = load(text, &error);
    ASSERT_TRUE(w) << error;
    // Nested sits at (0, 0, 1) in Root's frame. Root's yaw of 90 makes that (1, 0, 0), and adding
    // Root's (1, 0, 2) gives (2, 0, 2).
    pf::Vec3 nested = w->find("Nested")->transform.position();
    pf::Vec3 named = w->find("Named")->transform.position();
    // Yaw 90 turns the parent's +z towards +x.
    EXPECT_NEAR(nested.x, 2.0f, 1e-4f);
    EXPECT_NEAR(nested.z, 2.0f, 1e-4f);
    // Holds only if `position` is relative for a named parent too. Read as a world position, Named
    // would stay at (0, 0, 1), about 2.24 away from Nested.
    EXPECT_NEAR(pf::distance(nested, named), 0.0f, 1e-4f);
    EXPECT_FALSE(w->find("Panel")->activeSelf());
    auto* b = w->find("Menu")->get<pf::UIButton>();
    // The panel is inactive, so this also shows that inactive objects can be found and referred
    // to. The check on Panel above has already dereferenced it, so two nulls cannot match here.
    EXPECT_EQ(pf::argObject(b->arg), w->find("Panel"));
}

// Each text holds one fault, and the whole message is compared: file, path to the field, value
// found, reason. An object without a name is addressed by its index, as in `objects[0]`. In the
// parent loop the fault is put on B, whose link back to A closes the circle.
TEST(SceneFormat, StructuralFaults) {
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {R"({"objects": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})",
         "test.json: objects[B].parent: \"A\": an object cannot be its own ancestor"},
        {R"({"objects": [{"name": "A", "colour": 3}]})", "test.json: objects[A].colour: 3: unknown field"},
        {R"({"objects": [{"tag": "x"}]})", "test.json: objects[0].name: (absent): every object needs a name"},
        {R"({"objects": [{"name": "A", "components": [{"type": "UIButton", "method": "soot"}]}]})",
         "test.json: objects[A].UIButton.target: (absent): a button needs a target object"},
        {R"({"objects": [{"name": "A", "components": [{"type": "animEvent"}, {"type": "OnEnableCall", "method": "of"}]}]})",
         "test.json: objects[A].OnEnableCall.method: \"of\": no component of A has this operation"},
        {R"({"clips": {"c": {"file": "c.wav"}}, "objects": [{"name": "A"}]})",
         "test.json: clips[c].duration: (absent): every clip needs a duration"},
        {R"({"animators": {"k": {"default": "Run", "states": [{"name": "Idle", "length": 1}]}}, "objects": [{"name": "A"}]})",
         "test.json: animators[k].default: \"Run\": no state has this name"},
        {R"([1, 2])", "test.json: (top): [1,2]: expected {\"clips\": ..., \"animators\": ..., \"objects\": [...]}"},
    };
    for (auto& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(load(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.expected);
    }
}

// A flash panel hides itself a moment after each showing, through its enable call.
TEST(SceneFormat, FlashHidesItselfAfterEachShowing) {
    const std::string text = R"({"objects": [
      {"name": "Flash", "active": false, "components": [
        {"type": "animEvent"}, {"type": "OnEnableCall", "method": "DisableObj_withTime", "arg": 0.5}]}]})";
    std::string error;
    auto w = load(text, &error);
    ASSERT_TRUE(w) << error;
    ASSERT_TRUE(w->start(&error)) << error;
    pf::GameObject* flash = w->find("Flash");
    // A second round shows that the enable call runs on each activation and not just the first.
    // The round before ends with the panel hidden, so `setActive(true)` is a real change again.
    for (int showing = 0; showing < 2; ++showing) {
        flash->setActive(true);
        // The two checks straddle the 0.5 s delay, which falls at frame 30: 24 frames are 6 short
        // of it, and the 12 after them make 36, 6 past it.
        for (int i = 0; i < 24; ++i) w->step(1.0 / 60.0);  // 0.4 s
        EXPECT_TRUE(flash->activeSelf()) << showing;
        for (int i = 0; i < 12; ++i) w->step(1.0 / 60.0);  // 0.6 s
        EXPECT_FALSE(flash->activeSelf()) << showing;
    }
}

// Writes a 16-bit PCM file. `samples` is interleaved by channel, so a stereo list holds left,
// right, left, right, and its length is frames times channels.
void writeWav(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples) {
    // Puts the low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 in
    // two bytes goes out as 0x34, 0x12.
    auto le = [](std::ofstream& f, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xff));
    };
    std::ofstream f(path, std::ios::binary);
    uint32_t data = uint32_t(samples.size() * 2);
    // The RIFF size leaves out its own eight-byte header: 4 bytes for `WAVE`, 24 for the format
    // chunk and 8 for the data header make the 36.
    f.write("RIFF", 4); le(f, 36 + data, 4); f.write("WAVE", 4);
    f.write("fmt ", 4); le(f, 16, 4); le(f, 1, 2); le(f, channels, 2); le(f, rate, 4);
    // Bytes per second, bytes per frame, bits per sample. For stereo at 16000 Hz these are 64000,
    // 4 and 16.
    le(f, rate * channels * 2, 4); le(f, channels * 2, 2); le(f, 16, 2);
    f.write("data", 4); le(f, data, 4);
    for (int16_t s : samples) le(f, uint16_t(s), 2);
}

TEST(SceneFormat, SoundFilesAreReadOnlyWhenAsked) {
    const std::string dir = std::string(FOOTBALL_BINARY_DIR) + "/scene_format_test";
    std::filesystem::create_directories(dir + "/sounds");
    // 4000 samples at 8000 Hz last 0.5 s while the scene lists 9, so the duration checks can tell
    // which of the two was used.
    writeWav(dir + "/sounds/mono.wav", 1, 8000, std::vector<int16_t>(4000, 100));
    // Two frames, (1000, 3000) and (-2000, -4000), whose averages are 2000 and -3000.
    writeWav(dir + "/sounds/stereo.wav", 2, 16000, {1000, 3000, -2000, -4000});
    const std::string text = R"({"clips": {
        "mono": {"duration": 9, "file": "sounds/mono.wav", "trace": "aud/3"},
        "stereo": {"duration": 9, "file": "sounds/stereo.wav"},
        "gone": {"duration": 2, "file": "sounds/none.wav"},
        "gone2": {"duration": 3, "file": "sounds/none2.wav"}}, "objects": [{"name": "A"}]})";
    std::vector<std::string> warnings;
    // The sink keeps a reference to the local `warnings`, so it has to be taken down before that
    // vector goes away. Other levels are dropped, which keeps the counts below to warnings alone.
    pf::log::setSink([&](pf::log::Level l, std::string_view t) {
        if (l == pf::log::Level::Warning) warnings.emplace_back(t);
    });
    std::string error;
    // Default options ask for no samples. Two of the listed files do not exist, so the empty
    // warning list below shows that a headless load does not even look for them.
    auto headless = load(text, &error, {}, dir + "/scene.json");
    ASSERT_TRUE(headless) << error;
    EXPECT_TRUE(headless->assets.clips.at("mono")->samples.empty());
    EXPECT_EQ(headless->assets.clips.at("mono")->duration, 9.0f);
    EXPECT_TRUE(warnings.empty());

    auto w = load(text, &error, {.loadSamples = true}, dir + "/scene.json");
    pf::log::setSink(nullptr);
    ASSERT_TRUE(w) << error;
    const pf::AudioClip& mono = *w->assets.clips.at("mono");
    EXPECT_EQ(mono.sampleRate, 8000);
    EXPECT_EQ(mono.samples.size(), 4000u);
    // The game keeps timing the sound by the listed duration, as a headless run does.
    EXPECT_EQ(mono.duration, 9.0f);
    EXPECT_EQ(mono.traceName, "aud/3");
    const pf::AudioClip& stereo = *w->assets.clips.at("stereo");
    EXPECT_EQ(stereo.samples, (std::vector<int16_t>{2000, -3000}));  // channels mixed down
    // Missing files keep their duration and stay silent, with one warning for all of them.
    EXPECT_EQ(w->assets.clips.at("gone")->duration, 2.0f);
    EXPECT_TRUE(w->assets.clips.at("gone")->samples.empty());
    EXPECT_EQ(warnings.size(), 1u);
}

// The warnings a load of `text` with its sound files logs.
std::vector<std::string> loadWarnings(const std::string& text, const std::string& name) {
    std::vector<std::string> warnings;
    pf::log::setSink([&](pf::log::Level l, std::string_view t) {
        if (l == pf::log::Level::Warning) warnings.emplace_back(t);
    });
    std::string error;
    // The world and the error are thrown away, so a rejected scene would look here like one with
    // few warnings. The caller loads the text again to check that it is accepted.
    load(text, &error, {.loadSamples = true}, name);
    pf::log::setSink(nullptr);
    return warnings;
}

// Ogg Vorbis clips: tone.ogg is a mono 440 Hz sine at -3 dB, opposed_channels.ogg the same sine
// in the left channel and its negative in the right, each 0.25 s at 16000 Hz.
TEST(SceneFormat, OggVorbisClipsDecodeToMonoAtTheirRate) {
    const std::string src = std::string(FOOTBALL_SOURCE_DIR) + "/tests/scene";
    const std::string dir = std::string(FOOTBALL_BINARY_DIR) + "/scene_ogg_test";
    std::filesystem::create_directories(dir + "/sounds");
    // Overwriting lets the test run again in a build directory that still holds the copies from
    // the last run.
    for (const char* f : {"tone.ogg", "opposed_channels.ogg"})
        std::filesystem::copy_file(src + "/" + f, dir + "/sounds/" + f, std::filesystem::copy_options::overwrite_existing);
    // The text opens with the `OggS` signature of an Ogg page, but no valid page follows. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // load.
    std::ofstream(dir + "/sounds/damaged.ogg") << "OggS but nothing a decoder can read";
    const std::string text = R"({"clips": {
        "tone": {"duration": 1, "file": "sounds/tone.ogg"},
        "opposed": {"duration": 1, "file": "sounds/opposed_channels.ogg"},
        "damaged": {"duration": 1, "file": "sounds/damaged.ogg"}}, "objects": [{"name": "A"}]})";
    std::string error;
    std::vector<std::string> warnings = loadWarnings(text, dir + "/scene.json");
    auto w = load(text, &error, {.loadSamples = true}, dir + "/scene.json");
    ASSERT_TRUE(w) << error;
    auto peak = [](const std::vector<int16_t>& s) {
        int p = 0;
        for (int16_t v : s) p = std::max(p, std::abs(int(v)));
        return p;
    };
    const pf::AudioClip& tone = *w->assets.clips.at("tone");
    EXPECT_EQ(tone.sampleRate, 16000);
    EXPECT_EQ(tone.samples.size(), 4000u);
    // The expected peak is about 23200, with a tolerance of about 1638 either way.
    EXPECT_NEAR(peak(tone.samples), 0.708 * 32767, 0.05 * 32767);  // -3 dB, give or take the encoding
    // 440 Hz at 16000 Hz: about 36.4 samples a period, so about 2 * 110 zero crossings.
    int crossings = 0;
    // Counts sign changes between neighbours, with zero taken as positive. A wrong decoding speed
    // would shift the count even where the sample total is right.
    for (size_t i = 1; i < tone.samples.size(); ++i) crossings += (tone.samples[i - 1] < 0) != (tone.samples[i] < 0);
    EXPECT_NEAR(crossings, 220, 6);
    const pf::AudioClip& opposed = *w->assets.clips.at("opposed");
    // One value per frame: 0.25 s at 16000 Hz is 4000, where unmixed stereo would give 8000.
    EXPECT_EQ(opposed.samples.size(), 4000u);
    EXPECT_LT(peak(opposed.samples), 0.05 * 32767);  // the channels cancel when mixed down
    EXPECT_TRUE(w->assets.clips.at("damaged")->samples.empty());
    // Stops the test here if the list is empty, since the next line indexes it. The two sound
    // clips must add no warning of their own.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("damaged.ogg"), std::string::npos) << warnings[0];
}

}  // namespace
