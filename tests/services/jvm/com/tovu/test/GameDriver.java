// The test's handle on the game inside the library: one native command entry.
package com.tovu.test;

public final class GameDriver {
    public static native String run(String command);
}
