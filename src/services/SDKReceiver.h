// Base of every screen that waits for a host answer: closing it withdraws its registrations.
#pragma once

// A screen derives from this as well as from its node class. Its destructor tells the service
// facade, so an answer that arrives after the screen closed finds no receiver instead of a
// destroyed object. A copy of a screen is not registered for anything.
class SDKReceiver {
public:
    SDKReceiver() = default;
    SDKReceiver(const SDKReceiver&) {}
    SDKReceiver& operator=(const SDKReceiver&) { return *this; }
    virtual ~SDKReceiver();
};
