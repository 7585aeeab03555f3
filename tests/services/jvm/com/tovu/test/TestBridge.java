// The host's bridge class of the JVM test: it keeps every request and hands answers to the game.
package com.tovu.test;

import java.util.ArrayList;
import java.util.List;

public final class TestBridge {
    public static final List<String> received = new ArrayList<>();

    public static void RecieveCppMessage(String text) {
        received.add(text);
    }

    public static native void CPPNativeCallHandler(String text);
}
