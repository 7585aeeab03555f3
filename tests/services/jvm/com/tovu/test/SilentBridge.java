// A bridge class of a host that never takes requests (it has no RecieveCppMessage).
package com.tovu.test;

public final class SilentBridge {
    public static native void CPPNativeCallHandler(String text);
}
