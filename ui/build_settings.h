#pragma once
// Values supplied with the build (override with -DFOOTBALL_DEVELOPER_PAGE=... and so on).
#ifndef FOOTBALL_DEVELOPER_PAGE
#define FOOTBALL_DEVELOPER_PAGE "https://example.org/developer/football"
#endif
#ifndef FOOTBALL_CONTACT_EMAIL
#define FOOTBALL_CONTACT_EMAIL "support@example.org"
#endif
#ifndef FOOTBALL_REVIEW_SCHEME
#define FOOTBALL_REVIEW_SCHEME "myket://"
#endif

namespace build_settings {
inline constexpr const char* developerPage = FOOTBALL_DEVELOPER_PAGE;
inline constexpr const char* contactEmail = FOOTBALL_CONTACT_EMAIL;
inline constexpr const char* reviewScheme = FOOTBALL_REVIEW_SCHEME;
}  // namespace build_settings
