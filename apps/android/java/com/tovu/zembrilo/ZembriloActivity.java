// The Android package's activity: SDL's activity with the game's library, its asset and store paths,
// and the host's services behind the bridge. Built only with the Android SDK and SDL's project.
package com.tovu.zembrilo;

import android.content.Context;
import android.content.res.AssetManager;
import android.net.ConnectivityManager;
import android.net.NetworkCapabilities;
import android.util.Log;
import com.tovu.NDKUtil;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import org.libsdl.app.SDLActivity;

public class ZembriloActivity extends SDLActivity {
    private static final String TAG = "zembrilo";
    private static final String SAVE_REQUEST =
        "{\"to_group\":\"Data_Group\",\"calling_method_name\":\"saveData\",\"calling_method_params\":\"save\"}";

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    // The game reads its assets from files: the package's assets are copied out once per version.
    @Override
    protected String[] getArguments() {
        File assets = new File(getFilesDir(), "assets-" + versionCode());
        if (!new File(assets, ".complete").exists()) {
            try {
                copyAssets(getAssets(), "", assets);
                new File(assets, ".complete").createNewFile();
            } catch (IOException e) {
                Log.e(TAG, "the game's assets cannot be copied out", e);
            }
        }
        return new String[] {"--assets", assets.getPath(), "--store", new File(getFilesDir(), "progress.store").getPath()};
    }

    @Override
    protected void onCreate(android.os.Bundle state) {
        GameBridge.setServices(request -> Log.i(TAG, "request " + request));
        NDKUtil.setAnswers(new NDKUtil.Answers() {
            public boolean network() { return hasNetwork(); }
            public boolean nativeAdvertReady(String panel) { return false; }
            public boolean interstitialReady() { return false; }
        });
        super.onCreate(state);
    }

    // The host asks for the save itself when the game leaves the screen.
    @Override
    protected void onPause() {
        if (!mBrokenLibraries) GameBridge.CPPNativeCallHandler(SAVE_REQUEST);
        super.onPause();
    }

    private boolean hasNetwork() {
        ConnectivityManager manager = (ConnectivityManager) getSystemService(Context.CONNECTIVITY_SERVICE);
        NetworkCapabilities caps = manager == null ? null : manager.getNetworkCapabilities(manager.getActiveNetwork());
        return caps != null && caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET);
    }

    private long versionCode() {
        try {
            return getPackageManager().getPackageInfo(getPackageName(), 0).getLongVersionCode();
        } catch (Exception e) {
            return 0;
        }
    }

    private static void copyAssets(AssetManager manager, String path, File target) throws IOException {
        String[] children = manager.list(path);
        if (children != null && children.length > 0) {
            target.mkdirs();
            for (String child : children) {
                copyAssets(manager, path.isEmpty() ? child : path + "/" + child, new File(target, child));
            }
            return;
        }
        try (InputStream in = manager.open(path); OutputStream out = new FileOutputStream(target)) {
            byte[] buffer = new byte[65536];
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
        }
    }
}
