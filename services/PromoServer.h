#pragma once

#include <string>

// Where the cross-promotion configuration comes from. The host is a setting of the build
// (TOLVANE_PROMO_HOST), replaced for a run by --promo-host. Empty means no server: the game
// never fetches anything.
namespace PromoServer {

inline constexpr const char* kConfigPath = "/zub_cdn/tlv.json";
// Request tags: what a completion fetched.
inline constexpr const char* kTagJson = "cmd_json";
inline constexpr const char* kTagIcon = "cmd_icon";
// Sent when a fresh or confirmed picture is ready for the menu.
inline constexpr const char* kNotifUpdateZubIcon = "notif_update_zub_icon";

// "host", "host:port", or either after "http://" or "https://"; a bare host is reached over
// https.
const std::string& host();
void setHost(const std::string& host);

// The configuration's full address, or empty when there is no server.
std::string configAddress();

} // namespace PromoServer
