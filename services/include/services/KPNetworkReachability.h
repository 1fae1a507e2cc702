#pragma once
// Whether the internet is reachable. The desktop build has no server client yet, so it counts as
// offline unless told otherwise (tests, or a build with a client).
namespace zel {

class KPNetworkReachability {
public:
    static bool isInternetReachable();
    static void setInternetReachable(bool reachable);
};

}  // namespace zel
