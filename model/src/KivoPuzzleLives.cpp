/*
 * Keeps the player's lives and, for each missing life, the date it comes back, held newest first
 * so the back of the list is the next life due. Losing a life adds a date at the front, and when
 * the list was empty it starts a one-second repeating timer on the main run loop. Each tick runs
 * updateCountDown, which rebuilds the countdown text, gives back every life already due and posts
 * a notification. Gaining or refilling lives removes dates and stops the timer once none are left,
 * and every change is passed to playerServices. Loading an archive first mends counts that
 * disagree with the dates, then catches up on lives that fell due in the meantime.
 */
#include "model/KivoPuzzleLives.h"

#include <algorithm>
#include <cstdint>

#include "model/CountDownText.h"
#include "model/PlayerServices.h"
#include "platform/Clock.h"
#include "platform/Coder.h"
#include "platform/Decoder.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace zel {

namespace {
constexpr double kTimerSeconds = 1.0;
}  // namespace

std::shared_ptr<KivoPuzzleLives> KivoPuzzleLives::create() { return std::make_shared<KivoPuzzleLives>(); }

KivoPuzzleLives::~KivoPuzzleLives() { stopAndClearLifeTimer(); }

void KivoPuzzleLives::decreaseLife() {
    // At 0 lives nothing changes, but the countdown and the stored count are still refreshed.
    if (currentNumberOfLives_ > 0) {
        --currentNumberOfLives_;
        lifeRegenDatesList_.insert(lifeRegenDatesList_.begin(), getLifeRegenDate());
        // Only the first missing life starts the timer; later ones share it.
        if (lifeRegenDatesList_.size() == 1) startAndCreateLifeTimer();
    }
    updateCountDown();
    informWidgetDataProxy();
}

void KivoPuzzleLives::increaseLife() {
    if (currentNumberOfLives_ < maximumNumberOfLives_) {
        ++currentNumberOfLives_;
        // Removes the soonest date, the one that has just come due.
        if (!lifeRegenDatesList_.empty()) lifeRegenDatesList_.pop_back();
        if (lifeRegenDatesList_.empty()) stopAndClearLifeTimer();
    }
    updateCountDown();
    informWidgetDataProxy();
}

void KivoPuzzleLives::refillLivesToMaximum() {
    currentNumberOfLives_ = maximumNumberOfLives_;
    lifeRegenDatesList_.clear();
    stopAndClearLifeTimer();
    updateCountDown();
    informWidgetDataProxy();
}

double KivoPuzzleLives::getLifeRegenDate() const {
    // Each new date waits a full period after the latest one already queued, so lives come back
    // one after another: losing two at time t gives t + kLifeRegenSeconds, then t + 2 ×
    // kLifeRegenSeconds.
    const double from = lifeRegenDatesList_.empty() ? plat::now() : lifeRegenDatesList_.front();
    return from + kLifeRegenSeconds;
}

plat::TimeComponents KivoPuzzleLives::getDateTimeUntilLifeRegen() const {
    if (lifeRegenDatesList_.empty()) return {};
    return plat::timeComponentsBetween(plat::now(), lifeRegenDatesList_.back());
}

void KivoPuzzleLives::checkForLifeRegen() {
    const plat::TimeComponents left = getDateTimeUntilLifeRegen();
    countDown_ = countDownText(left);
    // increaseLife checks again while lives are missing, so one check brings back every life
    // already due, earliest first.
    if (left.totalSeconds() < 0) increaseLife();
}

void KivoPuzzleLives::updateCountDown() {
    if (currentNumberOfLives_ < maximumNumberOfLives_) checkForLifeRegen();
    // Posted on every call, even when all lives are full.
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationPlayerLivesCountDownUpdated);
}

void KivoPuzzleLives::tickDownLifeTimer() { updateCountDown(); }

void KivoPuzzleLives::startAndCreateLifeTimer() {
    if (lifeRegenDatesList_.empty()) return;
    stopAndClearLifeTimer();  // one timer at most: a second would tick twice a second
    // The object must be owned by a shared_ptr, as create gives; the weak capture keeps the timer
    // from holding it alive, and a tick after it is gone does nothing.
    std::weak_ptr<KivoPuzzleLives> weakSelf = weak_from_this();
    livesTimer_ = plat::RunLoop::main().scheduleTimer(kTimerSeconds, true, [weakSelf](plat::Timer&) {
        if (auto self = weakSelf.lock()) self->tickDownLifeTimer();
    });
}

void KivoPuzzleLives::stopAndClearLifeTimer() {
    if (!livesTimer_) return;
    livesTimer_->invalidate();
    livesTimer_.reset();
}

// Heart 4 drains first: with two dates, hearts 0 to 2 return 1, heart 3 shows progress toward the
// soonest date, and heart 4 returns 0.
float KivoPuzzleLives::getHeartProgressWithIndex(int heartIndex) const {
    const auto fromFullEnd = static_cast<unsigned>(4 - heartIndex);  // above 4: wraps, so full
    if (fromFullEnd >= lifeRegenDatesList_.size()) return 1.0f;
    if (fromFullEnd != lifeRegenDatesList_.size() - 1) return 0.0f;
    const auto left = static_cast<double>(getDateTimeUntilLifeRegen().totalSeconds());
    if (left >= kLifeRegenSeconds) return 0.0f;
    // With a quarter of the period left, this gives 0.75.
    return static_cast<float>((kLifeRegenSeconds - left) / kLifeRegenSeconds);
}

std::optional<double> KivoPuzzleLives::getFullLifeDate() const {
    if (lifeRegenDatesList_.empty()) return std::nullopt;
    // The front is the latest date, the moment every life is back; an empty list gives nullopt.
    return lifeRegenDatesList_.front();
}

void KivoPuzzleLives::informWidgetDataProxy() const {
    std::optional<double> next;
    // The widget gets the soonest date, which is the next life due.
    if (!lifeRegenDatesList_.empty()) next = lifeRegenDatesList_.back();
    playerServices()->storeLivesNum(currentNumberOfLives_, next);
}

void KivoPuzzleLives::encodeWithCoder(plat::Coder& coder) const {
    coder.encodeInteger("currentLives", currentNumberOfLives_);
    coder.encodeInteger("maxLives", maximumNumberOfLives_);
    coder.encodeString("countDown", countDown_);
    plat::Value::Array dates;
    for (double date : lifeRegenDatesList_) dates.push_back(plat::Value::date(date));
    // Dates are stored as date values so that decodeDueDates can check each one.
    coder.encodeValue("lifeRegenDateList", plat::Value(std::move(dates)));
}

namespace {

// A stored count; a value that is not a 32-bit integer is logged and read as 0, since the counts
// are rebuilt from the due dates anyway.
int decodeCount(plat::Decoder& decoder, const std::string& key) {
    const auto stored = decoder.decodeValue(key);
    if (!stored || stored->isNull()) return 0;
    // Counts outside the 32-bit range are refused like any other non-integer.
    if (stored->isInteger() && stored->asInteger() >= INT32_MIN && stored->asInteger() <= INT32_MAX) {
        return static_cast<int>(stored->asInteger());
    }
    plat::logError("Player archive: lives \"{}\" is {}, not a count", key, stored->debugDescription());
    return 0;
}

std::vector<double> decodeDueDates(plat::Decoder& decoder) {
    std::vector<double> dates;
    const auto stored = decoder.decodeValue("lifeRegenDateList");
    // A missing or non-array list reads as no dates at all.
    if (!stored || !stored->isArray()) return dates;
    for (const plat::Value& date : stored->asArray()) {
        if (date.isDate() && plat::isCalendarDate(date.asDate())) {
            dates.push_back(date.asDate());
        } else {
            plat::logError("Player archive: a lives due date is {}, not a usable date; dropped", date.debugDescription());
        }
    }
    return dates;
}

}  // namespace

std::shared_ptr<KivoPuzzleLives> KivoPuzzleLives::initWithCoder(plat::Decoder& decoder) {
    auto lives = create();
    lives->currentNumberOfLives_ = decodeCount(decoder, "currentLives");
    lives->maximumNumberOfLives_ = decodeCount(decoder, "maxLives");
    // The countdown text is made again at the first check; a damaged one is not worth a line.
    if (const auto text = decoder.decodeValue("countDown"); text && text->isString()) lives->countDown_ = text->asString();
    lives->lifeRegenDatesList_ = decodeDueDates(decoder);
    // Checked after every read, so any decoder failure rejects the whole record.
    if (decoder.failed()) return nullptr;
    // Mending comes before the regen check so that counts and dates agree first.
    lives->mendAfterLoading();
    // A look at a stored record starts no timer and tells nobody: the run's lives are its own.
    if (!decoder.isForALook()) lives->initLifeRegenForCoder();
    return lives;
}

void KivoPuzzleLives::mendAfterLoading() {
    // The counts are derived from the dates: a record whose numbers disagree would otherwise never
    // fill up again (or hold more lives than hearts).
    auto& dates = lifeRegenDatesList_;
    // Newest first is the order decreaseLife keeps and the order increaseLife and the countdown
    // rely on.
    if (!std::is_sorted(dates.begin(), dates.end(), std::greater<>())) {
        plat::logError("Player archive: lives due dates out of order; sorted");
        std::sort(dates.begin(), dates.end(), std::greater<>());
    }
    if (dates.size() > static_cast<std::size_t>(kMaximumLives)) {
        plat::logError("Player archive: {} lives due dates for {} lives; the {} soonest kept", dates.size(), kMaximumLives,
                       kMaximumLives);
        // Erases from the front, where the latest dates are: with a maximum of 5 and 7 dates, the
        // two latest go.
        dates.erase(dates.begin(), dates.end() - kMaximumLives);
    }
    // Lives are whatever the dates leave: a maximum of 5 with 2 dates gives 3 lives.
    const int consistent = kMaximumLives - static_cast<int>(dates.size());
    if (maximumNumberOfLives_ != kMaximumLives || currentNumberOfLives_ != consistent) {
        plat::logError("Player archive: {} of {} lives with {} due dates; taken as {} of {}", currentNumberOfLives_,
                       maximumNumberOfLives_, dates.size(), consistent, kMaximumLives);
        maximumNumberOfLives_ = kMaximumLives;
        currentNumberOfLives_ = consistent;
    }
}

void KivoPuzzleLives::initLifeRegenForCoder() {
    // One check per stored date; a single check can give back several lives, and the loop ends
    // once the count reaches the shrinking list size.
    for (std::size_t checks = 0; checks < lifeRegenDatesList_.size(); ++checks) checkForLifeRegen();
    // The timer starts only if some life is still due after the catch-up.
    if (!lifeRegenDatesList_.empty()) startAndCreateLifeTimer();
    informWidgetDataProxy();
}

}  // namespace zel
