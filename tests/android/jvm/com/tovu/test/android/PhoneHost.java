// A host in a real JVM that loads the game's library as an Android package would, runs the whole game
// on a thread of its own and talks to it over the bridge: requests in, answers back, progress saved.
package com.tovu.test.android;

import com.tovu.NDKUtil;
import com.tovu.zembrilo.GameBridge;
import com.tovu.zembrilo.GameMain;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

public final class PhoneHost {
    private static int failures = 0;
    private static final List<String> requests = Collections.synchronizedList(new ArrayList<>());
    private static final List<String> requestThreads = Collections.synchronizedList(new ArrayList<>());
    private static final CountDownLatch savedOnRequest = new CountDownLatch(1);
    private static volatile String storeAtSave = "";

    private static void check(boolean ok, String what) {
        if (ok) {
            System.out.println("ok: " + what.split("\n")[0]);
        } else {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    private static void same(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + "\n    expected " + expected + "\n    actual   " + actual);
    }

    private static String read(File file) {
        try {
            return new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8);
        } catch (Exception e) {
            return "";
        }
    }

    private static String nativeRequest(String panel) {
        return "{\"calling_method_name\":\"sendAdActions\",\"calling_method_params\":{\"to_group\":\"Ads_Group\","
            + "\"type\":\"Init_Native\",\"eventcode\":\"" + panel + "\"}}";
    }

    private static String bannerRequest(String type, String event) {
        return "{\"calling_method_name\":\"sendAdActions\",\"calling_method_params\":{\"to_group\":\"Ads_Group\","
            + "\"type\":\"" + type + "\",\"eventcode\":\"" + event + "\"}}";
    }

    public static void main(String[] args) throws Exception {
        final File work = new File(args[1]);
        final File store = new File(work, "progress.store");
        final File screenshot = new File(work, "level.png");

        // The last advert panel the loading screen prepares: the host asks for a save right there,
        // on the game's thread, so the answer runs at once and the store can be read straight after.
        GameBridge.setServices(request -> {
            requests.add(request);
            requestThreads.add(Thread.currentThread().getName());
            if (request.equals(nativeRequest("Native_Exit"))) {
                GameBridge.CPPNativeCallHandler(
                    "{\"to_group\":\"Data_Group\",\"calling_method_name\":\"saveData\",\"calling_method_params\":\"save\"}");
                storeAtSave = read(store);
                savedOnRequest.countDown();
            }
        });
        NDKUtil.setAnswers(new NDKUtil.Answers() {
            public boolean network() { return true; }
            public boolean nativeAdvertReady(String panel) { return false; }
            public boolean interstitialReady() { return false; }
        });

        System.load(args[0]);
        check(requests.isEmpty() && !store.exists(), "loading the library starts nothing yet");

        // As SDL's activity does: the game runs on its own thread. The first start shows the daily
        // gift over the map: close it, then tap level 1 (design points, y upwards).
        final int[] exitCode = {-1};
        final String[] arguments = {"--software", "--hidden", "--seed", "7", "--frames", "520",
            "--store", store.getPath(), "--screenshot", screenshot.getPath(),
            "--drag", "320:468,682:468,682", "--drag", "420:300,203:300,203"};
        Thread game = new Thread(() -> exitCode[0] = GameMain.run(arguments), "game");
        game.start();

        check(savedOnRequest.await(60, TimeUnit.SECONDS), "the loading screen's requests reach the host");
        check(storeAtSave.contains("int \"coin\" 300\n") && storeAtSave.contains("int \"AvailableLevelIndex\" 1\n"),
            "a save asked for on the game's thread is written at once\n" + storeAtSave);

        // Answers from the host's own thread wait for the game's next frame: a purchase nobody waits
        // for is credited (500 coins), and a broken answer is dropped without harm.
        GameBridge.CPPNativeCallHandler("{");
        GameBridge.CPPNativeCallHandler(
            "{\"to_group\":\"Ads_Group\",\"calling_method_name\":\"BuyCallBack\",\"calling_method_params\":"
            + "{\"BuyCallBack\":{\"resultCode\":1,\"sku\":1004}}}");

        game.join(120000);
        check(!game.isAlive(), "the game ends after its frames");
        same(0, exitCode[0], "the game's exit code");

        List<String> expected = Arrays.asList(nativeRequest("Native_Pause"), nativeRequest("Native_Loading"),
            nativeRequest("Native_Win"), nativeRequest("Native_Fail"), nativeRequest("Native_Exit"),
            "{\"calling_method_name\":\"userActions\",\"calling_method_params\":{\"to_group\":\"User_Group\","
                + "\"eventcode\":\"start_level\",\"info\":\"1\"}}",
            // The level screen shows the banner while it is on show, and hides it when the game ends.
            bannerRequest("Banner", "showBanner"), bannerRequest("HideBanner", "hideBanner"));
        same(expected, new ArrayList<>(requests), "the requests of the loading screen, the map and level 1");
        same(Collections.nCopies(requestThreads.size(), "game"), new ArrayList<>(requestThreads),
            "every request comes on the game's thread");

        String saved = read(store);
        check(saved.contains("int \"coin\" 800\n"), "the purchase is credited and the run's end saves it\n" + saved);
        check(saved.contains("int \"AvailableLevelIndex\" 1\n") && saved.contains("bool \"sign_flag\" false\n"),
            "the rest of the progress is saved as it was\n" + saved);
        check(screenshot.length() > 0, "the last frame is written as a picture");

        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
