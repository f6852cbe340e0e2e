#pragma once

namespace engine {
struct RuntimeOptions;
}
class DesktopActivity;

// Installs the desktop stand-in for the Java activity as the Jni back end, with the ad
// network behaviour chosen by --ads=none|instant|slow (instant when not given).
DesktopActivity* installDesktopPlatform(const engine::RuntimeOptions& options);
// Takes it down again (after the application object is gone).
void shutdownDesktopPlatform();
