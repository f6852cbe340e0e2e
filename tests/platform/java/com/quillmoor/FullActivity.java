package com.quillmoor;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

// Test stand-in for the game's activity: records every static call the native side makes, and
// can call the native side's exported entry points.
public final class FullActivity {
    private static final List<String> calls = new ArrayList<>();

    private static void record(String call) {
        calls.add(call);
    }

    public static String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static void showInterstitial() { record("showInterstitial()V"); }
    public static void requestInterstitial() { record("requestInterstitial()V"); }
    public static void requestOffers() { record("requestOffers()V"); }
    public static void showOffers() { record("showOffers()V"); }
    public static void invite() { record("invite()V"); }
    public static void checkRate() { record("checkRate()V"); }
    public static void consentGDPR() { record("consentGDPR()V"); }

    public static void openUrl(String url) {
        record("openUrl(Ljava/lang/String;)V [" + url + "]");
    }

    public static void sendFlurryMap(String event, HashMap<String, String> params) {
        Map<String, String> sorted = new TreeMap<>(params);
        record("sendFlurryMap(Ljava/lang/String;Ljava/util/HashMap;)V [" + event + "] "
               + params.getClass().getName() + " " + params.size() + " " + sorted);
    }

    // A method with a different signature than the native side asks for.
    public static void checkRate(int unused) { record("checkRate(I)V"); }

    public static native void watchedVideo(int value);
    public static native void interstitialMsg(int value);
    public static native void videoMsg(int value);
    public static native void rewardedVideoCallBack(int value);
    public static native void closeInterstitialCallBack();

    // What the real activity does when its ad network reports back.
    public static void fire(String name, int value) {
        switch (name) {
        case "watchedVideo": watchedVideo(value); break;
        case "interstitialMsg": interstitialMsg(value); break;
        case "videoMsg": videoMsg(value); break;
        case "rewardedVideoCallBack": rewardedVideoCallBack(value); break;
        case "closeInterstitialCallBack": closeInterstitialCallBack(); break;
        default: throw new IllegalArgumentException(name);
        }
    }
}
