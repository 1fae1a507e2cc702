#pragma once
// Whether the internet is reachable: true while KPNetworkServices has its HTTP client installed
// (never when the settings say offline), false otherwise; tests may set it.
namespace zel {

class KPNetworkReachability {
public:
    static bool isInternetReachable();
    static void setInternetReachable(bool reachable);
};

}  // namespace zel
