#pragma once

// The program's own addresses, used by the credit link, the Help menu, the
// About box and the favourites' defaults.
namespace Maker {

inline constexpr char HomePage[] = "https://pagelorn.org/";
inline constexpr char HomePageTitle[] = "Pagelorn's Homepage";
inline constexpr char Email[] = "info@pagelorn.org";
inline constexpr char FeedbackEmail[] = "feedback@pagelorn.org";
inline constexpr char FrameCaption[] = "Pagelorn 4 Professional Edition";
// The application's title, which the audio player's caption carries.
inline constexpr char ApplicationTitle[] = "Pagelorn 4 Profession Edition";

} // namespace Maker
