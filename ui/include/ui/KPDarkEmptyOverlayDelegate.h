#pragma once
// What a dark overlay tells its owner: a touch landed on it (optional; the default does nothing).
namespace zel {

class KPDarkEmptyOverlayDelegate {
public:
    virtual ~KPDarkEmptyOverlayDelegate() = default;
    virtual void darkOverlayTouched() {}
};

}  // namespace zel
