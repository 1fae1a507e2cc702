#pragma once
// What the purchase overlay tells the scene that opened it: it is about to show something (put it
// into the scene when it is not there and block the scene's own controls), and the purchase is
// over (take it out and give the controls back).
namespace zel {

class KPPurchaseLoadingOverlayDelegate {
public:
    virtual ~KPPurchaseLoadingOverlayDelegate() = default;
    virtual void purchaseOverlayShown() = 0;
    virtual void purchaseOverlayHidden() = 0;
};

}  // namespace zel
