#pragma once
// The lives-are-full local notification "Full of Life. Play again!" (user info
// "localNotificationType" 1000) and the application badge. The desktop shows no notifications:
// the scheduled date and the badge are kept, for the platform to be connected behind the calls.
#include <optional>

namespace zel {

class KPLocalNotificationsManager {
public:
    static constexpr const char* kFullLifeMessage = "Full of Life. Play again!";
    static constexpr int kFullLifeNotificationType = 1000;

    static KPLocalNotificationsManager& sharedManager();

    // Replaces any pending one.
    void scheduleFullLifeRegenNotification(double date);
    void deleteFullLifeRegenNotifications();
    const std::optional<double>& scheduledFullLifeDate() const { return scheduled_; }

    void setApplicationBadgeNumber(int number) { badge_ = number; }
    int applicationBadgeNumber() const { return badge_; }

    // Nothing pending, badge 0 (tests).
    void reset();

private:
    std::optional<double> scheduled_;
    int badge_ = 0;
};

}  // namespace zel
