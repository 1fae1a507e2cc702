#pragma once
// The platform's application object: it knows whether the program is active (in front, taking
// input), inactive (visible, not taking input) or in the background (not visible), and turns what
// the host reports into the delegate's life-cycle callbacks, in the order the platform gives them:
//
//   host reports          from active                 from inactive               from background
//   activate()            -                           didBecomeActive             -
//   deactivate()          willResignActive            -                           -
//   hide()                willResignActive,           didEnterBackground          -
//                         didEnterBackground
//   show()                -                           -                           willEnterForeground,
//                                                                                 didBecomeActive
//   terminate()           willResignActive,           didEnterBackground,         willTerminate
//                         didEnterBackground,         willTerminate
//                         willTerminate
//   lowMemory()           didReceiveMemoryWarning in every state until terminate()
//
// So the desktop window's focus is activate/deactivate, minimising and restoring are hide/show,
// closing is terminate, and a program closed from the front passes through the background first (a
// level in progress is saved as on a phone sent home). Nothing is raised after terminate().
// The program starts inactive; the host raises activate() once it runs.
//
// One application per process (shared()). Without a delegate of the program's own, the base
// ApplicationDelegate does the framework's part. Everything runs on the main thread.
#include <memory>

namespace fw {

class ApplicationDelegate;

class Application {
public:
    enum class State { Active, Inactive, Background, Terminated };

    static Application& shared();
    // Back to a fresh start: inactive, the base delegate (tests, hosts that end).
    static void resetShared();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The program's delegate (nullptr puts the base one back).
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
    ApplicationDelegate& delegate() const { return *delegate_; }
    State state() const { return state_; }

    // What the host reports.
    void activate();
    void deactivate();
    void hide();
    void show();
    void terminate();
    void lowMemory();

private:
    Application();
    ~Application() = default;

    void becomeActive();
    void resignActive();
    void enterBackground();

    std::shared_ptr<ApplicationDelegate> delegate_;
    State state_ = State::Inactive;
};

}  // namespace fw
