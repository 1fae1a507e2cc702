#pragma once
// What the map content tells the scene that shows it: the level whose button was tapped.
namespace zel {

class KPMapContentNodeDelegate {
public:
    virtual ~KPMapContentNodeDelegate() = default;
    virtual void mapItemTapped(int globalIndex) = 0;
};

}  // namespace zel
