#pragma once
// One of the five on/off settings: its label, its user-defaults key, its default and its value when
// the object was built, with the side effects of switching it. The value lives in the user-defaults
// store as "YES" or "NO" (KPDefaultHelper); a toggle object is a snapshot, built fresh where read.
#include <memory>
#include <string>

namespace zel {

enum KPSettingsToggleType : int {
    kSettingsToggleSoundEffects = 0,
    kSettingsToggleMusic = 1,
    kSettingsTogglePush = 2,
    kSettingsToggleVibrate = 3,
    kSettingsToggleColorBlind = 4,
};

class KPSettingsToggle {
public:
    virtual ~KPSettingsToggle() = default;

    // The toggle of a type, or nullptr for a number outside 0..4.
    static std::shared_ptr<KPSettingsToggle> settingsWithType(int type);

    // Side effects of switching on and off; none in the base.
    virtual void toggleOnMethod() {}
    virtual void toggleOffMethod() {}

    // The settings switch: stores the opposite of the stored value (the default while nothing is
    // stored) as "YES" or "NO", then runs this kind's on or off side effect. This object takes the
    // new value too. Answers the new value.
    bool switchSetting();

    bool isSettingActive() const { return isSettingActive_; }
    bool settingDefault() const { return settingDefault_; }
    const std::string& labelName() const { return labelName_; }
    const std::string& keyForDefaults() const { return keyForDefaults_; }
    // These change this object only; the stored value changes through KPDefaultHelper.
    void setIsSettingActive(bool active) { isSettingActive_ = active; }
    void setSettingDefault(bool value) { settingDefault_ = value; }
    void setLabelName(std::string label) { labelName_ = std::move(label); }
    void setKeyForDefaults(std::string key) { keyForDefaults_ = std::move(key); }

protected:
    // Localizes the label and reads the stored value (the default when nothing is stored).
    KPSettingsToggle(const std::string& englishLabel, std::string keyForDefaults, bool settingDefault);

private:
    bool isSettingActive_ = false;
    bool settingDefault_ = false;
    std::string labelName_;
    std::string keyForDefaults_;
};

}  // namespace zel
