/*
 * A process-wide state machine for the app's lifecycle that reports each change to a replaceable
 * delegate. The public calls act only from the states they accept, so hide and terminate pass
 * through each state in between and fire its callback in order. A null delegate is replaced by a
 * default one, so delegate_ is never null.
 */
#include "fw/Application.h"

#include "fw/ApplicationDelegate.h"

namespace fw {

Application& Application::shared() {
    // Never destroyed: a delegate may still be asked about during static destruction.
    static Application* application = new Application();
    return *application;
}

// Returns the shared instance to its starting point: the default delegate and the Inactive state.
void Application::resetShared() {
    Application& application = shared();
    application.setDelegate(nullptr);
    application.state_ = State::Inactive;
}

Application::Application() : delegate_(std::make_shared<ApplicationDelegate>()) {}

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
    delegate_ = delegate ? std::move(delegate) : std::make_shared<ApplicationDelegate>();
}

// The delegate is held for the length of each callback, so a callback that replaces it is safe.
void Application::becomeActive() {
    state_ = State::Active;
    const auto delegate = delegate_;
    delegate->applicationDidBecomeActive(*this);
}

void Application::resignActive() {
    state_ = State::Inactive;
    const auto delegate = delegate_;
    delegate->applicationWillResignActive(*this);
}

void Application::enterBackground() {
    state_ = State::Background;
    const auto delegate = delegate_;
    delegate->applicationDidEnterBackground(*this);
}

void Application::activate() {
    if (state_ == State::Inactive) becomeActive();
}

void Application::deactivate() {
    if (state_ == State::Active) resignActive();
}

void Application::hide() {
    // An active app first resigns to Inactive and then goes on to Background, so both callbacks
    // fire in order.
    if (state_ == State::Active) resignActive();
    if (state_ == State::Inactive) enterBackground();
}

void Application::show() {
    if (state_ != State::Background) return;
    // The state is set before the callback and checked after it, so a callback that moves the app
    // elsewhere, for example by terminating it, keeps it from becoming active.
    state_ = State::Inactive;
    {
        const auto delegate = delegate_;
        delegate->applicationWillEnterForeground(*this);
    }
    if (state_ == State::Inactive) becomeActive();
}

void Application::terminate() {
    // Repeated calls do nothing. The app is hidden first, so the resign and background callbacks
    // run before the terminate callback.
    if (state_ == State::Terminated) return;
    hide();
    state_ = State::Terminated;
    const auto delegate = delegate_;
    delegate->applicationWillTerminate(*this);
}

void Application::lowMemory() {
    if (state_ == State::Terminated) return;
    const auto delegate = delegate_;
    delegate->applicationDidReceiveMemoryWarning(*this);
}

}  // namespace fw
