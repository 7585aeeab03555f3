// The host's side of the game's message bridge: requests come in here, answers go back through the native method.
package com.tovu.zembrilo;

public final class GameBridge {
    // What the host does with a request (adverts, store, analytics, rating, exit).
    public interface Services {
        void onRequest(String request);
    }

    private static volatile Services services;

    private GameBridge() {}

    public static void setServices(Services handler) {
        services = handler;
    }

    // Called by the game, on the game's thread, with every request text.
    public static void RecieveCppMessage(String request) {
        Services handler = services;
        if (handler != null) handler.onRequest(request);
    }

    // Every answer text; from a thread other than the game's it waits for the game's next frame.
    public static native void CPPNativeCallHandler(String answer);
}
