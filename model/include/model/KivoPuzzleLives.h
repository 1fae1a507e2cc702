#pragma once
// The local player's lives: at most five; a lost life comes back 1,200 s after the previous one is
// due. One due date per missing life, newest first (the first date is when all lives are back, the
// last one the next life due). While a life is missing a one-second timer on the main run loop
// refreshes the countdown text and posts the lives countdown notification; every change reaches
// the widget feed. Dates are read from plat::now(), the timer runs on the game clock.
//
// Invariant: currentNumberOfLives + number of dates == maximumNumberOfLives, dates newest first.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Archivable.h"
#include "platform/Calendar.h"

namespace plat {
class Decoder;
class Timer;
}  // namespace plat

namespace zel {

class KivoPuzzleLives : public plat::Archivable, public std::enable_shared_from_this<KivoPuzzleLives> {
public:
    static constexpr const char* kArchiveClassName = "KivoPuzzleLives";
    static constexpr int kMaximumLives = 5;
    static constexpr double kLifeRegenSeconds = 1200.0;

    // Full: five lives, no dates, no timer. (Shared: the timer holds the record weakly.)
    static std::shared_ptr<KivoPuzzleLives> create();
    KivoPuzzleLives() = default;
    ~KivoPuzzleLives() override;
    KivoPuzzleLives(const KivoPuzzleLives&) = delete;
    KivoPuzzleLives& operator=(const KivoPuzzleLives&) = delete;

    // One life fewer when any is left (its due date goes to the front); the countdown, its
    // notification and the widget are refreshed in every case.
    void decreaseLife();
    // One life more when any is missing (the next due date goes); refreshed in every case.
    void increaseLife();
    void refillLivesToMaximum();

    // The first date (or now) plus 1,200 s.
    double getLifeRegenDate() const;
    // From now to the next life due; zero when none is missing.
    plat::TimeComponents getDateTimeUntilLifeRegen() const;
    // Refreshes the countdown text and gives back every life whose due time has passed by a whole
    // second, earliest first.
    void checkForLifeRegen();
    void updateCountDown();
    void tickDownLifeTimer();
    void startAndCreateLifeTimer();
    void stopAndClearLifeTimer();

    // Fill of heart k (0..4, counted from the full end): 1 full, 0 empty, the heart of the next life
    // due fills over its 1,200 s.
    float getHeartProgressWithIndex(int heartIndex) const;
    // When all lives are back; none while none is missing.
    std::optional<double> getFullLifeDate() const;
    void informWidgetDataProxy() const;

    int currentNumberOfLives() const { return currentNumberOfLives_; }
    int maximumNumberOfLives() const { return maximumNumberOfLives_; }
    const std::string& countDown() const { return countDown_; }
    const std::vector<double>& lifeRegenDatesList() const { return lifeRegenDatesList_; }
    bool hasLivesTimer() const { return livesTimer_ != nullptr; }

    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    // Reads the record: due dates that are not calendar dates are dropped, and counts that are not
    // whole numbers or disagree with the dates are rebuilt from the dates (each logged); then gives
    // back every life that came due while the program was closed and starts the timer when lives
    // are missing.
    static std::shared_ptr<KivoPuzzleLives> initWithCoder(plat::Decoder& decoder);

private:
    void mendAfterLoading();
    void initLifeRegenForCoder();

    int currentNumberOfLives_ = kMaximumLives;
    int maximumNumberOfLives_ = kMaximumLives;
    std::string countDown_;
    std::vector<double> lifeRegenDatesList_;
    std::shared_ptr<plat::Timer> livesTimer_;
};

}  // namespace zel
