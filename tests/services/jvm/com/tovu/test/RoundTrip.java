// The JVM round trip: the game's library in a real JVM, requests out, answers back, the three queries.
package com.tovu.test;

import com.tovu.NDKUtil;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

public final class RoundTrip {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAILED: " + what);
        } else {
            System.out.println("ok: " + what.split("\n")[0]);
        }
    }

    private static void same(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + "\n    expected " + expected + "\n    actual   " + actual);
    }

    private static String answer(String method, String payload) {
        return "{\"to_group\":\"Ads_Group\",\"calling_method_name\":\"" + method
            + "\",\"calling_method_params\":{\"" + method + "\":" + payload + "}}";
    }

    private static String hex(String text) {
        StringBuilder out = new StringBuilder();
        for (byte b : text.getBytes(StandardCharsets.UTF_8)) out.append(String.format("%02x", b & 0xff));
        return out.toString();
    }

    private static String echo(String info) {
        return "{\"to_group\":\"Test_Group\",\"calling_method_name\":\"echo\",\"info\":\"" + info + "\"}";
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        same("ok", GameDriver.run("open-store " + args[1]), "the store opens");
        GameDriver.run("game-thread");

        // Game to host: the exact request texts.
        GameDriver.run("requests");
        List<String> expected = Arrays.asList(
            "{\"calling_method_name\":\"sendAdActions\",\"calling_method_params\":{\"to_group\":\"Ads_Group\",\"type\":\"Banner\",\"eventcode\":\"showBanner\"}}",
            "{\"calling_method_name\":\"sendAdActions\",\"calling_method_params\":{\"to_group\":\"Ads_Group\",\"type\":\"Video\",\"eventcode\":\"Video_Tool\",\"to_be_called\":\"VideoCallBack\"}}",
            "{\"calling_method_name\":\"sendAdActions\",\"calling_method_params\":{\"to_group\":\"Ads_Group\",\"type\":\"Buy\",\"eventcode\":\"1002\",\"to_be_called\":\"BuyCallBack\"}}",
            "{\"calling_method_name\":\"userActions\",\"calling_method_params\":{\"to_group\":\"User_Group\",\"eventcode\":\"start_level\",\"info\":\"5\"}}");
        same(expected, TestBridge.received, "the host receives the four requests");

        // Host to game: answers through the native method.
        TestBridge.CPPNativeCallHandler(answer("VideoCallBack", "{\"resultCode\":1,\"sku\":\"Video_Tool\"}"));
        TestBridge.CPPNativeCallHandler(answer("BuyCallBack", "{\"resultCode\":1,\"sku\":1002}"));
        same("video=1,;buy=2:1,;coin=300;stored=-1", GameDriver.run("state"), "the screen hears of the video and the purchase");

        TestBridge.CPPNativeCallHandler("{");
        TestBridge.CPPNativeCallHandler("[1]");
        TestBridge.CPPNativeCallHandler(null);
        TestBridge.CPPNativeCallHandler(answer("BuyCallBack", "{\"resultCode\":1,\"sku\":\"1002\"}"));
        TestBridge.CPPNativeCallHandler("{\"to_group\":\"Ads_Group\",\"calling_method_name\":\"VideoCallBack\"}");
        same("video=1,0,;buy=2:1,;coin=300;stored=-1", GameDriver.run("state"), "malformed answers arrive as failures");

        GameDriver.run("close-screen");
        TestBridge.CPPNativeCallHandler(answer("VideoCallBack", "{\"resultCode\":1,\"sku\":\"Video_Tool\"}"));
        same("video=1,0,;buy=2:1,;coin=300;stored=-1", GameDriver.run("state"), "an answer after the screen closed changes nothing");

        GameDriver.run("buy-then-close 1004");
        TestBridge.CPPNativeCallHandler(answer("BuyCallBack", "{\"resultCode\":1,\"sku\":1004}"));
        same("video=1,0,;buy=2:1,;coin=800;stored=800", GameDriver.run("state"), "a purchase nobody waits for is credited");

        // The three queries.
        NDKUtil.network = false;
        same("false", GameDriver.run("network"), "no network");
        NDKUtil.network = true;
        same("true", GameDriver.run("network"), "network");
        NDKUtil.interstitialReady = false;
        same("false", GameDriver.run("interstitial"), "no interstitial ready");
        NDKUtil.interstitialReady = true;
        same("true", GameDriver.run("interstitial"), "interstitial ready");
        NDKUtil.nativeReady.add("win");
        same("true", GameDriver.run("native win"), "native panel win ready");
        same("false", GameDriver.run("native fail"), "native panel fail not ready");
        same("false", GameDriver.run("native"), "an empty panel name is not asked");
        same("false", GameDriver.run("native caf\u00e9"), "a panel name beyond ASCII is not asked");
        same(Arrays.asList("win", "fail"), NDKUtil.nativeAsked, "the panels asked about");

        // Text beyond ASCII reaches the game as standard UTF-8; a lone surrogate as U+FFFD.
        String text = "caf\u00e9 \ud83c\udf6c";
        TestBridge.CPPNativeCallHandler(echo(text));
        same(hex(echo(text)), GameDriver.run("echo"), "UTF-16 answers become UTF-8");
        TestBridge.CPPNativeCallHandler(echo("x\ud800y"));
        same(hex(echo("x\ufffdy")), GameDriver.run("echo"), "a lone surrogate becomes U+FFFD");

        // An answer from another thread waits for the game's thread.
        Thread other = new Thread(() -> TestBridge.CPPNativeCallHandler(echo("late")));
        other.start();
        other.join();
        same(hex(echo("x\ufffdy")), GameDriver.run("echo"), "nothing runs on the host's thread");
        same("1", GameDriver.run("pump"), "the game's thread routes the waiting answer");
        same(hex(echo("late")), GameDriver.run("echo"), "the waiting answer arrived");

        // A host without a receiving method: requests vanish, nothing breaks.
        int before = TestBridge.received.size();
        same("ok", GameDriver.run("install com/tovu/test/SilentBridge"), "a silent host installs");
        GameDriver.run("banner");
        same("ok", GameDriver.run("install com/tovu/test/TestBridge"), "the test host installs again");
        GameDriver.run("banner");
        same(before + 1, TestBridge.received.size(), "only the second banner reached a host");
        same("error", GameDriver.run("install com/tovu/test/Missing"), "a missing bridge class is refused");

        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
