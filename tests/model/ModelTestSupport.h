#pragma once
// Shared fixture of the model tests: a fresh data folder, virtual clock and stores per test
// (plat::TestSandbox), the level archive classes registered, and a recording audio engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/AudioEngine.h"
#include "model/ModelArchive.h"
#include "platform/KeyedArchive.h"
#include "platform/TestSandbox.h"

namespace zel::test {

// Records what the model asks of the audio engine, in order.
class RecordingAudio : public fw::AudioEngine {
public:
    std::vector<std::string> effectsPlayed;
    float effectsVolumeSet = 1.0f;
    bool musicPaused = false;
    bool musicMuted = false;
    int musicCalls = 0;

    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& file) override {
        effectsPlayed.push_back(file);
        return static_cast<unsigned>(effectsPlayed.size());
    }
    unsigned playEffect(const std::string& file, float, float, float, bool) override { return playEffect(file); }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    float effectsVolume() const override { return effectsVolumeSet; }
    void setEffectsVolume(float volume) override { effectsVolumeSet = volume; }

    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override { ++musicCalls; }
    void stopBackgroundMusic() override { ++musicCalls; }
    void pauseBackgroundMusic() override {
        ++musicCalls;
        musicPaused = true;
    }
    void resumeBackgroundMusic() override {
        ++musicCalls;
        musicPaused = false;
    }
    bool isBackgroundMusicPlaying() const override { return !musicPaused; }
    float backgroundMusicVolume() const override { return 1.0f; }
    void setBackgroundMusicVolume(float) override { ++musicCalls; }
    bool isBackgroundMusicMuted() const override { return musicMuted; }
    void setBackgroundMusicMuted(bool muted) override {
        ++musicCalls;
        musicMuted = muted;
    }
    void vibrate() override {}
};

class ModelTest : public ::testing::Test {
protected:
    ModelTest() {
        auto engine = std::make_unique<RecordingAudio>();
        audio = engine.get();
        fw::installAudioEngine(std::move(engine));
        registerModelArchiveClasses();
    }

    plat::TestSandbox sandbox;
    RecordingAudio* audio = nullptr;
};

// Writes `object` into an archive and reads it back as a T (nullptr when reading fails).
template <class T>
std::shared_ptr<T> roundTrip(const plat::Archivable& object) {
    std::string error;
    auto decoded = plat::KeyedArchiver::unarchiveText(plat::KeyedArchiver::archivedText(object), &error);
    EXPECT_TRUE(decoded) << error;
    return std::dynamic_pointer_cast<T>(decoded);
}

// Archives `root` and reads the archive with `probe` in place of the factory of the root's class,
// so a test sees the keys and value types as written. The model's factories are restored after.
inline void probeArchive(const plat::Archivable& root, const std::function<void(plat::Decoder&)>& probe) {
    const std::string text = plat::KeyedArchiver::archivedText(root);
    plat::KeyedArchiver::registerClass(root.archiveClassName(), [&probe](plat::Decoder& decoder) {
        probe(decoder);
        return std::shared_ptr<plat::Archivable>();
    });
    plat::KeyedArchiver::unarchiveText(text);
    registerModelArchiveClasses();
}

// The type of the value stored under `key` (Null when the key is absent).
inline plat::Value::Type storedType(plat::Decoder& decoder, const std::string& key) {
    const auto value = decoder.decodeValue(key);
    return value ? value->type() : plat::Value::Type::Null;
}

}  // namespace zel::test
