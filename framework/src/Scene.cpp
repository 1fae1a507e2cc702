/*
 * A scene node sized to the director's window when it is created.
 */
#include "fw/Scene.h"

#include "fw/Director.h"

namespace fw {

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

Scene::Scene() { setContentSize(Director::shared().winSize()); }

}  // namespace fw
