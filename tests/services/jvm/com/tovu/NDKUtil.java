// The host's utility class of the JVM test: the three queries answer from fields the test sets.
package com.tovu;

import java.util.ArrayList;
import java.util.List;

public final class NDKUtil {
    public static boolean network = true;
    public static boolean interstitialReady = false;
    public static final List<String> nativeReady = new ArrayList<>();
    public static final List<String> nativeAsked = new ArrayList<>();

    public static boolean getNetwork() {
        return network;
    }

    public static boolean isLoadNative(String name) {
        nativeAsked.add(name);
        return nativeReady.contains(name);
    }

    public static boolean isLoadIncentivizeAd() {
        return interstitialReady;
    }
}
