// The game's start for a host without SDL's activity: runs the game on the calling thread until it ends.
package com.tovu.zembrilo;

public final class GameMain {
    private GameMain() {}

    // The arguments are the desktop game's command line (--store, --assets, --frames ...); answers
    // the game's exit code.
    public static native int run(String[] arguments);
}
