#pragma once
// Questions about the device that layout and art depend on (an iPad-sized view, a retina phone,
// a standard-resolution iPad, an old slow model, the system version, vibration), and the
// per-install identifier that the score client sends as the device id.
//
// The device itself is configuration (plat::deviceConfig(), chosen at start); the iPad test
// reads the framework's view size in points, the others the configured device and screen.
#include <optional>
#include <string>

namespace zel {

class KPDeviceHelper {
public:
    // A view at least this tall, in points, gets the iPad layout.
    static constexpr float kIPadMinimumViewHeight = 852.0f;

    // The one instance, created on first use.
    static KPDeviceHelper& sharedHelper();

    KPDeviceHelper() = default;

    // True when the director's view is at least 852 points tall (the director's default view,
    // before a host sets one, is a phone's). Asked at almost every layout decision: reads the
    // view size the director keeps and compares.
    static bool isiPad();
    static bool isiPadViewHeight(float viewHeightPoints) { return viewHeightPoints >= kIPadMinimumViewHeight; }
    // The screen answers the scale query with at least 2.
    static bool isRetina();
    // A phone (or a device that does not say) with a display link and a screen scale of exactly 2.
    static bool isHDPhone();
    // Screen pixels per point of the configured device (1 when the screen does not say).
    static float screenScale();

    // A pad whose screen answers the scale query with at most 1.
    bool isIPadSD() const;
    // The model is on the low-end list (worked out on the first call, then cached), or the
    // developer setting forces the low-end class (plat::isLowEndForced, asked every time).
    bool isDeviceThatSucks();
    void forceSetIsDeviceThatSucks();
    // The marketing name of the configured machine identifier; none when the table lacks it
    // (looked up again on every call until found).
    std::optional<std::string> deviceModelName();

    // The system version is at least `version`. Dotted components compare as numbers, so
    // "8.10" is above "8.9" and "8.1.2" above "8.1"; missing components count as 0.
    static bool deviceVersionIsGreaterThanOrEqualTo(const std::string& version);
    // Negative, zero or positive as `a` is below, equal to or above `b`, component by component.
    static int compareVersions(const std::string& a, const std::string& b);

    // Size ratio between art made for the standard-resolution iPad and the retina phone (5/6).
    static float iPadSDToiPhoneHDConversionRate() { return 0.8333333f; }
    // The stored vibrate settings toggle (on while nothing is stored).
    static bool isVibrationEnabled();

    // The secure-store service of the per-install identifier.
    static std::string getServiceName();
    // The per-install identifier of the production ("guid") or staging ("guid_staging") account:
    // the secure-store item first, then its user-defaults mirror; created, stored in both and
    // returned when neither holds one. The score client asks for the staging one.
    static std::string getUDIDHash(bool production);

    // The marketing name of a machine identifier; none when it is not in the table.
    static std::optional<std::string> modelNameForMachine(const std::string& machine);
    static bool isLowEndModel(const std::string& modelName);

private:
    std::optional<std::string> modelName_;
    bool suckDeviceChecked_ = false;
    bool isDeviceThatSucks_ = false;
};

}  // namespace zel
