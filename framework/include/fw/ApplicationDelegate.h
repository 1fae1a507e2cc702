#pragma once
// The program's answers to the life-cycle events of the platform, raised through fw::Application.
// Each base version does the framework's part, and an override calls it where its own steps need:
//   become active      resumes the director;
//   resign active      pauses the director (frames go on drawing, nothing animates);
//   enter background   stops the frames (nothing runs or draws until the foreground);
//   enter foreground   starts the frames again;
//   terminate          ends the director (the running scene exits, the caches are purged);
//   memory warning     purges the framework's cached data.
namespace fw {

class Application;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual void applicationDidBecomeActive(Application& application);
    virtual void applicationWillResignActive(Application& application);
    virtual void applicationDidEnterBackground(Application& application);
    virtual void applicationWillEnterForeground(Application& application);
    virtual void applicationWillTerminate(Application& application);
    virtual void applicationDidReceiveMemoryWarning(Application& application);
};

}  // namespace fw
