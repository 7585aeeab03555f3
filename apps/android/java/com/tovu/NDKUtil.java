// The three yes/no questions the game asks the host, answered by what the host's services report.
package com.tovu;

public final class NDKUtil {
    public interface Answers {
        boolean network();
        boolean nativeAdvertReady(String panel);
        boolean interstitialReady();
    }

    private static volatile Answers answers;

    private NDKUtil() {}

    public static void setAnswers(Answers source) {
        answers = source;
    }

    // Without a source every answer is no: the game then shows no adverts and offers no videos.
    public static boolean getNetwork() {
        Answers source = answers;
        return source != null && source.network();
    }

    public static boolean isLoadNative(String panel) {
        Answers source = answers;
        return source != null && source.nativeAdvertReady(panel);
    }

    public static boolean isLoadIncentivizeAd() {
        Answers source = answers;
        return source != null && source.interstitialReady();
    }
}
