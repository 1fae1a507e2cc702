/*
 * The default delegate forwards each lifecycle event to the shared Director. Becoming active or
 * inactive resumes or pauses it, leaving or entering the foreground stops or starts its animation,
 * and termination or a memory warning ends it or purges its cached data.
 */
#include "fw/ApplicationDelegate.h"

#include "fw/Director.h"

namespace fw {

void ApplicationDelegate::applicationDidBecomeActive(Application&) { Director::shared().resume(); }

void ApplicationDelegate::applicationWillResignActive(Application&) { Director::shared().pause(); }

void ApplicationDelegate::applicationDidEnterBackground(Application&) { Director::shared().stopAnimation(); }

void ApplicationDelegate::applicationWillEnterForeground(Application&) { Director::shared().startAnimation(); }

void ApplicationDelegate::applicationWillTerminate(Application&) { Director::shared().end(); }

void ApplicationDelegate::applicationDidReceiveMemoryWarning(Application&) { Director::shared().purgeCachedData(); }

}  // namespace fw
